/*
 * Shows the trend window: lanes over time for the chosen channels, cursor readout, limits, rate
 * and file name, either for the running live recording or for one opened from a file. One Window
 * object holds all state, and shownStore() decides from it which samples every drawing and readout
 * uses. Events mostly just set its dirty flag; RefreshTrendWindow(), called by the timer and after
 * user actions, compares the view and sample count with the last drawing and redraws when
 * something differs. loadWindow() has to succeed before anything is shown, since it attaches the
 * chart and sets the recording's hooks. An opened file arrives piecewise through loadMore() while
 * the window is already in use.
 */
#include "commissioning/trend_window.h"

#include "commissioning/trend_readout.h"
#include "commissioning/trend_recording.h"
#include "localization/file_write_text.h"
#include "localization/language_selection.h"
#include "localization/message_texts.h"
#include "localization/number_text.h"
#include "platform/trend_ui/trend_chart.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/trend_ids.h"
#include "state/window_handles.h"
#include "trend/trend_file.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// The live band's indicators whose labels name the channels, in channel order.
constexpr std::array kLiveBandControls{PANEL_LIVE_R2,     PANEL_LIVE_R4,     PANEL_LIVE_R5_R6,
                                       PANEL_LIVE_R7,     PANEL_LIVE_R8,     PANEL_STATUS_BIT1,
                                       PANEL_STATUS_BIT3, PANEL_STATUS_BIT5, PANEL_STATUS_BIT8,
                                       PANEL_STATUS_BIT9, PANEL_STATUS_BIT10};
// Indexed by channel number like kLiveBandControls, so a new channel needs an entry in both, at
// the same position.
constexpr std::array kLaneColours{0xF2C14E, 0x6EC6FF, 0x8BD17C, 0xFF6B6B, 0xC792EA, 0x4DD0E1,
                                  0xFFB74D, 0xA5D6A7, 0x90CAF9, 0xF48FB1, 0xBCAAA4};

// Records read per turn of the event loop: 860,000 records take 210 turns.
constexpr qint64 kRecordsPerTurn = 4096;

// State of the one trend window. loadWindow() and CloseTrendWindow() replace it as a whole by a
// fresh Window, which also frees an opened recording and its reader.
struct Window {
    int panel = 0;
    // A recording opened from a file; null while the window shows the live trend.
    std::unique_ptr<TrendStore> opened;
    QString openedPath;
    std::unique_ptr<TrendFileReader> reader; // while the opened recording loads
    // Asks for a redraw even when the view and the sample count are those of the last drawing, as
    // after a language change.
    bool dirty = true;
    // -1 matches no sample count, so a new window never counts as already drawn.
    qint64 drawnCount = -1;
    TrendView drawnView;
};

Window& window() {
    static Window w;
    return w;
}

// The reference holds only until opened is reset or replaced; callers fetch it anew instead of
// keeping it across events.
const TrendStore& shownStore() {
    const Window& w = window();
    return w.opened ? *w.opened : TheTrendRecorder().store();
}

int intValue(int ctrl) {
    int value = 0;
    GetCtrlVal(window().panel, ctrl, &value);
    return value;
}

// The name is the label the main window shows at that moment, so it follows the language there. A
// channel out of range or without a label gets the numbered text instead.
QString channelName(int channel) {
    std::string label;
    if (channel >= 0 && channel < kTrendChannelCount)
        GetCtrlAttribute(PanelHandle, kLiveBandControls[static_cast<size_t>(channel)],
                         ATTR_LABEL_TEXT, &label);
    if (label.empty()) return QString::fromUtf8(Tr(texts::trend::kChannel)).arg(channel);
    return QString::fromStdString(label);
}

std::vector<int> shownChannels() {
    std::vector<int> channels;
    for (int c = 0; c < kTrendChannelCount; ++c)
        if (intValue(TREND_SHOW_FIRST + c)) channels.push_back(c);
    return channels;
}

// Where sample index x stands in time: between the two samples about it, as far from each as x
// is, and how far apart those two samples stand.
struct SampleTime {
    double ms = 0.0;
    // 0 when the store holds a single sample, as there is no second one to measure to.
    double perSampleMs = 0.0;
};

