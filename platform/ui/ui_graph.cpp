// The graph functions: plots, axis scaling and ranges, cursor 1 and legend names.
#include "platform/ui/control_graph.h"
#include "platform/ui/graph_lookup.h"
#include "platform/ui/ui_registry.h"
#include "platform/ui/ui_runtime.h"

#include <cmath>

using namespace ui;

namespace {

// Turns an axis constant into a GraphAxis. On false *axis is not written, so a caller with an
// uninitialised variable must not read it.
bool axisFromValue(int value, GraphAxis* axis) {
    switch (value) {
    case VAL_XAXIS:
        *axis = GraphAxis::X;
        return true;
    case VAL_LEFT_YAXIS:
        *axis = GraphAxis::LeftY;
        return true;
    case VAL_RIGHT_YAXIS:
        *axis = GraphAxis::RightY;
        return true;
    default:
        return false;
    }
}

// Autoscale ignores min and max, so even NaN passes with it. A manual range needs two finite ends
// with min strictly below max: 0 to 10 passes, 5 to 5 and 10 to 0 fail. A mode that is neither of
// the two fails as well.
bool validScaling(int mode, double min, double max) {
    if (mode == VAL_AUTOSCALE) return true;
    return mode == VAL_MANUAL && std::isfinite(min) && std::isfinite(max) && min < max;
}

// Expects values that validScaling has passed: whatever is not VAL_AUTOSCALE is treated as manual
// here, with no further check.
void applyScaling(GraphWidget* graph, GraphAxis axis, int mode, double min, double max) {
    if (mode == VAL_AUTOSCALE) {
        graph->setAutoscale(axis);
    } else {
        graph->setManualRange(axis, min, max);
    }
}

// Each output may be null and is then skipped. The range is reported in autoscale mode too, as the
// one in use at that moment.
void readScaling(const GraphWidget* graph, GraphAxis axis, int* mode, double* min, double* max) {
    if (mode) *mode = graph->isAutoscale(axis) ? VAL_AUTOSCALE : VAL_MANUAL;
    const QCPRange range = graph->currentRange(axis);
    if (min) *min = range.lower;
    if (max) *max = range.upper;
}

} // namespace

// The array must hold at least numPoints values. The plot goes on the Y axis that is active at the
// time of the call, and addPlot's return value is handed back as it is.
int PlotY(int panel, int ctrl, const int32_t* y, int numPoints, int color) {
    if (!y) return UIE_BAD_ATTRIBUTE;
    if (numPoints <= 0) return UIE_BAD_INDEX;
    return withGraph(panel, ctrl, [&](GraphControl* g) {
        return g->graph()->addPlot(y, numPoints, color, g->activeYAxis());
    });
}

int DeleteGraphPlot(int panel, int ctrl, int plotHandle, int /*refresh*/) {
    return withGraph(panel, ctrl, [&](GraphControl* g) {
        // The handle -1 stands for all plots and succeeds even when there are none; any other
        // handle must name a plot that removePlot can find.
        if (plotHandle == -1) {
            g->graph()->removeAllPlots();
            return int(UIE_NO_ERROR);
        }
        return g->graph()->removePlot(plotHandle) ? int(UIE_NO_ERROR) : int(UIE_BAD_INDEX);
    });
}

int SetAxisScalingMode(int panel, int ctrl, int axis, int mode, double min, double max) {
    return withGraph(panel, ctrl, [&](GraphControl* g) {
        GraphAxis which;
        // Both checks come before applyScaling, so a refused call leaves the axis as it was.
        if (!axisFromValue(axis, &which) || !validScaling(mode, min, max)) {
            return int(UIE_BAD_ATTRIBUTE);
        }
        applyScaling(g->graph(), which, mode, min, max);
        return int(UIE_NO_ERROR);
    });
}

int GetAxisRange(int panel, int ctrl, int* xMode, double* xMin, double* xMax, int* yMode,
                 double* yMin, double* yMax) {
    return withGraph(panel, ctrl, [&](GraphControl* g) {
        readScaling(g->graph(), GraphAxis::X, xMode, xMin, xMax);
        // The y outputs describe the active Y axis, left or right, so the same call can report the
        // other axis once the active one changes.
        readScaling(g->graph(), g->activeYAxis(), yMode, yMin, yMax);
        return int(UIE_NO_ERROR);
    });
}

int SetAxisRange(int panel, int ctrl, int xMode, double xMin, double xMax, int yMode, double yMin,
                 double yMax) {
    return withGraph(panel, ctrl, [&](GraphControl* g) {
        // Both axes are checked first: a bad y range leaves the x axis untouched too.
        if (!validScaling(xMode, xMin, xMax) || !validScaling(yMode, yMin, yMax)) {
            return int(UIE_BAD_ATTRIBUTE);
        }
        // The two modes are independent: x may autoscale while y takes a manual range of 0 to 5.
        applyScaling(g->graph(), GraphAxis::X, xMode, xMin, xMax);
        applyScaling(g->graph(), g->activeYAxis(), yMode, yMin, yMax);
        return int(UIE_NO_ERROR);
    });
}

int GetGraphCursor(int panel, int ctrl, int cursor, double* x, double* y) {
    return withGraph(panel, ctrl, [&](GraphControl* g) {
        // Only cursor number 1 exists. Asking for another number and asking while the cursor is
        // disabled give the same error, and x and y are then not written.
        if (cursor != 1 || !g->graph()->cursorEnabled()) return int(UIE_BAD_INDEX);
        const QPointF position = g->graph()->cursorPosition();
        if (x) *x = position.x();
        if (y) *y = position.y();
        return int(UIE_NO_ERROR);
    });
}

int SetGraphCursor(int panel, int ctrl, int cursor, double x, double y) {
    return withGraph(panel, ctrl, [&](GraphControl* g) {
        if (cursor != 1 || !g->graph()->cursorEnabled()) return int(UIE_BAD_INDEX);
        // NaN and infinity have no place on an axis, so they are refused before the cursor moves.
        if (!std::isfinite(x) || !std::isfinite(y)) return int(UIE_BAD_ATTRIBUTE);
        g->graph()->setCursorPosition(x, y);
        return int(UIE_NO_ERROR);
    });
}

int SetPlotAttribute(int panel, int ctrl, int plotHandle, int attribute, const char* value) {
    // The legend text is the one attribute handled here. This is tested before the lookup, so a
    // wrong attribute is reported even if the graph does not exist.
    if (attribute != ATTR_PLOT_LG_TEXT || !value) return UIE_BAD_ATTRIBUTE;
    return withGraph(panel, ctrl, [&](GraphControl* g) {
        return g->graph()->setPlotName(plotHandle, QString::fromUtf8(value)) ? int(UIE_NO_ERROR)
                                                                             : int(UIE_BAD_INDEX);
    });
}

int GetPlotAttribute(int panel, int ctrl, int plotHandle, int attribute, std::string* value) {
    if (attribute != ATTR_PLOT_LG_TEXT || !value) return UIE_BAD_ATTRIBUTE;
    return withGraph(panel, ctrl, [&](GraphControl* g) {
        QString name;
        // An unknown plot handle returns before *value is assigned, so the caller's string keeps
        // its content.
        if (!g->graph()->plotName(plotHandle, &name)) return int(UIE_BAD_INDEX);
        *value = name.toStdString();
        return int(UIE_NO_ERROR);
    });
}
