#include "commissioning/step_test.h"

#include "bus/bus_rule.h"
#include "channel/step_sequence.h"
#include "channel/window_channel.h"
#include "commissioning/capture_keeper.h"
#include "commissioning/graph_state.h"
#include "event_log/event_log.h"
#include "localization/message_texts.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/operation_tag.h"
#include "state/register_image.h"
#include "state/window_handles.h"

namespace {

constexpr int kStepPage = 3;
constexpr int kSettingFields[] = {TAB3_STEP_PARAM_1, TAB3_STEP_PARAM_2, TAB3_STEP_PARAM_3,
                                  TAB3_STEP_PARAM_4};

static_assert(kStepSamples == kStepSampleCount);

void setStartButtonDimmed(int dimmed) {
    SetCtrlAttribute(TabPage(kStepPage), TAB3_STEP_TEST_START, ATTR_DIMMED, dimmed);
}

// The four settings as the page's fields show them.
StepSettings settingsOfThePage() {
    StepSettings settings{};
    for (size_t k = 0; k < settings.size(); ++k)
        GetCtrlVal(TabPage(kStepPage), kSettingFields[k], &settings[k]);
    return settings;
}

// Right axis out of the way, left axis ready for the current.
void prepareAxes() {
    SetAxisScalingMode(PanelHandle, PANEL_GRAPH, VAL_XAXIS, VAL_AUTOSCALE, 0.0, 0.0);
    SetCtrlAttribute(PanelHandle, PANEL_GRAPH, ATTR_ACTIVE_YAXIS, VAL_RIGHT_YAXIS);
    SetCtrlAttribute(PanelHandle, PANEL_GRAPH, ATTR_YLABEL_VISIBLE, 0);
    SetCtrlAttribute(PanelHandle, PANEL_GRAPH, ATTR_YNAME, "");
    SetCtrlAttribute(PanelHandle, PANEL_GRAPH, ATTR_ACTIVE_YAXIS, VAL_LEFT_YAXIS);
    SetCtrlAttribute(PanelHandle, PANEL_GRAPH, ATTR_YLABEL_VISIBLE, 1);
    SetAxisScalingMode(PanelHandle, PANEL_GRAPH, VAL_LEFT_YAXIS, VAL_AUTOSCALE, 0.0, 0.0);
}

void drawStepPlot() {
    RemoveOurPlots();
    prepareAxes();
    StepPlotHandle = PlotY(PanelHandle, PANEL_GRAPH, SamplesA.data(), kStepSampleCount, VAL_RED);
    SetPlotAttribute(PanelHandle, PANEL_GRAPH, StepPlotHandle, ATTR_PLOT_LG_TEXT,
                     Tr(texts::kStepPlotName));
    SetCtrlAttribute(PanelHandle, PANEL_GRAPH, ATTR_YNAME, Tr(texts::kStepAxisName));
    SaveAxisRange();
    GraphXGain = kStepMsPerSampleGain;
    SetCtrlAttribute(PanelHandle, PANEL_GRAPH, ATTR_XAXIS_GAIN, static_cast<double>(GraphXGain));
    GraphPlotState = kGraphShowsStepPlot;
    KeepStepCapture();
    LogEvent(EventKind::StepTest, QString::fromUtf8(Tr(texts::events::kStepTestTaken)));
}

// The test with the bus held: settings, start, polls, samples and plot. Returns 0, or the
// failed read's result (LastResult); a drive that never finishes ends silently, graph untouched.
int runStepTest() {
    const OperationScope tag(OperationKind::StepTest);
    const StepRun run =
        RunStepSequence(WindowChannel(), settingsOfThePage(), [] { setStartButtonDimmed(1); });
    if (run.read) LastResult = run.result;
    if (run.outcome == StepOutcome::Failed) return LastResult;
    if (run.outcome == StepOutcome::GaveUp) return 0;
    LoadSamples(SamplesA.data(), kStepSampleCount, kStepFirstSampleRegister);
    drawStepPlot();
    return 0;
}

int finish(int result) {
    StepTestRunning = 0;
    setStartButtonDimmed(0);
    return result;
}

} // namespace

int iStepTest_CB(int panel, int control, int event, void* callbackData, int eventData1,
                 int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    if (StepTestRunning != 0) return 0;
    StepTestRunning = 1;
    if (DriverLinked != 1) return finish(0);
    // Dispatched inside another operation's wait: the test runs later from the bus queue. The
    // guard stays set meanwhile, so further starts are refused, and is lifted only for that run.
    const OperationRun run = RunDriveOperation(
        [=] {
            StepTestRunning = 0;
            iStepTest_CB(panel, control, event, callbackData, eventData1, eventData2);
        },
        runStepTest, Report::AfterRelease);
    if (!run.ran) return 0;
    return finish(run.result != 0 ? -1 : 0);
}
