// Which window and page the user is in, and the desktop's viewer for local files: what the help
// commands need to open the manual at the right page.
#pragma once

// The index of the active page of a tab control.
int GetActiveTabPage(int panel, int ctrl, int* index);
// The top-level panel whose window is active (has the keyboard); 0 when none of ours is.
int GetActivePanel();
// Opens a local file (a path, not an address) in the desktop's default viewer; 0 when it did.
int OpenFileInDefaultViewer(const char* path);
