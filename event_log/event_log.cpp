/*
 * Keeps the session's entries, file and observer in one function-local Log that the functions here
 * reach through log(). A new entry goes to the file first, then into the bounded list, and the
 * observer is called last, so it already finds the entry in SessionEvents. The first entry creates
 * the file; after one failure the list goes on alone until ResetEventLog.
 */
#include "event_log/event_log.h"

#include "captures/csv_field.h"
#include "captures/session_folder.h"
#include "platform/files/user_file_writer.h"

#include <QDir>

#include <array>
#include <utility>

namespace {

// Indexed by the numeric value of EventKind, so both must keep the same order: Relink is 4 and
// gives "relink". A missing string would still compile and leave the last key empty.
constexpr std::array<std::string_view, kEventKindCount> kKeys{
    "status",   "link",          "failure",   "exception", "relink", "parameter",
    "download", "factory-reset", "step-test", "recording", "marker",
};

struct Log {
    std::vector<EventEntry> entries;
    UserFileStream file;
    bool fileFailed = false; // no second try: the session folder or the disk refused
    std::function<void()> observer;
    QString backup;
};

Log& log() {
    static Log l;
    return l;
}

QByteArray csvLine(const EventEntry& entry) {
    const std::string time =
        entry.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
    const std::string line = CsvField(time) + ',' + CsvField(EventKindKey(entry.kind)) + ',' +
                             CsvField(entry.text.toStdString()) + "\r\n";
    return QByteArray(line.data(), static_cast<qsizetype>(line.size()));
}

// Starts the file with its header and the entry, or appends the entry.
void writeToFile(const EventEntry& entry) {
    Log& l = log();
    if (l.fileFailed) return;
    if (l.file.isOpen()) {
        l.fileFailed = !l.file.append(csvLine(entry)).ok();
        return;
    }
    const QString folder = SessionFolder();
    if (folder.isEmpty()) {
        l.fileFailed = true;
        return;
    }
    // Header and first entry go out in one call, so a single result decides whether the file is
    // used at all.
    const QByteArray first = QByteArrayLiteral("time,kind,text\r\n") + csvLine(entry);
    l.fileFailed =
        !l.file.start(QDir(folder).filePath(QLatin1String(kEventLogFileName)), first).ok();
}

} // namespace

std::string_view EventKindKey(EventKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    // No key equals "?", so EventKindFromKey turns it into nullopt.
    return index < kKeys.size() ? kKeys[index] : std::string_view("?");
}

std::optional<EventKind> EventKindFromKey(std::string_view key) {
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        if (kKeys[i] == key) return static_cast<EventKind>(i);
    return std::nullopt;
}

void LogEvent(EventKind kind, const QString& text) {
    Log& l = log();
    EventEntry entry{QDateTime::currentDateTime(), kind, text};
    writeToFile(entry);
    // At 100000 entries the oldest is dropped before the new one is added. This shifts the rest,
    // so iterators and element references from SessionEvents do not survive a LogEvent.
    if (l.entries.size() >= kMaxKeptEvents) l.entries.erase(l.entries.begin());
    l.entries.push_back(std::move(entry));
    if (l.observer) l.observer();
}

void LogEvent(EventKind kind, std::string_view utf8Text) {
    LogEvent(kind, QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size())));
}

const std::vector<EventEntry>& SessionEvents() {
    return log().entries;
}

std::vector<EventEntry> EventsOfKind(std::optional<EventKind> kind) {
    if (!kind) return log().entries;
    std::vector<EventEntry> out;
    for (const EventEntry& entry : log().entries)
        if (entry.kind == *kind) out.push_back(entry);
    return out;
}

QString EventLogFile() {
    const Log& l = log();
    return l.file.isOpen() ? l.file.path() : QString();
}

void SetEventLogObserver(std::function<void()> observer) {
    log().observer = std::move(observer);
}

void NoteBackupForEvents(const QString& file) {
    log().backup = file;
}

QString BackupForEvents() {
    return log().backup;
}

void ResetEventLog() {
    Log& l = log();
    l.file.close();
    // The fresh Log also clears fileFailed, so the next entry tries to start a file again.
    l = Log();
}
