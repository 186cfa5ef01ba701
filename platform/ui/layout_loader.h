// Gets one resource out of a layout file, ready to build: reads and checks the file, finds the
// resource and resolves every callback it names. Keeps the reason of the last failure.
#pragma once

#include "platform/ui/layout_model.h"

#include <QString>

namespace ui {

// Each returns UIE_NO_ERROR, UIE_FILE_NOT_FOUND, UIE_BAD_FILE, UIE_NO_RESOURCE or
// UIE_UNKNOWN_CALLBACK.
int loadPanelDef(const char* fileName, int resource, PanelDef* out);
int loadMenuBarDef(const char* fileName, int resource, MenuBarDef* out);

// Why the last load failed, in words; empty after a success.
QString lastLoadError();

} // namespace ui
