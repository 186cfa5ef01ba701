#include "commissioning/data_acquisition.h"

#include "bus/bus_rule.h"
#include "bus/comm_error.h"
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

constexpr int kChannelARegister = 80;
constexpr int kChannelBRegister = 81;
constexpr int kSampleTimeRegister = 82;
constexpr int kAcqControl = 83; // write 1: record once; reads 2 when the recording is complete
constexpr int kAcqComplete = 2;
constexpr int kChannelAStart = 100;
constexpr int kChannelBStart = 500;
constexpr int kReadBlock = 100; // registers per sample read
constexpr int kSampleReads = 8; // 100..899
// One unit of T is 0.05 ms of sample spacing: the x axis reads in ms, 400 samples take 0.02*T s.
constexpr float kXGainPerT = 0.05f;
constexpr double kRecordSecondsPerT = 0.02;
constexpr int kLabelSize = 32;

enum class Cycle { Repeat, Stop, Failed };

int mainValue(int control) {
    int value = 0;
    GetCtrlVal(PanelHandle, control, &value);
    return value;
}

// Writes the channel selection and T; the echoes are not looked at. Returns T.
int writeSelection() {
    const OperationScope tag(OperationKind::Recording);
    const int sampleTime = mainValue(PANEL_SAMPLE_TIME);
    MB_WriteSigle(kDriveSlave, kChannelARegister, mainValue(PANEL_CHANNEL_A) & 0xFFFF);
    MB_WriteSigle(kDriveSlave, kChannelBRegister, mainValue(PANEL_CHANNEL_B) & 0xFFFF);
    MB_WriteSigle(kDriveSlave, kSampleTimeRegister, sampleTime & 0xFFFF);
    return sampleTime;
}

// Reads registers 100..899 in blocks of 100; stops at the first failure (LastResult).
bool readSamples() {
    for (int k = 1; k <= kSampleReads; ++k) {
        LastResult = MB_Read(kDriveSlave, k * kReadBlock, kReadBlock);
        if (LastResult != 0) return false;
    }
    LoadSamples(SamplesA.data(), kAcqSampleCount, kChannelAStart);
    LoadSamples(SamplesB.data(), kAcqSampleCount, kChannelBStart);
    return true;
}

void selectYAxis(int axis) {
    SetCtrlAttribute(PanelHandle, PANEL_GRAPH, ATTR_ACTIVE_YAXIS, axis);
    SetCtrlAttribute(PanelHandle, PANEL_GRAPH, ATTR_YLABEL_VISIBLE, 1);
    SetAxisScalingMode(PanelHandle, PANEL_GRAPH, axis, VAL_AUTOSCALE, 0.0, 0.0);
}

// Plots one channel on the selected y axis and names plot and axis after the chosen signal.
int plotChannel(const int32_t* samples, int color, int channelList) {
    const int plot = PlotY(PanelHandle, PANEL_GRAPH, samples, kAcqSampleCount, color);
    int index = 0;
    char label[kLabelSize] = "";
    GetCtrlIndex(PanelHandle, channelList, &index);
    GetLabelFromIndex(PanelHandle, channelList, index, label, kLabelSize);
    SetPlotAttribute(PanelHandle, PANEL_GRAPH, plot, ATTR_PLOT_LG_TEXT, label);
    SetCtrlAttribute(PanelHandle, PANEL_GRAPH, ATTR_YNAME, label);
    return plot;
}

void drawChannels(int sampleTime) {
    RemoveOurPlots();
    SetAxisScalingMode(PanelHandle, PANEL_GRAPH, VAL_XAXIS, VAL_AUTOSCALE, 0.0, 0.0);
    selectYAxis(VAL_LEFT_YAXIS);
    PlotHandleA = plotChannel(SamplesA.data(), VAL_RED, PANEL_CHANNEL_A);
    selectYAxis(VAL_RIGHT_YAXIS);
    PlotHandleB = plotChannel(SamplesB.data(), VAL_YELLOW, PANEL_CHANNEL_B);
    GraphXGain = kXGainPerT * static_cast<float>(sampleTime);
    SetCtrlAttribute(PanelHandle, PANEL_GRAPH, ATTR_XAXIS_GAIN, static_cast<double>(GraphXGain));
    SaveAxisRange();
    GraphPlotState = kGraphShowsAcqPlots;
    KeepRecordingCapture(sampleTime);
    LogEvent(EventKind::Recording,
             QString::fromUtf8(Tr(texts::events::kRecordingTaken)).arg(sampleTime));
}

