/*
 * Runs the traffic monitor window on a single Monitor object that holds the panel handle, the
 * filtered view and the statistics since opening or clearing. Timer ticks and user actions lead to
 * RefreshTrafficMonitor, which brings the view up to the frame log's ring, counts new frames and
 * redraws the histogram and suggested time-out. The table fetches its rows through callbacks into
 * the same object. Closing the window only hides it and stops its timer; CloseTrafficMonitor
 * discards it and resets the state.
 */
#include "link_diagnostics/traffic_monitor.h"

#include "link_diagnostics/frame_log.h"
#include "link_diagnostics/frame_text.h"
#include "link_diagnostics/monitor_view.h"
#include "localization/capture_texts.h"
#include "localization/file_write_text.h"
#include "localization/language_selection.h"
#include "localization/message_texts.h"
#include "localization/number_text.h"
#include "platform/link_diagnostics_ui/frame_table.h"
#include "platform/ui/graph_tools.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/diagnose_ids.h"

#include <cmath>

namespace {

constexpr size_t kHistogramBins = 40;
// Light blue: reads well on the graph's dark plot area.
constexpr int kHistogramColor = 0x6EC6FF;
// Column widths in digits: time of day, since the link, direction, round trip, port, baud
// rate, a status poll's answer in hex, a meaning; the operation takes what is left.
const std::vector<int> kColumnWidths{15, 12, 10, 9, 8, 7, 44, 40};

struct Monitor {
    int panel = 0;
    MonitorView view;
    // The answers since the window was opened or cleared: the histogram and the suggested
    // time-out (the status bar keeps counting the whole link).
    LinkStatistics shown;
    uint64_t nextSequence = 0; // the first frame not yet counted in `shown`
};

Monitor& monitor() {
    static Monitor m;
    return m;
}

int intValue(int ctrl) {
    int value = 0;
    GetCtrlVal(monitor().panel, ctrl, &value);
    return value;
}

FrameTableRow rowAt(size_t row) {
    const FrameRecord* record = monitor().view.at(TheFrameLog().ring(), row);
    // While paused, the view stands still as the ring moves on, so a listed frame can be gone by
    // the time its row is drawn; such a row shows a single dash.
    if (!record) return {{"–"}, false};
    const bool fault = record->direction == FrameDirection::Received &&
                       IsFault(ClassifyAnswer(record->request, record->bytes, record->portError));
    return {FrameCells(*record), fault};
}

// A bin width that puts nearly every answer on the graph: 1, 2, 5, 10, ... ms.
double binWidthMs(const LinkStatistics& stats) {
    // A quarter is added above the 99.9th percentile. At 12 ms the top is 15, and 40 bins of 0.5
    // ms reach 20, so 0.5 is chosen. Without samples the top is 50, which gives 2 ms bins.
    const double top = stats.percentileMs(99.9).value_or(40.0) * 1.25;
    for (double width : {0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0})
        if (width * kHistogramBins >= top) return width;
    // Reached when the top lies above 8000 ms, the reach of 40 bins of 200 ms.
    return 500.0;
}

// Counts the answers that came since the last refresh.
void countNewAnswers() {
    Monitor& m = monitor();
    const FrameRing& ring = TheFrameLog().ring();
    for (size_t i = 0; i < ring.size(); ++i) {
        const FrameRecord& record = ring.at(i);
        // The ring still holds frames counted by earlier refreshes; without this check they would
        // be counted again on each tick.
        if (record.sequence < m.nextSequence) continue;
        if (record.direction == FrameDirection::Sent) {
            m.shown.addRequest();
        } else {
            m.shown.addAnswer(ClassifyAnswer(record.request, record.bytes, record.portError),
                              record.roundTripUs);
        }
    }
    m.nextSequence = ring.pushed();
}

void showHistogram() {
    const Monitor& m = monitor();
    const LinkStatistics& stats = m.shown;
    const double width = binWidthMs(stats);
    const std::vector<int> counts = stats.histogram(width, kHistogramBins);
    const std::vector<int32_t> y(counts.begin(), counts.end());
    // The old plot goes first, or each refresh would lay another one over it.
    DeleteGraphPlot(m.panel, DIAG_HISTOGRAM, -1, 1);
    PlotY(m.panel, DIAG_HISTOGRAM, y.data(), static_cast<int>(y.size()), kHistogramColor);
    // Scales the bin index to milliseconds: with 2 ms bins, bin 10 stands at 20 ms.
    SetCtrlAttribute(m.panel, DIAG_HISTOGRAM, ATTR_XAXIS_GAIN, width);
}

void showSuggestedTimeout() {
    const LinkStatistics& stats = monitor().shown;
    const auto suggested = stats.suggestedTimeoutMs();
    std::string text = Tr(texts::diag::kNoSuggestion);
    if (suggested) {
        const std::string p999 = NumberText(stats.percentileMs(99.9).value_or(0.0), 1);
        text = FillText(Tr(texts::diag::kSuggestedTimeout),
                        {std::to_string(*suggested), p999, std::to_string(stats.samples())});
    }
    SetCtrlVal(monitor().panel, DIAG_TIMEOUT, text.c_str());
}

int loadWindow() {
    Monitor& m = monitor();
    int visible = 0;
    // Reading an attribute tests whether the stored handle still belongs to a live panel; a
    // nonzero result means it has to be loaded again.
    if (m.panel > 0 && GetPanelAttribute(m.panel, ATTR_VISIBLE, &visible) == 0) return m.panel;
    // With nextSequence back at 0, the next refresh counts all frames the ring still holds,
    // including those logged before the window opened.
    m = Monitor(); // never loaded, or discarded with every window
    const int panel = LoadPanel(0, kLayoutFile, DIAG);
    if (panel < 0) return panel;
    m.panel = panel;
    // One scale only: the counts on the left.
    SetCtrlAttribute(panel, DIAG_HISTOGRAM, ATTR_ACTIVE_YAXIS, VAL_RIGHT_YAXIS);
    SetCtrlAttribute(panel, DIAG_HISTOGRAM, ATTR_YLABEL_VISIBLE, 0);
    SetCtrlAttribute(panel, DIAG_HISTOGRAM, ATTR_ACTIVE_YAXIS, VAL_LEFT_YAXIS);
    // The callbacks capture nothing and look up monitor() on each call, so they stay valid when
    // the Monitor object is reset.
    AttachFrameTable(panel, DIAG_FRAMES,
                     {[] { return monitor().view.size(); }, [](size_t row) { return rowAt(row); }});
    m.view.setFilter(TheFrameLog().ring(), FrameFilter::All);
    // Only the fit button: its text in the language in force.
    SetGraphTools(panel, DIAG_HISTOGRAM,
                  {[](int action) -> std::string {
                       if (action == GRAPH_FIT) return Tr(capture_texts::kFit);
                       return {};
                   },
                   {},
                   {}});
    AddLanguageFollower(FollowLanguageInTrafficMonitor);
    return panel;
}

// The texts the code sets: headers, the table's words, the suggested time-out.
void showTexts() {
    const int panel = monitor().panel;
    SetFrameTableHeaders(panel, DIAG_FRAMES, FrameColumnHeaders(), kColumnWidths);
    RefreshTrafficMonitor();
}

void clearFrames() {
    TheFrameLog().clearFrames();
    Monitor& m = monitor();
    // Must follow the clearing of the log, since the view drops its rows by comparing them with
    // the ring.
    m.view.update(TheFrameLog().ring());
    m.shown = LinkStatistics();
    // Frames pushed up to now count as seen, so the fresh statistics begin with the next one.
    m.nextSequence = TheFrameLog().ring().pushed();
    RefreshFrameTable(m.panel, DIAG_FRAMES);
    showHistogram();
    showSuggestedTimeout();
}

void exportFrames() {
    char path[1024] = "";
    if (FileSelectPopup("", "*.csv", "*.csv", Tr(texts::diag::kExportTitle), VAL_SAVE_BUTTON, 0, 1,
                        1, 1, path, sizeof path) == 0)
        return;
    if (const FileWriteResult written = ExportTrafficCsv(path); !written.ok()) {
        const std::string text =
            std::string(Tr(texts::diag::kCannotWrite)) + "\n" + FileWriteProblem(written);
        MessagePopup(Tr(texts::diag::kFileErrorTitle), text.c_str());
    }
}

} // namespace

