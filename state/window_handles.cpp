/*
 * Holds the shared window handles, where zero means no window, looks pages up by number and clears
 * them together.
 */
#include "state/window_handles.h"

int PanelHandle = 0;
int TabPages[kTabPageCount] = {};
int MenuBarHandle = 0;
int ProgressPopup = 0;

int TabPage(int number) {
    return number >= 1 && number <= kTabPageCount ? TabPages[TabIndex(number)] : 0;
}

void ResetWindowHandles() {
    PanelHandle = 0;
    MenuBarHandle = 0;
    ProgressPopup = 0;
    for (int& page : TabPages)
        page = 0;
}
