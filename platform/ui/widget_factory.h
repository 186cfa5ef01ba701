// Makes the control object (with its Qt widgets) for a control definition.
#pragma once

#include "platform/ui/control.h"

namespace ui {

// A new control of def's kind on panel; tab pages and group contents are added by the caller.
Control* createControl(const ControlDef& def, int panel);

} // namespace ui
