/*
 * Keeps one window over the session's event log, with a filter by kind and a CSV export. The
 * window's state is a single static record that the table callbacks, the log observer and the
 * control callbacks share. Loading the window attaches the table, fills the record and registers
 * the observer, which then adds new entries one at a time, while a change of filter rebuilds the
 * whole list. Closing the window by its frame only hides it, so entries keep arriving and the
 * filter stays until CloseEventLog discards everything.
 */
#include "app/event_log_window.h"

#include "event_log/event_csv.h"
#include "localization/file_write_text.h"
#include "localization/language_selection.h"
#include "localization/message_texts.h"
#include "platform/link_diagnostics_ui/frame_table.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/event_log_ids.h"

#include <array>
#include <iterator>

namespace {

// Column widths in digits: time of day, kind; the text takes what is left.
const std::vector<int> kColumnWidths{26, 16};

// A panel of 0 means that no window is loaded, and an empty filter lets all kinds through. The
// shown list is a copy, so it has to be kept in step with the log by follow and applyFilter.
struct Window {
    int panel = 0;
    std::optional<EventKind> filter;
    std::vector<EventEntry> shown; // the entries the filter lets through, oldest first
};

Window& window() {
    static Window w;
    return w;
}

QString tr(const MessageText& text) {
    return QString::fromUtf8(Tr(text));
}

QString timeOf(const EventEntry& entry) {
    return entry.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// Called by the table for one row at a time. A row past the end gives a placeholder, which covers
// a table that asks with an outdated row count. The flag marks failures and exceptions.
FrameTableRow rowAt(size_t row) {
    const std::vector<EventEntry>& shown = window().shown;
    if (row >= shown.size()) return {{"–"}, false};
    const EventEntry& e = shown[row];
    const bool fault = e.kind == EventKind::Failure || e.kind == EventKind::Exception;
    return {{timeOf(e).toStdString(), EventKindName(e.kind).toStdString(), e.text.toStdString()},
            fault};
}

std::vector<std::string> headers() {
    return {Tr(texts::events::kColumnTime), Tr(texts::events::kColumnKind),
            Tr(texts::events::kColumnText)};
}

// A new entry: shown at once when the filter lets it through.
void follow() {
    Window& w = window();
    if (w.panel <= 0) return;
    // Takes the last entry of the log, so the observer must be called after the entry was appended
    // and once for each entry; an empty log has no last entry to read.
    const EventEntry& newest = SessionEvents().back();
    if (w.filter && newest.kind != *w.filter) return;
    w.shown.push_back(newest);
    RefreshFrameTable(w.panel, EVENTS_LIST);
}

void applyFilter() {
    Window& w = window();
    int value = 0;
    GetCtrlVal(w.panel, EVENTS_FILTER, &value);
    // The filter's value 0 stands for all kinds and value n for the kind numbered n - 1: value 1
    // selects kind 0. Values beyond the number of kinds also show everything.
    w.filter = value > 0 && value <= static_cast<int>(kEventKindCount)
                   ? std::optional(static_cast<EventKind>(value - 1))
                   : std::nullopt;
    w.shown = EventsOfKind(w.filter);
    RefreshFrameTable(w.panel, EVENTS_LIST);
}

void exportShown() {
    char path[1024] = "";
    if (FileSelectPopup("", "*.csv", "*.csv", Tr(texts::events::kExportTitle), VAL_SAVE_BUTTON, 0,
                        1, 1, 1, path, sizeof path) == 0)
        return;
    if (const FileWriteResult written = ExportEventLogCsv(QString::fromUtf8(path)); !written.ok()) {
        const std::string text =
            std::string(Tr(texts::events::kCannotWrite)) + "\n" + FileWriteProblem(written);
        MessagePopup(Tr(texts::events::kFileErrorTitle), text.c_str());
    }
}

int loadWindow() {
    Window& w = window();
    int visible = 0;
    // A panel number alone does not prove that the window still exists, so an attribute is read as
    // a test; only if that succeeds is the window reused.
    if (w.panel > 0 && GetPanelAttribute(w.panel, ATTR_VISIBLE, &visible) == 0) return w.panel;
    w = Window(); // never loaded, or discarded with every window
    const int panel = LoadPanel(0, kLayoutFile, EVENTS);
    if (panel < 0) return panel;
    // The panel is stored only after loading succeeded, so a failed load leaves 0 and the next
    // opening tries again.
    w.panel = panel;
    AttachFrameTable(panel, EVENTS_LIST,
                     {[] { return window().shown.size(); }, [](size_t row) { return rowAt(row); }});
    w.shown = EventsOfKind(std::nullopt);
    SetEventLogObserver(follow);
    AddLanguageFollower(FollowLanguageInEventLog);
    return panel;
}

} // namespace

QString EventKindName(EventKind kind) {
    // As an unsigned index a negative kind becomes a huge number, so the one comparison catches
    // values on both sides of the range.
    const auto index = static_cast<size_t>(kind);
    if (index >= std::size(texts::events::kKindNames)) return QStringLiteral("?");
    return tr(texts::events::kKindNames[index]);
}

std::vector<std::string> EventLogReportLines() {
    std::vector<std::string> lines;
    for (const EventEntry& e : SessionEvents())
        lines.push_back(
            QStringLiteral("%1  %2  %3")
                .arg(e.time.toString(QStringLiteral("HH:mm:ss")), EventKindName(e.kind), e.text)
                .toStdString());
    return lines;
}

void OpenEventLog(int, int, void*, int) {
    const int panel = loadWindow();
    if (panel < 0) return;
    // Loading sets no column headers; this call does, and it also fills in the texts, so it has to
    // come before the window is displayed.
    FollowLanguageInEventLog();
    DisplayPanel(panel);
}

int EventLogPanel() {
    return window().panel;
}

std::optional<EventKind> EventLogFilter() {
    return window().filter;
}

FileWriteResult ExportEventLogCsv(const QString& path) {
    // Reads the log anew instead of using the shown list, so the export also works when the window
    // was never opened; with no filter set it then writes all kinds.
    const std::vector<EventEntry> entries = EventsOfKind(window().filter);
    const std::vector<std::string> h = headers();
    const std::string text = EventCsv(entries, {h[0], h[1], h[2]}, [](EventKind kind) {
        return EventKindName(kind).toStdString();
    });
    return WriteUserFile(path, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

void FollowLanguageInEventLog() {
    const int panel = window().panel;
    int visible = 0;
    // Makes the call do nothing after the window is gone, since the language follower registered
    // at loading is not removed by CloseEventLog.
    if (panel <= 0 || GetPanelAttribute(panel, ATTR_VISIBLE, &visible) != 0) return; // discarded
    LocalizeInCurrentLanguage(panel);
    SetFrameTableHeaders(panel, EVENTS_LIST, headers(), kColumnWidths);
    RefreshFrameTable(panel, EVENTS_LIST);
}

void CloseEventLog() {
    Window& w = window();
    if (w.panel > 0) DiscardPanel(w.panel);
    w = Window();
    SetEventLogObserver({});
}

int EventLogPanelCB(int panel, int event, void*, int, int) {
    if (event == EVENT_CLOSE) HidePanel(panel);
    return 0;
}

int EventLogControlCB(int, int control, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    if (control == EVENTS_FILTER) applyFilter();
    if (control == EVENTS_EXPORT) exportShown();
    return 0;
}
