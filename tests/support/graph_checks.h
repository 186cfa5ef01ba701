// What the graph shows, read back through the user-interface layer's test hooks.
#pragma once

#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_testing.h"
#include "state/control_ids.h"
#include "state/window_handles.h"

#include <string>
#include <vector>

// Each helper queries the graph control on the main panel and returns its answers by value, so a
// test can compare them directly. A handle from ShownPlotHandles() is what ShownPlotOf() takes.
struct ShownPlot {
    std::vector<double> y;
    int color = -1;
    int yAxis = -1;
    std::string legend;
};

inline std::vector<int> ShownPlotHandles() {
    return GetGraphPlots(PanelHandle, PANEL_GRAPH);
}

inline ShownPlot ShownPlotOf(int handle) {
    ShownPlot plot;
    // The results of both calls are dropped; a member they leave unwritten keeps its start value,
    // such as -1 for the colour or an empty legend.
    GetPlotInfo(PanelHandle, PANEL_GRAPH, handle, &plot.y, &plot.color, &plot.yAxis);
    GetPlotAttribute(PanelHandle, PANEL_GRAPH, handle, ATTR_PLOT_LG_TEXT, &plot.legend);
    return plot;
}

struct ShownRanges {
    int xMode = -1;
    double xMin = 0, xMax = 0;
    int yMode = -1;
    double yMin = 0, yMax = 0;
};

// The x axis and the selected y axis.
inline ShownRanges ShownAxisRanges() {
    ShownRanges r;
    GetAxisRange(PanelHandle, PANEL_GRAPH, &r.xMode, &r.xMin, &r.xMax, &r.yMode, &r.yMin, &r.yMax);
    return r;
}

inline int SelectedYAxis() {
    int axis = -1;
    GetCtrlAttribute(PanelHandle, PANEL_GRAPH, ATTR_ACTIVE_YAXIS, &axis);
    return axis;
}
