// Turns a loaded panel definition into registered windows: the panel, its controls in their
// grids, and its tab pages as panels of their own. Building cannot fail: the loader has
// checked everything before, so a failed load never leaves half-built windows.
#pragma once

#include "platform/ui/layout_model.h"

namespace ui {

// Builds a panel whose callbacks are resolved; parentPanel 0 makes a top-level window.
// Returns its handle.
int buildPanel(const PanelDef& def, int parentPanel);

} // namespace ui
