// A day of live trend at 10 Hz, recorded on the simulated clock: the recorder's memory at every
// hour (the store's own count and the process's resident size) and its growth per hour after
// the first; then the trend window made and shown (offscreen), the day reopened in it and drawn
// whole, zoomed to an hour, a minute and a few seconds at its start (read back from the file),
// with the longest gap of the event loop for each. Goals: growth below 1 MB per hour, every gap
// of drawing below 50 ms.
#include "bench/event_loop_gap.h"
#include "bench/tool_window.h"
#include "commissioning/trend_window.h"
#include "platform/events/wait_clock.h"
#include "platform/trend_ui/trend_chart.h"
#include "platform/ui/ui_runtime.h"
#include "state/trend_ids.h"
#include "state/window_handles.h"
#include "support/popup_recorder.h"
#include "support/ui_app.h"
#include "trend/trend_recorder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace {

constexpr qint64 kPerHour = 36000;

// The resident set of this process in kB (Linux), 0 where unknown.
long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
}

TrendSample sampleAt(qint64 i, qint64 startMs) {
    TrendSample s;
    s.timeMs = startMs + 100 * i;
    s.values = {24.0 + 0.2 * std::sin(i * 1e-4), 1500.0 * std::sin(i * 0.002),
                double(i * 37 % 1'000'000), 40.0 * std::sin(i * 0.05) + (i % 9973 == 0 ? 900 : 0),
                800.0 + 300.0 * std::sin(i * 0.01)};
    s.status = static_cast<quint16>((i % 2) << 10 | 1u << 1 | ((i / 600) % 2) << 3);
    return s;
}

QString recordDay(const QString& path) {
    WaitClock::setSimulated(true);
    TrendRecorder recorder;
    TrendFileHeader header;
    header.startMs = 1'750'000'000'000;
    header.intervalMs = 100;
    if (!recorder.start(path, header).ok()) return {};
    size_t firstHour = 0;
    long firstHourRss = 0;
    std::printf("hour  store (kB)  resident (kB)\n");
    for (qint64 i = 0; i < 24 * kPerHour; ++i) {
        WaitClock::skip(100);
        recorder.add(sampleAt(i, header.startMs));
        if (i % 6000 == 0) recorder.mark({header.startMs + 100 * i, 3, MarkerCause::Above, 1.0});
        if ((i + 1) % kPerHour != 0) continue;
        const qint64 hour = (i + 1) / kPerHour;
        const size_t bytes = recorder.store().memoryBytes();
        std::printf("%4lld  %10zu  %13ld\n", static_cast<long long>(hour), bytes / 1024,
                    residentKb());
        if (hour == 1) {
            firstHour = bytes;
            firstHourRss = residentKb();
        }
    }
    const size_t day = recorder.store().memoryBytes();
    std::printf("store growth after the first hour: %.1f kB per hour %s\n",
                double(day - firstHour) / 23.0 / 1024.0,
                double(day - firstHour) / 23.0 < 1024.0 * 1024.0 ? "" : "(over 1 MB)");
    std::printf("resident growth after the first hour: %.1f kB per hour\n",
                double(residentKb() - firstHourRss) / 23.0);
    recorder.stop();
    WaitClock::setSimulated(false);
    return path;
}

void report(const char* what, double gapMs) {
    reportGap(46, what, gapMs);
}

void drawn(double from, double to) {
    SetTrendView(TrendPanel(), TREND_CHART, from, to);
    RefreshTrendWindow();
    QCoreApplication::processEvents(); // the queued replot
}

} // namespace

int main() {
    EnsureUserInterface();
    QTemporaryDir dir;
    const QString path = recordDay(dir.filePath(QStringLiteral("day.mvxtrend")));
    if (path.isEmpty()) {
        std::fprintf(stderr, "the trend file could not be made\n");
        return 1;
    }
    std::printf("file: %lld MB\n", static_cast<long long>(QFile(path).size() >> 20));
    // The main window first, as the tool shows it: the fonts and the first paint are not the
    // trend's.
    PopupRecorder popups;
    if (!showToolWindow(popups)) return 1;
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    report("make and show the trend window (empty)", longestGapMs([] {
               OpenTrendWindow(0, 0, nullptr, 0);
               QElapsedTimer shown;
               shown.start();
               while (shown.elapsed() < 300)
                   QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
           }));
    report("open the day (read and build the pyramid)", longestGapMs([&] {
               ShowTrendRecording(path);
               while (TrendRecordingLoading())
                   QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
           }));
    const double all = 24.0 * kPerHour;
    report("draw the whole day", longestGapMs([&] {
               FitTrendChart(TrendPanel(), TREND_CHART);
               RefreshTrendWindow();
               QCoreApplication::processEvents();
           }));
    report("draw hour 12", longestGapMs([&] { drawn(12 * kPerHour, 13 * kPerHour); }));
    report("draw a minute at the start (from the file)", longestGapMs([&] { drawn(600, 1200); }));
    report("draw 5 s at the start (from the file)", longestGapMs([&] { drawn(100, 150); }));
    report("pan through the day in 48 steps", longestGapMs([&] {
               for (int step = 0; step < 48; ++step)
                   drawn(step * all / 48, (step + 1) * all / 48);
           }));
    CloseTrendWindow();
    DiscardPanel(PanelHandle);
    return 0;
}
