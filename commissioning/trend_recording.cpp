/*
 * Records a trend from the live feed: while recording, each published block becomes a sample that
 * goes to the recorder and is checked against the limits, whose hits can place a marker, beep or
 * stop the recording. The recorder, limits, rate meter, listener id and asked interval live in one
 * shared object. The blocks come from the status poll's timer, so starting, stopping and changing
 * the rate each set its interval again. The std::function hooks are optional and are tested before
 * each call.
 */
#include "commissioning/trend_recording.h"

#include "captures/session_folder.h"
#include "event_log/event_log.h"
#include "localization/message_texts.h"
#include "localization/number_text.h"
#include "platform/trend_ui/trend_chart.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/user_settings.h"
#include "state/control_ids.h"
#include "state/register_image.h"
#include "state/window_handles.h"

#include <QDir>

#include <utility>

std::function<void(const QDateTime&, const QString& text)> TrendMarkerPlaced;
std::function<void()> TrendChanged;
std::function<void(int channel)> TrendStoppedByLimit;
std::function<QString(int channel)> TrendChannelName;

namespace {

constexpr const char* kFromStartupSetting = "trend/fromStartup";

struct Trend {
    TrendRecorder recorder;
    LimitWatch limits;
    RateMeter rate;
    int listener = 0;
    int askMs = kStatusPollIntervalMs;
};

// Built on first use, so it does not depend on the order in which static objects of different
// files are initialised.
Trend& trend() {
    static Trend t;
    return t;
}

// Call this after the recorder has started or stopped, because the interval depends on
// TrendRecording(). Without a panel nothing is set, but askMs keeps the wish for the next call.
// The timer takes seconds, so 50 ms becomes 0.05.
void applyPollInterval() {
    if (PanelHandle <= 0) return;
    const int ms = StatusPollIntervalMs(TrendRecording(), trend().askMs);
    SetCtrlAttribute(PanelHandle, PANEL_TIMER, ATTR_INTERVAL, ms / 1000.0);
}

QString channelName(int channel) {
    if (TrendChannelName) return TrendChannelName(channel);
    return QString::fromUtf8(Tr(texts::trend::kChannel)).arg(channel);
}

void placeMarker(const TrendMarker& marker) {
    trend().recorder.mark(marker);
    const QString text = TrendMarkerText(marker, channelName);
    LogEvent(EventKind::Marker, text);
    if (TrendMarkerPlaced) TrendMarkerPlaced(QDateTime::fromMSecsSinceEpoch(marker.timeMs), text);
}

void takeBlock(const LiveBlock& block) {
    Trend& t = trend();
    // The live feed calls a copy of its listener list, so a block can still arrive here after
    // StopTrend removed the listener.
    if (!t.recorder.recording()) return;
    const TrendSample sample = TrendSampleFromBlock(block);
    t.rate.arrived(sample.timeMs);
    t.recorder.add(sample);
    // The stop waits until all hits are handled, so the markers of this sample reach the recorder
    // before it is stopped. If channels 3 and 1 both ask for a stop, in that order, channel 3 is
    // reported.
    int stopChannel = -1;
    for (const LimitHit& hit : t.limits.check(sample)) {
        if (hit.actions & LIMIT_MARK) placeMarker(hit.marker);
        if (hit.actions & LIMIT_BEEP) TrendBeep();
        if ((hit.actions & LIMIT_STOP) && stopChannel < 0) stopChannel = hit.marker.channel;
    }
    if (stopChannel >= 0) {
        StopTrend();
        if (TrendStoppedByLimit) TrendStoppedByLimit(stopChannel);
    }
    if (TrendChanged) TrendChanged();
}

// Empty without a session folder, and StartTrend hands that empty path to the recorder as it is.
// The milliseconds in the name tell apart two starts within one second.
QString sessionTrendPath() {
    const QString folder = SessionFolder();
    if (folder.isEmpty()) return {};
    const QString name =
        QStringLiteral("trend_%1.mvxtrend")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz")));
    return QDir(folder).filePath(name);
}

} // namespace

// While recording, an interval shorter than the normal one is brought to one of two steps: 100 ms
// or more gives 100, anything less gives 50, so an asked 70 becomes 50.
int StatusPollIntervalMs(bool trendRecording, int trendAskMs) {
    if (!trendRecording || trendAskMs >= kStatusPollIntervalMs) return kStatusPollIntervalMs;
    return trendAskMs >= 100 ? 100 : 50;
}

