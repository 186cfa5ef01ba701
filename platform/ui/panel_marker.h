// A short marker on a window's status bar that stays while a state the user should keep in
// mind lasts (automatic backups switched off). Its text comes from the caller, asked again
// every intervalMs and at each refresh, so it follows the language in force; an empty text
// hides it.
#pragma once

#include <functional>
#include <string>

// Puts the marker on panel's status bar (made if there is none) and fills it now. Returns 0,
// or a UiError.
int SetPanelMarker(int panel, std::function<std::string()> text, int intervalMs);
// Asks for the text again now.
int RefreshPanelMarker(int panel);
// What the marker shows; empty when it is hidden or the panel has none.
std::string GetPanelMarker(int panel);
