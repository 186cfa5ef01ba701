// Window handles made at start-up and shared by every part of the program.
#pragma once

inline constexpr int kTabPageCount = 6;

extern int PanelHandle;             // the main window
extern int TabPages[kTabPageCount]; // pages 1..6 of PANEL_TAB
extern int MenuBarHandle;           // the main window's menu bar
