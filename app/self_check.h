// `Vortana_Morvex --self-check`: for installers and the packaging test. The tool starts as
// usual, prints where it found its layout and language files, and ends through the quit
// command without waiting for the user.
#pragma once

// Whether the command line asks for the self-check.
bool WantsSelfCheck(int argc, char** argv);
// Starts, reports the files on standard output (problems on standard error) and quits.
// Returns 0 when the layout loaded and both language files read, else -1.
int RunSelfCheck(int argc, char** argv);
