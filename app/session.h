// What the tool keeps between runs (in the user's configuration folder): the main window's size
// and place, the port and the baud rate. Nothing of the drive is kept.
#pragma once

inline constexpr const char* kMainWindowSetting = "window/main";

// Puts the main window, the baud rate and the port back as they were kept (the port through the
// selector's preselection). Call after LoadMainWindow, before the window is shown.
void RestoreSession();
// Keeps them for the next run.
void SaveSession();
