/*
 * Turns a control definition into the matching control object, choosing the class by the
 * definition's kind. Each class receives the same definition and panel handle, so a new kind needs
 * its class and one more case here.
 */
#include "platform/ui/widget_factory.h"

#include "platform/ui/control_graph.h"
#include "platform/ui/control_tab.h"
#include "platform/ui/control_timer.h"
#include "platform/ui/controls_basic.h"
#include "platform/ui/controls_input.h"
#include "platform/ui/controls_state.h"

namespace ui {

// The object comes from a plain new, so the caller takes ownership and must store or delete it.
Control* createControl(const ControlDef& def, int panel) {
    switch (def.kind) {
    case CtrlKind::Numeric:
        return new NumericControl(def, panel);
    case CtrlKind::Ring:
        return new RingControl(def, panel);
    case CtrlKind::Switch:
        return new SwitchControl(def, panel);
    case CtrlKind::Led:
        return new LedControl(def, panel);
    case CtrlKind::Button:
        return new ButtonControl(def, panel);
    case CtrlKind::Message:
        return new MessageControl(def, panel);
    case CtrlKind::String:
        return new StringControl(def, panel);
    case CtrlKind::Timer:
        return new TimerControl(def, panel);
    case CtrlKind::Graph:
        return new GraphControl(def, panel);
    case CtrlKind::Tab:
        return new TabControl(def, panel);
    case CtrlKind::Group:
        return new GroupControl(def, panel);
    case CtrlKind::Progress:
        return new ProgressControl(def, panel);
    case CtrlKind::Decoration:
        return new DecorationControl(def, panel);
    }
    // The switch has no default label, which lets compilers warn about a kind without a case. A
    // value outside the enum still gets a decoration, so the result is never null.
    return new DecorationControl(def, panel);
}

} // namespace ui
