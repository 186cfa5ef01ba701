// A field at the right of a window's status bar that stays beside the status line: the link
// statistics. Its text comes from the caller, asked again every intervalMs.
#pragma once

#include <functional>
#include <string>

// Puts the field on panel's status bar (made if there is none) and fills it now. Returns 0, or
// a UiError.
int SetPanelStatusField(int panel, std::function<std::string()> text, int intervalMs);
// Asks for the text again now.
int RefreshPanelStatusField(int panel);
// What the field shows; empty when the panel has none.
std::string GetPanelStatusField(int panel);
