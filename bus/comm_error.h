// The one path by which a failed drive transaction reaches the user.
#pragma once

#include <string>

// The message shown for a transaction result code, in the language in force.
std::string CommErrorMessage(int code);

// Shows the message for code, titles the main window "Fehler", drops the link and closes the
// port. Does not touch BusBusy.
void ReportCommError(int code);

// Closes the port if it is open (flush in, flush out, close), resets the connect switch and
// clears ComOpen. Used by disconnect, shutdown and the failure reporter.
void CloseLink();

// Asked first by ReportCommError: returns true when it takes the failure over (the port's device
// went away and the link heals itself), false to leave it to the message. Nullptr: none.
using PortLossHandler = bool (*)(int code);
void SetPortLossHandler(PortLossHandler handler);
