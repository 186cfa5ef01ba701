// A note in the status line about the link as it stood (a relink report, a recording that the
// lost link ended). It holds only until the technician links or unlinks by hand.
#pragma once

#include <string>

// Shows text in the main window's status line as the note about the link.
void ShowLinkStateNote(const std::string& text);
// Clears the note about the link if the status line still shows it.
void ClearLinkStateNote();
