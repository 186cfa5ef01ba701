// The application object of the user-interface layer, made as the tool makes it.
#pragma once

// Creates the QApplication through InitUserInterface on first call (on the offscreen platform
// unless QT_QPA_PLATFORM names another) and fails the calling test if that did not work; later
// calls only check. The offscreen platform's notes about windows it cannot raise are silenced.
// The tool's remembered settings go to a temporary configuration folder of the test program.
void EnsureUserInterface();
