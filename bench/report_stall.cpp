// The longest time the window goes without a turn of its event loop (the largest gap between
// the ticks of a 10 ms timer) while
//   the commissioning report is made from a 100,000-sample recording and a step test,
//   that recording is laid over the graph of the window and drawn.
// Prints each figure; the goal is below 50 ms for both.
#include "bench/event_loop_gap.h"
#include "bench/tool_window.h"
#include "captures/capture_history.h"
#include "commissioning/capture_tools.h"
#include "commissioning/commissioning_report.h"
#include "platform/events/event_wait.h"
#include "platform/ui/ui_runtime.h"
#include "state/window_handles.h"
#include "support/popup_recorder.h"
#include "support/ui_app.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int kLargeCount = 100000;

void report(const char* what, double gapMs) {
    reportGap(48, what, gapMs);
}

// A long recording: a slow swing with ripple and a few one-sample spikes on each channel.
Capture largeRecording() {
    Capture capture;
    capture.kind = CaptureKind::Recording;
    capture.time = QDateTime::currentDateTime();
    capture.msPerSample = 0.05;
    capture.sampleTime = 1;
    for (int k = 0; k < 2; ++k) {
        CaptureChannel channel;
        channel.name = k == 0 ? QStringLiteral("Speed") : QStringLiteral("Current");
        channel.unit = k == 0 ? QStringLiteral("rpm") : QStringLiteral("mA");
        channel.samples.resize(kLargeCount);
        for (int i = 0; i < kLargeCount; ++i) {
            channel.samples[static_cast<size_t>(i)] = 1000.0 * std::sin(i * 0.0003 + k) +
                                                      30.0 * std::sin(i * 0.9) +
                                                      (i % 7919 == 0 ? 800.0 : 0.0);
        }
        capture.channels.push_back(std::move(channel));
    }
    return capture;
}

Capture stepTest() {
    Capture capture;
    capture.kind = CaptureKind::StepTest;
    capture.time = QDateTime::currentDateTime();
    capture.msPerSample = 0.05;
    capture.selections = {1000, 30, 30, 100};
    CaptureChannel channel;
    channel.name = QStringLiteral("Current");
    channel.unit = QStringLiteral("mA");
    for (int i = 0; i < 100; ++i)
        channel.samples.push_back(i < 10 ? 0.0 : 1000.0 * (1.0 - std::exp(-(i - 10) / 3.0)));
    capture.channels.push_back(std::move(channel));
    return capture;
}

} // namespace

int main() {
    EnsureUserInterface();
    PopupRecorder popups;
    if (!showToolWindow(popups)) return 1;
    DelayWithEventProcessing(0.2);

    Captures().add(stepTest());
    const int large = Captures().add(largeRecording());
    QTemporaryDir dir;
    ReportFiles files;
    report("report from a 100,000-sample recording", longestGapMs([&] {
               files = WriteCommissioningReport(dir.filePath(QStringLiteral("report.pdf")));
           }));
    if (!files.error.isEmpty()) {
        std::fprintf(stderr, "the report was not written: %s\n", qPrintable(files.error));
        return 1;
    }

    Captures().add(stepTest()); // the step test is shown, the long recording laid over it
    Captures().setOverlay(large, true);
    report("100,000-sample recording laid over the graph", longestGapMs([] {
               ShowCaptureExtras();
               DelayWithEventProcessing(0.3); // drawn meanwhile
           }));
    DiscardPanel(PanelHandle);
    return 0;
}
