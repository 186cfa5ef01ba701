// Checking a language file against windows and menu bars, for whoever maintains translations:
// every window, control, menu and item has its section with the right "Type", counts and
// number of flags, and every flagged text is there.
#pragma once

#include "localization/ini_text.h"

#include <string>
#include <vector>

// The problems of the file, one line each, in the order of the layout; empty when it fits.
// The panels are checked with their child windows.
std::vector<std::string> CheckLanguageFile(const IniText& ini, const std::vector<int>& panels,
                                           const std::vector<int>& menuBars);
