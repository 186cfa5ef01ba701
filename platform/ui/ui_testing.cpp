// Hooks for tests: the real widgets behind handles, what the graph shows, and a clean slate.
#include "platform/ui/ui_testing.h"

#include "platform/ui/control_graph.h"
#include "platform/ui/document_viewer.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/panel_window.h"
#include "platform/ui/ui_registry.h"
#include "platform/ui/ui_runtime.h"

#include <utility>

using namespace ui;

namespace {

// The kind test has to come before the static_cast, which checks nothing itself. An unknown panel,
// an unknown control and a control of another kind all end as nullptr, so the graph hooks below
// need a single test.
const GraphControl* findGraph(int panel, int ctrl) {
    Control* control = nullptr;
    if (findControl(panel, ctrl, &control) != UIE_NO_ERROR) return nullptr;
    return control->kind() == CtrlKind::Graph ? static_cast<GraphControl*>(control) : nullptr;
}

} // namespace

QWidget* GetCtrlWidget(int panel, int ctrl) {
    Control* control = nullptr;
    return findControl(panel, ctrl, &control) == UIE_NO_ERROR ? control->widget() : nullptr;
}

QWidget* GetPanelWidget(int panel) {
    const PanelRecord* record = findPanel(panel);
    // The window is held by a QPointer, so a record whose window Qt has already destroyed gives
    // nullptr here instead of a dangling pointer.
    return record ? record->window.data() : nullptr;
}

std::vector<int> GetGraphPlots(int panel, int ctrl) {
    const GraphControl* graph = findGraph(panel, ctrl);
    return graph ? graph->graph()->plotHandles() : std::vector<int>{};
}

bool GetPlotInfo(int panel, int ctrl, int plotHandle, std::vector<double>* y, int* color,
                 int* yAxis) {
    const GraphControl* graph = findGraph(panel, ctrl);
    GraphAxis axis = GraphAxis::LeftY;
    if (!graph || !graph->graph()->plotInfo(plotHandle, y, color, &axis)) return false;
    // The caller may pass a null yAxis to leave the axis out. Anything other than LeftY is
    // reported as VAL_RIGHT_YAXIS.
    if (yAxis) *yAxis = axis == GraphAxis::LeftY ? VAL_LEFT_YAXIS : VAL_RIGHT_YAXIS;
    return true;
}

GraphAxesInfo GetGraphAxesInfo(int panel, int ctrl) {
    GraphAxesInfo info;
    const GraphControl* control = findGraph(panel, ctrl);
    // Without a graph the caller gets the struct's defaults (empty names, labels visible, gain
    // 1.0), which the result does not mark as a failure.
    if (!control) return info;
    const GraphWidget* graph = control->graph();
    info.xName = graph->axisName(GraphAxis::X).toStdString();
    info.leftYName = graph->axisName(GraphAxis::LeftY).toStdString();
    info.rightYName = graph->axisName(GraphAxis::RightY).toStdString();
    info.leftLabelsVisible = graph->tickLabelsShown(GraphAxis::LeftY);
    info.rightLabelsVisible = graph->tickLabelsShown(GraphAxis::RightY);
    info.xGain = graph->xGain();
    // rgb() returns the color as 0xAARRGGBB. The mask drops the alpha byte, so opaque white
    // 0xFFFFFFFF becomes 0xFFFFFF, the form the plot colors use.
    info.plotAreaColor =
        static_cast<int>(graph->axisRect()->backgroundBrush().color().rgb() & 0xFFFFFF);
    return info;
}

void DiscardAllPanels() {
    // The loop runs over a returned list of handles, so discarding panels does not disturb it.
    // Each handle is looked up again because an earlier discard may have taken that panel along,
    // and tab pages are skipped because they go with the panel that owns them.
    for (int handle : panelHandles()) {
        if (const PanelRecord* record = findPanel(handle); record && !record->isPage) {
            DiscardPanel(handle);
        }
    }
}

bool PopupIsOpen() {
    return modalPopupOpen();
}

void SetDocumentViewer(std::function<bool(const std::string& url)> viewer) {
    // An empty function has to be passed on as nullptr. Wrapped in the lambda below it would look
    // like a set viewer and throw std::bad_function_call when called.
    if (!viewer) {
        setDocumentViewer(nullptr);
        return;
    }
    setDocumentViewer([viewer = std::move(viewer)](const QUrl& url) {
        return viewer(url.toString().toStdString());
    });
}
