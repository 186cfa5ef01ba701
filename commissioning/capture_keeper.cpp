/*
 * Copies the graph's samples, the panel's choices and the register image into a capture and adds
 * it to the session's history. KeepRecordingCapture and KeepStepCapture fill in what depends on
 * the kind, then keep adds the rest and refreshes the display. Both take their samples from the
 * shared SamplesA, so each must run before the next measurement overwrites it.
 */
#include "commissioning/capture_keeper.h"

#include "captures/capture_history.h"
#include "commissioning/capture_tools.h"
#include "commissioning/graph_state.h"
#include "localization/capture_texts.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/register_image.h"
#include "state/window_handles.h"

#include <array>

namespace {

constexpr int kStepPage = 3;
constexpr int kStepSettings[] = {TAB3_STEP_PARAM_1, TAB3_STEP_PARAM_2, TAB3_STEP_PARAM_3,
                                 TAB3_STEP_PARAM_4};
constexpr int kLabelSize = 256;

CaptureChannel channelOf(const QString& label, const int32_t* samples, int count) {
    CaptureChannel channel;
    SplitNameAndUnit(label, &channel.name, &channel.unit);
    channel.samples.assign(samples, samples + count);
    return channel;
}

int chosenItem(int ctrl) {
    int index = 0;
    GetCtrlIndex(PanelHandle, ctrl, &index);
    return index;
}

int value(int panel, int ctrl) {
    int v = 0;
    GetCtrlVal(panel, ctrl, &v);
    return v;
}

void keep(Capture capture) {
    capture.time = QDateTime::currentDateTime();
    // GraphXGain belongs to the curve now on the graph, so it has to be read before another one is
    // drawn.
    capture.msPerSample = DecimalSpacing(GraphXGain);
    capture.parameters.assign(MB_Data.begin(), MB_Data.end());
    capture.parameterSource = QStringLiteral("image");
    Captures().add(std::move(capture));
    ShowCaptureExtras();
}

} // namespace

QString ChannelItemLabel(int ctrl, int item) {
    // Zeroed first, so the label is an empty string if the call writes nothing.
    std::array<char, kLabelSize> label{};
    GetLabelFromIndex(PanelHandle, ctrl, item, label.data(), kLabelSize);
    return QString::fromUtf8(label.data());
}

QString StepChannelLabel() {
    return QString::fromUtf8(Tr(capture_texts::kStepCurrent)) + QStringLiteral(" (mA)");
}

Capture InLanguageInForce(const Capture& capture) {
    // Works on a copy; the stored capture keeps the names it was saved with.
    Capture named = capture;
    if (capture.kind == CaptureKind::StepTest && !named.channels.empty()) {
        SplitNameAndUnit(StepChannelLabel(), &named.channels[0].name, &named.channels[0].unit);
    }
    const int lists[] = {PANEL_CHANNEL_A, PANEL_CHANNEL_B};
    // The loop ends at the shortest of the items, the channels and the two lists, so a recording
    // without channelItems keeps its stored names.
    for (size_t k = 0; capture.kind == CaptureKind::Recording && k < capture.channelItems.size() &&
                       k < named.channels.size() && k < 2;
         ++k) {
        SplitNameAndUnit(ChannelItemLabel(lists[k], capture.channelItems[k]),
                         &named.channels[k].name, &named.channels[k].unit);
    }
    return named;
}

void KeepRecordingCapture(int sampleTime) {
    Capture capture;
    capture.kind = CaptureKind::Recording;
    capture.sampleTime = sampleTime;
    // selections keep the values behind the chosen items, channelItems their positions;
    // InLanguageInForce needs the positions to look the labels up again.
    capture.selections = {value(PanelHandle, PANEL_CHANNEL_A), value(PanelHandle, PANEL_CHANNEL_B)};
    capture.channelItems = {chosenItem(PANEL_CHANNEL_A), chosenItem(PANEL_CHANNEL_B)};
    capture.channels = {channelOf(ChannelItemLabel(PANEL_CHANNEL_A, capture.channelItems[0]),
                                  SamplesA.data(), kAcqSampleCount),
                        channelOf(ChannelItemLabel(PANEL_CHANNEL_B, capture.channelItems[1]),
                                  SamplesB.data(), kAcqSampleCount)};
    keep(std::move(capture));
}

void KeepStepCapture() {
    Capture capture;
    capture.kind = CaptureKind::StepTest;
    // The order of kStepSettings decides which setting comes first, and FiguresOf takes the first
    // as the step's target.
    for (int ctrl : kStepSettings)
        capture.selections.push_back(value(TabPage(kStepPage), ctrl));
    capture.channels = {channelOf(StepChannelLabel(), SamplesA.data(), kStepSampleCount)};
    keep(std::move(capture));
}
