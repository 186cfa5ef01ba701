// The traffic monitor window (menu "Diagnose"): every frame of the link with its meaning, the
// round-trip histogram and a suggested time-out. Pause, clear, filter and CSV export.
#pragma once

#include "platform/files/user_file_writer.h"

// Menu callback: loads the window on first use, shows it and starts its refresh.
void OpenTrafficMonitor(int menuBar, int menuItem, void* callbackData, int panel);
// The window's handle, 0 before it was first opened.
int TrafficMonitorPanel();
// Takes in the frames logged since the last refresh (the window's timer does this 4 times a
// second while it is shown).
void RefreshTrafficMonitor();
// Writes the frames the monitor shows (filter applied) to a CSV file through the user-file
// writer. Returns what the writer did.
FileWriteResult ExportTrafficCsv(const char* path);
// Puts the window, if loaded, into the language in force (called after a language choice).
void FollowLanguageInTrafficMonitor();
// Discards the window (tests, shutdown).
void CloseTrafficMonitor();

// Callbacks of the window.
int MonitorPanelCB(int panel, int event, void* callbackData, int eventData1, int eventData2);
int MonitorControlCB(int panel, int control, int event, void* callbackData, int eventData1,
                     int eventData2);
int MonitorTimerCB(int panel, int control, int event, void* callbackData, int eventData1,
                   int eventData2);
