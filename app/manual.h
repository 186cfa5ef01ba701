// The user manual that ships with the tool: which page belongs to a window or tab page, where
// the installed manual lies, and the command that opens it (menu "Handbuch" / "Manual", F1).
#pragma once

#include <string>
#include <vector>

// The manual page (a file name in a language folder) for a top-level panel of the program: for
// the main window the page of its active tab page, for another window its own page, else
// "index.html".
std::string ManualPageFor(int panel);
// The folders searched for the manual, in order: VORTANA_MORVEX_MANUAL, "manual" beside the
// executable (Windows), "../share/doc/vortana-morvex/manual" from it (the package),
// "../docs/manual" from it (a build folder in the source tree: a development run).
std::vector<std::string> ManualFolderCandidates();
// The first candidate that holds both languages' index pages; "" when none does.
std::string ManualFolder();
// The file to open for a panel in the language in force; "" when no manual is installed.
std::string ManualFileFor(int panel);
// Menu callback: opens the page for the active window (or the panel given) in the desktop's
// viewer, from the installed files; a missing manual is said in the status line.
void OpenManual(int menuBar, int menuItem, void* callbackData, int panel);
