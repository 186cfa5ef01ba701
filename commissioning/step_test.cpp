#include "commissioning/step_test.h"

#include "bus/bus_rule.h"
#include "channel/window_channel.h"
#include "commissioning/capture_keeper.h"
#include "commissioning/graph_state.h"
#include "event_log/event_log.h"
#include "localization/message_texts.h"
#include "platform/events/event_wait.h"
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
constexpr int kFirstSettingRegister = 46;
constexpr int kStepTestControl = 50; // write 1: start; reads 0 when the samples are ready
constexpr int kFirstSampleRegister = 100;
constexpr int kMaxPolls = 30;
constexpr double kPollInterval = 0.2;
constexpr float kStepXGain = 0.05f;

enum class PollOutcome { Done, GaveUp, Failed };

void setStartButtonDimmed(int dimmed) {
    SetCtrlAttribute(TabPage(kStepPage), TAB3_STEP_TEST_START, ATTR_DIMMED, dimmed);
}

// The four settings and the start command; the drive's echoes are not looked at.
void startDriveTest() {
    for (int k = 0; k < 4; ++k) {
        int value = 0;
        GetCtrlVal(TabPage(kStepPage), kSettingFields[k], &value);
        MB_WriteSigle(kDriveSlave, kFirstSettingRegister + k, value & 0xFFFF);
    }
    MB_WriteSigle(kDriveSlave, kStepTestControl, 1);
}

PollOutcome pollUntilDone() {
    for (int poll = 0; poll < kMaxPolls; ++poll) {
        DelayWithEventProcessing(kPollInterval);
        if (QuitRequested()) return PollOutcome::GaveUp; // the program is ending: silently
        LastResult = MB_Read(kDriveSlave, kStepTestControl, 1);
        if (LastResult != 0) return PollOutcome::Failed;
        if (MB_Data[kStepTestControl] == 0) return PollOutcome::Done;
    }
    return PollOutcome::GaveUp;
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
    GraphXGain = kStepXGain;
    SetCtrlAttribute(PanelHandle, PANEL_GRAPH, ATTR_XAXIS_GAIN, static_cast<double>(GraphXGain));
    GraphPlotState = kGraphShowsStepPlot;
    KeepStepCapture();
    LogEvent(EventKind::StepTest, QString::fromUtf8(Tr(texts::events::kStepTestTaken)));
}

// The test with the bus held: settings, start, polls, samples and plot. Returns 0, or the
// failed read's result (LastResult); a drive that never finishes ends silently, graph untouched.
int runStepTest() {
    const OperationScope tag(OperationKind::StepTest);
    startDriveTest();
    setStartButtonDimmed(1);
    const PollOutcome outcome = pollUntilDone();
    if (outcome == PollOutcome::Failed) return LastResult;
    if (outcome == PollOutcome::GaveUp) return 0;
    LastResult = MB_Read(kDriveSlave, kFirstSampleRegister, kStepSampleCount);
    if (LastResult != 0) return LastResult;
    LoadSamples(SamplesA.data(), kStepSampleCount, kFirstSampleRegister);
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
