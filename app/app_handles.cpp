/*
 * Defines the shared handles, which hold 0 until windows are loaded.
 */
#include "app/app_handles.h"

int PanelHandle = 0;
int TabPages[kTabPageCount] = {};
int MenuBarHandle = 0;
