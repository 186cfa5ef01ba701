// Switching the window texts and the message language between German and English.
#pragma once

inline constexpr const char* kGermanLanguageFile = "Morvex_DE.lwl";
inline constexpr const char* kEnglishLanguageFile = "Morvex_EN.lwl";

// Menu callbacks of MENU_ENGLISH and MENU_GERMAN; they act on every call.
void SetLanguageEN(int menuBar, int menuItem, void* callbackData, int panel);
void SetLanguageDE(int menuBar, int menuItem, void* callbackData, int panel);
// The start-up language step: exactly what choosing German does.
void ApplyStartupLanguage();
