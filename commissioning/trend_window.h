// The trend window (menu "Trend"): the live values and status bits as lanes of a strip chart,
// which ones the user picks, the rate asked and the rate obtained, limits that place markers,
// beep or stop the trend, and a recording from the session folder or elsewhere reopened.
#pragma once

#include <QString>

// Menu callbacks: the window (the trend starts recording if it does not yet), recording from
// start-up (kept in the settings), and opening a recording.
void OpenTrendWindow(int menuBar, int menuItem, void* callbackData, int panel);
void ToggleTrendFromStartup(int menuBar, int menuItem, void* callbackData, int panel);
void OpenTrendRecording(int menuBar, int menuItem, void* callbackData, int panel);

// Shows the recording in path (as the menu item does after its file selection); it loads a
// piece per turn of the event loop, and a damaged record found on the way is reported then.
// Returns false, after a message, when the file cannot be opened or is no trend recording.
bool ShowTrendRecording(const QString& path);
// Whether an opened recording is still loading.
bool TrendRecordingLoading();
// The window's handle, 0 before it was first opened.
int TrendPanel();
// Draws what the window shows now (its timer does this 4 times a second while it is shown).
void RefreshTrendWindow();
// Puts the menu's check mark as the settings say (at start-up).
void ShowTrendMenuState();
// Discards the window (tests, shutdown, program-state reset).
void CloseTrendWindow();

int TrendPanelCB(int panel, int event, void* callbackData, int eventData1, int eventData2);
int TrendControlCB(int panel, int control, int event, void* callbackData, int eventData1,
                   int eventData2);
int TrendTimerCB(int panel, int control, int event, void* callbackData, int eventData1,
                 int eventData2);
