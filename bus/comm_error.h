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
