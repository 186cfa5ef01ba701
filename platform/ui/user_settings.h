// What the tool remembers between runs, in the user's configuration folder
// ($XDG_CONFIG_HOME/vortana-morvex/Vortana_Morvex.conf): plain values by key, and the size and
// place of a window.
#pragma once

#include <string>

// The value kept under key, or fallback when none is.
std::string GetUserSetting(const char* key, const std::string& fallback = "");
// Keeps value under key. Returns 0, or a UiError when the settings file could not be written.
int SetUserSetting(const char* key, const std::string& value);
// Keeps the panel's size and position under key. Returns 0 or a UiError (also when the settings
// file could not be written).
int SavePanelPlacement(int panel, const char* key);
// Puts the panel back where it was kept (moved onto a screen if that one is gone). Returns 1
// when it was restored, 0 when nothing was kept, or a UiError.
int RestorePanelPlacement(int panel, const char* key);