TrendSample TrendSampleFromBlock(const LiveBlock& block) {
    TrendSample s;
    s.timeMs = block.readAt.toMSecsSinceEpoch();
    s.values[TREND_SUPPLY] = ScaledView(block.reg(2), 100.0);
    // Speed is taken unsigned, while following error and current are signed: 65535 is 65535 as a
    // speed but -1 as a current.
    s.values[TREND_SPEED] = block.reg(4);
    s.values[TREND_POSITION] = PairView(block.reg(5), block.reg(6));
    s.values[TREND_FOLLOWING_ERROR] = Signed16View(block.reg(7));
    s.values[TREND_CURRENT] = Signed16View(block.reg(8));
    s.status = block.reg(3);
    return s;
}

FileWriteResult StartTrend() {
    Trend& t = trend();
    TrendFileHeader header;
    const QDateTime now = QDateTime::currentDateTime();
    header.startMs = now.toMSecsSinceEpoch();
    header.utcOffsetSec = now.offsetFromUtc();
    // The recorder has not been started yet, so true stands in for TrendRecording() to get the
    // interval that will apply.
    header.intervalMs = static_cast<quint16>(StatusPollIntervalMs(true, t.askMs));
    FileWriteResult result = t.recorder.start(sessionTrendPath(), header);
    t.limits.restart();
    t.rate.restart();
    // Starting again during a recording keeps the existing listener; a second one would take each
    // block twice.
    if (t.listener == 0) t.listener = AddLiveBlockListener(takeBlock);
    applyPollInterval();
    return result;
}

// Can be called when nothing is recording. The recorder stops before the interval is applied, so
// the poll returns to its normal pace.
void StopTrend() {
    Trend& t = trend();
    t.recorder.stop();
    if (t.listener != 0) RemoveLiveBlockListener(t.listener);
    t.listener = 0;
    applyPollInterval();
}

bool TrendRecording() {
    return trend().recorder.recording();
}

const TrendRecorder& TheTrendRecorder() {
    return trend().recorder;
}

void FlushTrend() {
    trend().recorder.flushIfDue();
}

// The rate meter starts over so that blocks spaced by the old interval do not count towards the
// new rate.
void SetTrendRate(int ms) {
    trend().askMs = ms;
    trend().rate.restart();
    applyPollInterval();
}

// Gives the interval a recording uses, not the one asked for: after SetTrendRate(70) this is 50.
int TrendRate() {
    return StatusPollIntervalMs(true, trend().askMs);
}

double ObtainedTrendRateHz() {
    return trend().rate.hz();
}

void SetTrendLimits(std::vector<TrendLimit> limits) {
    trend().limits.setLimits(std::move(limits));
}

const std::vector<TrendLimit>& TrendLimits() {
    return trend().limits.limits();
}

QString TrendMarkerText(const TrendMarker& marker, const std::function<QString(int)>& name) {
    const QString channel = name(marker.channel);
    const QString value = QString::fromStdString(ShortNumberText(marker.value, 8));
    switch (marker.cause) {
    case MarkerCause::Above:
        return QString::fromUtf8(Tr(texts::trend::kMarkerAbove)).arg(channel, value);
    case MarkerCause::Below:
        return QString::fromUtf8(Tr(texts::trend::kMarkerBelow)).arg(channel, value);
    case MarkerCause::BitRose:
        return QString::fromUtf8(Tr(texts::trend::kMarkerRose)).arg(channel);
    case MarkerCause::BitFell:
        return QString::fromUtf8(Tr(texts::trend::kMarkerFell)).arg(channel);
    }
    // Reached only by a cause that the switch does not list; the channel name alone is then the
    // text.
    return channel;
}

// A setting that was never stored counts as off, and so does any text other than "1".
bool TrendFromStartup() {
    return GetUserSetting(kFromStartupSetting, "0") == "1";
}

void SetTrendFromStartup(bool on) {
    SetUserSetting(kFromStartupSetting, on ? "1" : "0");
}

void StartTrendIfAskedAtStartup() {
    if (TrendFromStartup()) StartTrend();
}

void ResetTrend() {
    // Stopping comes first, while the listener id is still held. It also sets the timer to the
    // normal interval, which does not depend on askMs once nothing is recording, so the change of
    // askMs below needs no further timer update.
    StopTrend();
    Trend& t = trend();
    t.limits.setLimits({});
    t.askMs = kStatusPollIntervalMs;
    t.rate.restart();
    TrendMarkerPlaced = nullptr;
    TrendChanged = nullptr;
    TrendStoppedByLimit = nullptr;
    TrendChannelName = nullptr;
}