// Trigger, wait, status read and, once complete, samples and drawing; then the pause. The bus
// is free during both waits and taken again without waiting: whatever ran inside a wait has
// ended before it returns. The run switch is consulted after every cycle, complete or not.
Cycle runCycle(int sampleTime) {
    const OperationScope tag(OperationKind::Recording);
    const int pauseMs = mainValue(PANEL_ACQ_PAUSE);
    RetakeBusAfterOwnWait();
    MB_WriteSigle(kDriveSlave, kAcqControl, 1);
    ReleaseBus();
    DelayWithEventProcessing(kRecordSecondsPerT * sampleTime);
    if (QuitRequested()) return Cycle::Stop; // the program is ending: nothing more is sent
    RetakeBusAfterOwnWait();
    LastResult = MB_Read(kDriveSlave, kAcqControl, 1);
    if (LastResult != 0) return Cycle::Failed;
    bool repeat = true;
    if (MB_Data[kAcqControl] == kAcqComplete) {
        if (!readSamples()) return Cycle::Failed;
        drawChannels(sampleTime);
        repeat = mainValue(PANEL_ACQ_RUN) == 1 && mainValue(PANEL_ACQ_CONTINUOUS) == 1;
    }
    ReleaseBus();
    DelayWithEventProcessing(pauseMs * 0.001);
    if (QuitRequested()) return Cycle::Stop;
    return repeat && mainValue(PANEL_ACQ_RUN) == 1 ? Cycle::Repeat : Cycle::Stop;
}

// Releases the bus, reports the failed read in LastResult and turns the run switch off.
int failureExit() {
    ReleaseBus();
    ReportCommError(LastResult);
    SetCtrlVal(PanelHandle, PANEL_ACQ_RUN, 0);
    return -1;
}

// The cursor's sample index: x truncated, held to the arrays' 0..399.
int sampleIndexAt(double x) {
    if (!(x > 0.0)) return 0;
    if (x >= kAcqSampleCount - 1) return kAcqSampleCount - 1;
    return static_cast<int>(x);
}

void showCursorReadout() {
    double x = 0.0;
    double y = 0.0;
    GetGraphCursor(PanelHandle, PANEL_GRAPH, 1, &x, &y);
    SetCtrlVal(PanelHandle, PANEL_CURSOR_X, x * GraphXGain);
    const int i = sampleIndexAt(x);
    SetCtrlVal(PanelHandle, PANEL_CURSOR_A, static_cast<double>(SamplesA[i]));
    SetCtrlVal(PanelHandle, PANEL_CURSOR_B, static_cast<double>(SamplesB[i]));
}

void restoreSavedRanges() {
    const AxisRange& r = SavedAxisRange;
    SetAxisRange(PanelHandle, PANEL_GRAPH, VAL_MANUAL, r.xMin, r.xMax, VAL_MANUAL, r.yMin, r.yMax);
}

} // namespace

int DataAcq_CB(int panel, int control, int event, void* callbackData, int eventData1,
               int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    if (mainValue(PANEL_ACQ_RUN) == 0) return 0;
    int sampleTime = 0;
    const OperationRun setUp = RunDriveOperation(
        [=] { DataAcq_CB(panel, control, event, callbackData, eventData1, eventData2); },
        [&sampleTime] {
            sampleTime = writeSelection();
            return 0;
        },
        Report::AfterRelease);
    if (!setUp.ran) return 0;
    Cycle cycle = Cycle::Repeat;
    while (cycle == Cycle::Repeat)
        cycle = runCycle(sampleTime);
    return cycle == Cycle::Failed ? failureExit() : 0;
}

int updatemaker(int /*panel*/, int /*control*/, int event, void* /*callbackData*/,
                int /*eventData1*/, int /*eventData2*/) {
    if (event == EVENT_COMMIT) showCursorReadout();
    if (event == EVENT_RIGHT_CLICK) restoreSavedRanges();
    return 0;
}