int TrafficMonitorPanel() {
    return monitor().panel;
}

void OpenTrafficMonitor(int, int, void*, int) {
    const int panel = loadWindow();
    if (panel < 0) return;
    // The texts are set before the panel is displayed, so it doesn't appear in another language
    // first.
    LocalizeInCurrentLanguage(panel);
    showTexts();
    DisplayPanel(panel);
    SetCtrlAttribute(panel, DIAG_TIMER, ATTR_ENABLED, 1);
}

void RefreshTrafficMonitor() {
    Monitor& m = monitor();
    if (m.panel <= 0) return;
    // Pause freezes only the table. Counting goes on below, because frames the ring drops during a
    // long pause would otherwise be missing from the statistics.
    if (intValue(DIAG_PAUSE) == 0) {
        m.view.update(TheFrameLog().ring());
        RefreshFrameTable(m.panel, DIAG_FRAMES);
    }
    countNewAnswers();
    showHistogram();
    showSuggestedTimeout();
}

FileWriteResult ExportTrafficCsv(const char* path) {
    const MonitorView& view = monitor().view;
    std::string text = FrameCsvHeader();
    for (size_t row = 0; row < view.size(); ++row) {
        // Rows whose frame has left the ring are left out, so an export during a pause can have
        // fewer lines than the table has rows.
        if (const FrameRecord* record = view.at(TheFrameLog().ring(), row))
            text += FrameCsvLine(*record);
    }
    return WriteUserFile(QString::fromUtf8(path),
                         QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

void FollowLanguageInTrafficMonitor() {
    const int panel = monitor().panel;
    int visible = 0;
    if (panel <= 0 || GetPanelAttribute(panel, ATTR_VISIBLE, &visible) != 0) return; // discarded
    LocalizeInCurrentLanguage(panel); // the histogram's tool row follows its label
    showTexts();
    // Needed while paused: the refresh inside showTexts() then skips the table, and its cells
    // would keep the former language.
    RefreshFrameTable(panel, DIAG_FRAMES);
}

void CloseTrafficMonitor() {
    Monitor& m = monitor();
    if (m.panel > 0) DiscardPanel(m.panel);
    // The handle returns to 0, which makes a later RefreshTrafficMonitor return at once.
    m = Monitor();
}

int MonitorPanelCB(int panel, int event, void*, int, int) {
    if (event != EVENT_CLOSE) return 0;
    // No refresh runs while the window is hidden; the first one after reopening catches up as far
    // as the ring reaches.
    SetCtrlAttribute(panel, DIAG_TIMER, ATTR_ENABLED, 0);
    HidePanel(panel);
    return 0;
}

int MonitorControlCB(int, int control, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    switch (control) {
    case DIAG_CLEAR:
        clearFrames();
        break;
    case DIAG_EXPORT:
        exportFrames();
        break;
    case DIAG_FILTER:
        // The control's value is cast directly, so its items must carry the FrameFilter values 0,
        // 1 and 2. Rebuilding the view also takes in the newest frames, even during a pause.
        monitor().view.setFilter(TheFrameLog().ring(),
                                 static_cast<FrameFilter>(intValue(DIAG_FILTER)));
        RefreshFrameTable(monitor().panel, DIAG_FRAMES);
        break;
    case DIAG_PAUSE:
        // Releasing the pause brings the table up to date at once instead of at the next tick.
        RefreshTrafficMonitor();
        break;
    default:
        break;
    }
    return 0;
}

int MonitorTimerCB(int, int, int event, void*, int, int) {
    if (event == EVENT_TIMER_TICK) RefreshTrafficMonitor();
    return 0;
}
