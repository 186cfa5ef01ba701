// Window handles made at start-up and shared by every part of the program.
#pragma once

inline constexpr int kTabPageCount = 6;

extern int PanelHandle;             // the main window
extern int TabPages[kTabPageCount]; // pages 1..6 of PANEL_TAB, at index 0..5
extern int MenuBarHandle;           // the main window's menu bar
extern int ProgressPopup;           // the download progress window while it is shown, else 0

// Pages are numbered 1..6 everywhere in the code; these two helpers are the only places that
// turn a page number into an index.
// The window handle of page `number` (1..6).
int TabPage(int number);
// The tab control's index of page `number` (1..6): 0..5.
constexpr int TabIndex(int number) {
    return number - 1;
}

// Forgets every handle (the windows themselves are discarded by their owners).
void ResetWindowHandles();
