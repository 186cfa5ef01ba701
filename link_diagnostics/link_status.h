// The link statistics in the main window's status bar: link state, port, baud rate, requests,
// time-outs, CRC errors, exceptions and round-trip times (last, median, 99th percentile).
#pragma once

#include <string>

// The text of the field, in the language in force.
std::string LinkStatusText();
// Puts the field on the main window's status bar; it refreshes itself twice a second.
void ShowLinkStatusField();
// Fills the field anew now (after a trace started or stopped).
void RefreshLinkStatusField();
