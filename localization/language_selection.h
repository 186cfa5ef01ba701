// Choosing the language: window and menu texts from a language file, the built-in message
// texts by LangEnglish, and the check mark and bold face on the chosen language's menu item.
#pragma once

inline constexpr const char* kEnglishLangFile = "Morvex_EN.lwl";
inline constexpr const char* kGermanLangFile = "Morvex_DE.lwl";

// Menu callbacks of MENU_ENGLISH and MENU_GERMAN. They ignore their arguments and act on
// PanelHandle and MenuBarHandle at every call, also when the language is already in force.
void SetLanguageEN(int menuBar, int menuItem, void* callbackData, int panel);
void SetLanguageDE(int menuBar, int menuItem, void* callbackData, int panel);

// The start-up language step: German, exactly as SetLanguageDE. Call after the menu bar is
// loaded and before the main window is shown.
void ApplyStartupLanguage();
// Localizes a window loaded later (the download progress window) in the language in force.
void LocalizeInCurrentLanguage(int panel);
// Adds a function called after every choice of a language, once the choice is complete
// (LangEnglish set): windows opened beside the main window and texts set by the code follow
// the language with it. Adding the same function again changes nothing.
void AddLanguageFollower(void (*follower)());
