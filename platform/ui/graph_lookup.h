// Runs an action on the graph control ctrl of panel, or returns why there is none.
#pragma once

#include "platform/ui/control_graph.h"
#include "platform/ui/ui_registry.h"
#include "platform/ui/ui_runtime.h"

namespace ui {

template <typename Action> int withGraph(int panel, int ctrl, Action action) {
    Control* control = nullptr;
    const int error = findControl(panel, ctrl, &control);
    if (error != UIE_NO_ERROR) return error;
    if (control->kind() != CtrlKind::Graph) return UIE_BAD_CONTROL;
    return action(static_cast<GraphControl*>(control));
}

} // namespace ui
