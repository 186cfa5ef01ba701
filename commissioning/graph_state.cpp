/*
 * Holds the graph state other code reads and writes directly, with helpers that keep
 * GraphPlotState, the plot handles and the saved axis ranges in step with the graph. The step test
 * shows the order: LoadSamples, RemoveOurPlots, draw, SaveAxisRange, and only then the new
 * GraphPlotState.
 */
#include "commissioning/graph_state.h"

#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/register_image.h"
#include "state/window_handles.h"

namespace {

constexpr AxisRange kInitialAxisRange{0.0, 99.0, 0.0, 100.0};
// The graph is drawn again right after a removal; no redraw in between.
constexpr int kDelayedRedraw = 0;

void deletePlot(int plotHandle) {
    DeleteGraphPlot(PanelHandle, PANEL_GRAPH, plotHandle, kDelayedRedraw);
}

} // namespace

std::array<int32_t, kAcqSampleCount> SamplesA{};
std::array<int32_t, kAcqSampleCount> SamplesB{};
int GraphPlotState = kGraphShowsNothing;
int StepPlotHandle = 0;
int PlotHandleA = 0;
int PlotHandleB = 0;
AxisRange SavedAxisRange = kInitialAxisRange;
float GraphXGain = 0.0f;
int StepTestRunning = 0;

// The caller must keep both ranges inside their arrays, as nothing is checked here. A register
// holding 65535 arrives as -1.
void LoadSamples(int32_t* samples, int count, int firstRegister) {
    for (int j = 0; j < count; ++j)
        samples[j] = Signed16View(MB_Data[firstRegister + j]);
}

void RemoveOurPlots() {
    if (GraphPlotState == kGraphShowsStepPlot) {
        deletePlot(StepPlotHandle);
    } else if (GraphPlotState == kGraphShowsAcqPlots) {
        deletePlot(PlotHandleA);
        deletePlot(PlotHandleB);
    }
    GraphPlotState = kGraphShowsNothing;
}

void SaveAxisRange() {
    int xMode = 0;
    int yMode = 0;
    // Starting from the saved ranges keeps the former value for whatever GetAxisRange does not
    // fill in.
    AxisRange range = SavedAxisRange;
    GetAxisRange(PanelHandle, PANEL_GRAPH, &xMode, &range.xMin, &range.xMax, &yMode, &range.yMin,
                 &range.yMax);
    SavedAxisRange = range;
}

void ResetGraphState() {
    SamplesA.fill(0);
    SamplesB.fill(0);
    GraphPlotState = kGraphShowsNothing;
    StepPlotHandle = 0;
    PlotHandleA = 0;
    PlotHandleB = 0;
    SavedAxisRange = kInitialAxisRange;
    GraphXGain = 0.0f;
    StepTestRunning = 0;
}
