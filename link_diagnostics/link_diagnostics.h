// Start and end of the link diagnostics: the traffic log on the frame tap, the statistics in the
// status bar, the self-healing link and the trace file (command line "--trace FILE" or the menu).
#pragma once

#include <string>

// The path given with "--trace FILE" or "--trace=FILE", or an empty string.
std::string TraceOptionPath(int argc, char** argv);
// Installs the traffic log and the status field on the main window, turns the self-healing on
// and starts the trace file when a path is given. Returns 0, or -1 when the trace file cannot be
// written (the user is told; the tool runs on without it).
int StartLinkDiagnostics(const std::string& tracePath);
// Uninstalls all of it, closes the trace file and the diagnostics windows.
void StopLinkDiagnostics();
// Writes the trace to path from now on. Returns false (and tells the user) when it cannot.
bool StartTrace(const std::string& path);

// Menu callback: asks for a file and writes the trace to it from now on.
void StartTraceFile(int menuBar, int menuItem, void* callbackData, int panel);
// Menu callback: ends the running trace (the file keeps what was written) and says where it is.
void StopTraceFile(int menuBar, int menuItem, void* callbackData, int panel);