// One read of two samples (from the file where they are old): x's time and the spacing there.
std::optional<SampleTime> sampleTimeAt(double x) {
    const TrendStore& store = shownStore();
    if (store.count() == 0) return std::nullopt;
    const qint64 last = store.count() - 1;
    // Ticks may lie outside the recording; they get the time of its nearest end.
    const double at = std::clamp(x, 0.0, static_cast<double>(last));
    // Stays one below the last index so that a pair exists: with 10 samples and x = 9, first is 8
    // and the whole spacing is added, which gives sample 9's own time. With one sample, first and
    // last are both 0.
    const qint64 first =
        std::min(static_cast<qint64>(std::floor(at)), std::max<qint64>(last - 1, 0));
    const std::vector<TrendSample> s = store.samples(first, std::min(first + 1, last));
    if (s.empty()) return std::nullopt;
    const auto t0 = static_cast<double>(s.front().timeMs);
    const double spacing = static_cast<double>(s.back().timeMs) - t0;
    // For x = 4.25 with samples 4 and 5 at 1000 and 1200 ms: 1000 + 0.25 * 200 = 1050 ms.
    return SampleTime{t0 + (at - static_cast<double>(first)) * spacing, spacing};
}

// The time of day at a tick: to the second, or to the millisecond where ticks stand less than
// a second apart, so that no two ticks read the same.
QString timeOfSample(double x, double step) {
    const std::optional<SampleTime> at = sampleTimeAt(x);
    if (!at) return {};
    // step counts samples: 5 samples of 100 ms stand 500 ms apart and show milliseconds, 20 of
    // them stand 2000 ms apart and do not.
    const double apart = step * at->perSampleMs;
    const bool close = apart > 0.0 && apart < 1000.0;
    return QDateTime::fromMSecsSinceEpoch(std::llround(at->ms))
        .toString(close ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

// Turns the spans into one channel's lane: a low and a high value per span, and a value range that
// fits them all.
TrendLane laneOf(int channel, const std::vector<TrendSpan>& spans) {
    TrendLane lane;
    lane.name = channelName(channel);
    lane.rgb = kLaneColours[static_cast<size_t>(channel)];
    lane.digital = IsBitChannel(channel);
    const size_t c = static_cast<size_t>(channel);
    double low = 0.0, high = 1.0;
    for (size_t k = 0; k < spans.size(); ++k) {
        const TrendSpan& s = spans[k];
        // A span stands at its middle: samples 10 to 13 are drawn at 11.5.
        lane.x.push_back(s.first == s.last ? double(s.first) : (s.first + s.last) / 2.0);
        lane.low.push_back(s.min[c]);
        lane.high.push_back(s.max[c]);
        // The first span replaces the starting range 0 to 1; otherwise a voltage between 47 and 49
        // would be squeezed into a lane reaching down to 0.
        low = k == 0 ? s.min[c] : std::min(low, s.min[c]);
        high = k == 0 ? s.max[c] : std::max(high, s.max[c]);
    }
    // A bit keeps the full range 0 to 1 even when it never changes, so its height in the lane
    // tells its state.
    if (lane.digital) {
        low = 0.0;
        high = 1.0;
    } else if (high <= low) {
        // A constant value would give a range of height 0; a steady 24 gets 23 to 25 and lies in
        // the middle.
        low -= 1.0;
        high += 1.0;
    }
    lane.min = low;
    lane.max = high;
    return lane;
}

std::vector<TrendMarkLine> marksIn(const TrendStore& store, qint64 first, qint64 last) {
    std::vector<TrendMarkLine> marks;
    // Parallel to markers: entry k is the index of the sample that marker k belongs to.
    const auto& samples = store.markerSamples();
    const auto& markers = store.markers();
    for (size_t k = 0; k < markers.size(); ++k) {
        if (samples[k] < first || samples[k] > last) continue;
        marks.push_back({double(samples[k]), TrendMarkerText(markers[k], channelName)});
    }
    return marks;
}

void showReadout() {
    Window& w = window();
    int c1 = -1, c2 = -1;
    GetTrendCursors(w.panel, TREND_CHART, &c1, &c2);
    const TrendStore& store = shownStore();
    auto at = [&store](int i) -> std::optional<TrendSample> {
        // A negative index stands for a cursor that is not set; the readout then leaves it out.
        if (i < 0 || store.count() == 0) return std::nullopt;
        // A cursor may point past the end once a shorter recording is shown: index 500 in 300
        // samples reads sample 299.
        const qint64 index = std::min<qint64>(i, store.count() - 1);
        const std::vector<TrendSample> s = store.samples(index, index);
        return s.empty() ? std::nullopt : std::optional<TrendSample>(s.front());
    };
    std::vector<TrendReadoutChannel> channels;
    for (int c : shownChannels())
        channels.push_back({c, channelName(c)});
    QString text = TrendReadoutText(at(c1), at(c2), channels);
    if (text.isEmpty()) text = QString::fromUtf8(Tr(texts::trend::kCursorHelp));
    SetCtrlVal(w.panel, TREND_READOUT, text.toUtf8().constData());
}

void showRate() {
    Window& w = window();
    QString text;
    if (w.opened) {
        text = QString::fromUtf8(Tr(texts::trend::kRateOpened));
    } else if (const double hz = ObtainedTrendRateHz(); hz > 0.0) {
        // The test for hz > 0 keeps the division defined. A rate of 4 Hz shows as 250 ms, next to
        // the rate asked for.
        text = QString::fromUtf8(Tr(texts::trend::kRateGot))
                   .arg(QString::fromStdString(NumberText(hz, 1)))
                   .arg(std::lround(1000.0 / hz))
                   .arg(TrendRate());
    } else {
        text = QString::fromUtf8(Tr(texts::trend::kRateNone));
    }
    SetCtrlVal(w.panel, TREND_RATE_GOT, text.toUtf8().constData());
}

void showFile() {
    Window& w = window();
    const QString path = w.opened ? w.openedPath : TheTrendRecorder().path();
    const QString text =
        path.isEmpty()
            ? QString::fromUtf8(Tr(texts::trend::kMemoryOnly))
            : QString::fromUtf8(Tr(texts::trend::kFile)).arg(QDir::toNativeSeparators(path));
    SetCtrlVal(w.panel, TREND_FILE, text.toUtf8().constData());
}

QString limitText(const TrendLimit& limit) {
    const QString name = channelName(limit.channel);
    const QString value = QString::fromStdString(ShortNumberText(limit.threshold, 10));
    switch (limit.kind) {
    case LimitKind::Above:
        // The two-argument form of arg() fills both places in one pass, so a percent sign within
        // the channel's name is not taken for a placeholder.
        return QString::fromUtf8(Tr(texts::trend::kLimitAbove)).arg(name, value);
    case LimitKind::Below:
        return QString::fromUtf8(Tr(texts::trend::kLimitBelow)).arg(name, value);
    case LimitKind::Changes:
        return QString::fromUtf8(Tr(texts::trend::kLimitChanges)).arg(name);
    }
    return name;
}

void showLimits() {
    QStringList parts;
    for (const TrendLimit& limit : TrendLimits())
        parts << limitText(limit);
    const QString text = parts.isEmpty()
                             ? QString::fromUtf8(Tr(texts::trend::kNoLimits))
                             : QString::fromUtf8(Tr(texts::trend::kLimits)).arg(parts.join("; "));
    SetCtrlVal(window().panel, TREND_LIMITS, text.toUtf8().constData());
}

// SetTrendLimits() takes the whole list, so a limit is added by copying the present list,
// extending it and handing it back.
void addLimit(TrendLimit limit) {
    std::vector<TrendLimit> limits = TrendLimits();
    limits.push_back(limit);
    SetTrendLimits(std::move(limits));
    showLimits();
}

TrendLimit limitFromControls() {
    TrendLimit limit;
    limit.channel = std::clamp(intValue(TREND_LIMIT_CHANNEL), 0, kTrendChannelCount - 1);
    // Clamped before the cast, so that kind is one of the three values limitText() handles.
    limit.kind = static_cast<LimitKind>(std::clamp(intValue(TREND_LIMIT_KIND), 0, 2));
    GetCtrlVal(window().panel, TREND_LIMIT_VALUE, &limit.threshold);
    // LIMIT_MARK is added whatever action is chosen: each limit made here places a marker when it
    // is met.
    limit.actions = intValue(TREND_LIMIT_ACTION) | LIMIT_MARK;
    return limit;
}

// Following error above the limit page 3 shows (the drive's own limit).
void addPage3Limit() {
    if (!DriverLinked) {
        MessagePopup(Tr(texts::trend::kTitle), Tr(texts::trend::kNoPage3Limit));
        return;
    }
    TrendLimit limit;
    limit.channel = TREND_FOLLOWING_ERROR;
    limit.kind = LimitKind::Above;
    int value = 0;
    GetCtrlVal(TabPage(3), TAB3_R37, &value);
    limit.threshold = value;
    limit.actions = intValue(TREND_LIMIT_ACTION) | LIMIT_MARK;
    addLimit(limit);
}

void reportFileProblem(const FileWriteResult& result) {
    if (result.ok()) return;
    const std::string text =
        std::string(Tr(texts::trend::kCannotWrite)) + "\n" + FileWriteProblem(result);
    MessagePopup(Tr(texts::trend::kTitle), text.c_str());
}

// Goes back from an opened recording to the live trend and starts a new recording. A file problem
// is reported but does not end the start: the run switch is still set.
void startLive() {
    Window& w = window();
    // From here on shownStore() is the recorder's store, which the chart must see before it is
    // fitted below.
    w.opened.reset();
    w.openedPath.clear();
    reportFileProblem(StartTrend());
    SetCtrlVal(w.panel, TREND_RUN, 1);
    FitTrendChart(w.panel, TREND_CHART);
    w.dirty = true;
}

// Registered as a language follower, so it can be called when no window exists; it then returns
// without touching anything.
void followLanguage() {
    Window& w = window();
    int visible = 0;
    if (w.panel <= 0 || GetPanelAttribute(w.panel, ATTR_VISIBLE, &visible) != 0) return;
    LocalizeInCurrentLanguage(w.panel);
    w.dirty = true;
    RefreshTrendWindow();
    showLimits();
}

// Returns the existing panel or loads a new one; negative when loading fails. Reading an attribute
// serves as the test whether the panel still exists, the visible value itself is not used.
int loadWindow() {
    Window& w = window();
    int visible = 0;
    if (w.panel > 0 && GetPanelAttribute(w.panel, ATTR_VISIBLE, &visible) == 0) return w.panel;
    w = Window();
    const int panel = LoadPanel(0, kLayoutFile, TREND);
    if (panel < 0) return panel;
    w.panel = panel;
    // The callbacks look up shownStore() at each call, so switching between live trend and opened
    // recording needs no new attachment. The count is capped because the chart takes an int.
    AttachTrendChart(
        panel, TREND_CHART,
        {[] { return static_cast<int>(std::min<qint64>(shownStore().count(), INT32_MAX)); },
         timeOfSample, showReadout});
    // Only marks the window; the drawing waits for the next timer tick, so a fast trend does not
    // cost a redraw per sample.
    TrendChanged = [] { window().dirty = true; };
    TrendStoppedByLimit = [](int channel) {
        if (window().panel > 0) SetCtrlVal(window().panel, TREND_RUN, 0);
        const QString text =
            QString::fromUtf8(Tr(texts::trend::kStopped)).arg(channelName(channel));
        SetCtrlVal(window().panel, TREND_RATE_GOT, text.toUtf8().constData());
    };
    TrendChannelName = channelName;
    AddLanguageFollower(followLanguage);
    return panel;
}

void showWindow() {
    Window& w = window();
    LocalizeInCurrentLanguage(w.panel);
    // The switch speaks for the live trend on show. While an opened recording is shown it stands
    // at 0, even if the live trend goes on recording behind it.
    SetCtrlVal(w.panel, TREND_RUN, TrendRecording() && !w.opened ? 1 : 0);
    SetCtrlVal(w.panel, TREND_RATE, TrendRate());
    showLimits();
    DisplayPanel(w.panel);
    // TrendPanelCB() turns the timer off when the window is closed, so each showing has to turn it
    // on again.
    SetCtrlAttribute(w.panel, TREND_TIMER, ATTR_ENABLED, 1);
    w.dirty = true;
    RefreshTrendWindow();
}

QString openProblem(const TrendFileReport& report, const QString& path) {
    const QString file = QDir::toNativeSeparators(path);
    switch (report.problem) {
    case TrendFileProblem::None:
        return {};
    case TrendFileProblem::Open:
        return QString::fromUtf8(Tr(texts::trend::kCannotOpen)).arg(file, report.detail);
    case TrendFileProblem::NotATrendFile:
        return QString::fromUtf8(Tr(texts::trend::kNotATrendFile)).arg(file);
    case TrendFileProblem::NewerVersion:
        return QString::fromUtf8(Tr(texts::trend::kNewerVersion)).arg(file);
    case TrendFileProblem::BadHeader:
        return QString::fromUtf8(Tr(texts::trend::kBadHeader)).arg(file);
    case TrendFileProblem::BadRecord:
        // badRecord counts from 0, the message from 1.
        return QString::fromUtf8(Tr(texts::trend::kBadRecord)).arg(file).arg(report.badRecord + 1);
    }
    return {};
}

// A piece of the opened recording per turn of the event loop, so a day (860,000 records)
// loads while the window stays responsive.
void loadMore() {
    Window& w = window();
    // A turn queued earlier may come after the window was closed or went back to the live trend;
    // it then ends the chain here.
    if (!w.reader || !w.opened) return;
    TrendStore* store = w.opened.get();
    const bool more = w.reader->readSome(
        kRecordsPerTurn, [store](const TrendSample& s) { store->append(s); },
        [store](const TrendMarker& m) { store->addMarker(m); });
    w.dirty = true;
    if (more) {
        // A zero timeout queues the next piece behind the events already waiting, which keeps
        // input and drawing going between pieces.
        QTimer::singleShot(0, [] { loadMore(); });
        return;
    }
    // Copied, since the reader is destroyed on the next line. That comes before the message, so
    // TrendRecordingLoading() is already false while the message stands. Records read before a bad
    // one stay in the store and remain shown.
    const TrendFileReport report = w.reader->report();
    w.reader.reset();
    RefreshTrendWindow();
    if (!report.ok())
        MessagePopup(Tr(texts::trend::kTitle),
                     openProblem(report, w.openedPath).toUtf8().constData());
}

} // namespace

// 0 while no panel is loaded; a window that is merely hidden keeps its handle.
int TrendPanel() {
    return window().panel;
}

void OpenTrendWindow(int, int, void*, int) {
    if (loadWindow() < 0) return;
    // With no recording running and none opened, showing the window starts a new one. An opened
    // recording stays on show.
    if (!TrendRecording() && !window().opened) startLive();
    showWindow();
}

void ToggleTrendFromStartup(int menuBar, int menuItem, void*, int) {
    SetTrendFromStartup(!TrendFromStartup());
    // The check mark is read back from the setting instead of being flipped on its own, so the two
    // cannot drift apart.
    SetMenuBarAttribute(menuBar, menuItem, ATTR_CHECKED, TrendFromStartup() ? 1 : 0);
}

void ShowTrendMenuState() {
    if (MenuBarHandle > 0)
        SetMenuBarAttribute(MenuBarHandle, MENUBAR_TREND_FROM_STARTUP, ATTR_CHECKED,
                            TrendFromStartup() ? 1 : 0);
}

void OpenTrendRecording(int, int, void*, int) {
    char path[1024] = "";
    if (FileSelectPopup("", "*.mvxtrend", "*.mvxtrend", Tr(texts::trend::kOpenTitle),
                        VAL_LOAD_BUTTON, 0, 0, 1, 0, path, sizeof path) == 0)
        return;
    ShowTrendRecording(QString::fromUtf8(path));
}

// Returns true once the header is accepted and loading has begun; a bad record found later is
// reported by loadMore(), not by this result. A live recording is not stopped.
bool ShowTrendRecording(const QString& path) {
    auto reader = std::make_unique<TrendFileReader>(path);
    // Checked before the window is touched, so a file that cannot be used leaves the present
    // display as it was.
    if (!reader->report().ok()) {
        const QString problem = openProblem(reader->report(), path);
        MessagePopup(Tr(texts::trend::kTitle), problem.toUtf8().constData());
        return false;
    }
    if (loadWindow() < 0) return false;
    Window& w = window();
    w.opened = std::make_unique<TrendStore>();
    w.opened->setBackingFile(path);
    w.openedPath = path;
    w.reader = std::move(reader);
    FitTrendChart(w.panel, TREND_CHART);
    showWindow();
    // Reads the first piece at once and queues the others itself; the window is already visible by
    // then.
    loadMore();
    return true;
}

bool TrendRecordingLoading() {
    return window().reader != nullptr;
}

void RefreshTrendWindow() {
    Window& w = window();
    if (w.panel <= 0) return;
    // Stands before the test for changes, so waiting samples get their chance to be written on
    // ticks that draw nothing.
    FlushTrend();
    showRate();
    showFile();
    TrendView view;
    if (GetTrendView(w.panel, TREND_CHART, &view) != 0) return;
    const TrendStore& store = shownStore();
    const bool same = view.from == w.drawnView.from && view.to == w.drawnView.to &&
                      view.following == w.drawnView.following;
    // Without new samples, a moved view or a dirty mark, the tick ends here and spares the
    // envelope and the lanes.
    if (!w.dirty && same && store.count() == w.drawnCount) return;
    // A following view takes the whole recording. A fixed one is widened to whole samples: 10.4 to
    // 20.2 becomes 10 to 21, so that lines run to the edges.
    const qint64 first = view.following ? 0 : static_cast<qint64>(std::floor(view.from));
    const qint64 last =
        view.following ? store.count() - 1 : static_cast<qint64>(std::ceil(view.to));
    const std::vector<TrendSpan> spans = store.envelope(first, last, view.widthPixels);
    std::vector<TrendLane> lanes;
    for (int c : shownChannels())
        lanes.push_back(laneOf(c, spans));
    SetTrendLanes(w.panel, TREND_CHART, lanes);
    // Without spans there is no front() or back() to take the range from, hence the empty list.
    SetTrendMarks(w.panel, TREND_CHART,
                  spans.empty() ? std::vector<TrendMarkLine>{}
                                : marksIn(store, spans.front().first, spans.back().last));
    showReadout();
    showLimits();
    w.dirty = false;
    w.drawnCount = store.count();
    // Read again instead of copying view: the next comparison needs the view as it stands after
    // the new lanes were set.
    GetTrendView(w.panel, TREND_CHART, &w.drawnView);
}

// Discards the panel while its handle is still known, then drops opened recording and load. The
// live recording is not stopped here.
void CloseTrendWindow() {
    Window& w = window();
    if (w.panel > 0) DiscardPanel(w.panel);
    w = Window();
}

// Closing only hides the window: the panel, an opened recording and a running trend are kept, and
// just the periodic refresh stops.
int TrendPanelCB(int panel, int event, void*, int, int) {
    if (event != EVENT_CLOSE) return 0;
    SetCtrlAttribute(panel, TREND_TIMER, ATTR_ENABLED, 0);
    HidePanel(panel);
    return 0;
}

int TrendControlCB(int, int control, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    Window& w = window();
    switch (control) {
    case TREND_RUN:
        if (intValue(TREND_RUN)) {
            startLive();
        } else {
            StopTrend();
        }
        break;
    case TREND_RATE:
        SetTrendRate(intValue(TREND_RATE));
        break;
    case TREND_FIT:
        FitTrendChart(w.panel, TREND_CHART);
        break;
    case TREND_LIMIT_ADD:
        addLimit(limitFromControls());
        break;
    case TREND_LIMIT_PAGE3:
        addPage3Limit();
        break;
    case TREND_LIMIT_CLEAR:
        SetTrendLimits({});
        showLimits();
        break;
    default:
        break;
    }
    // Set for controls without a case too: the choice of channels is not part of the comparison in
    // RefreshTrendWindow(), so a changed choice would otherwise wait for the next sample.
    w.dirty = true;
    RefreshTrendWindow();
    return 0;
}

int TrendTimerCB(int, int, int event, void*, int, int) {
    if (event == EVENT_TIMER_TICK) RefreshTrendWindow();
    return 0;
}
