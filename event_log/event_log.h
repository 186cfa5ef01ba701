// The session's event log: one list of everything that happened, each entry with its local time
// of day and kind. Every entry is appended to <session folder>/events.csv as it comes, so a
// killed tool keeps what it logged. Logging sends nothing to the drive and shows nothing.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

enum class EventKind {
    Status,       // a status bit of the drive changed; the heartbeat stopped or runs again
    Link,         // linked, unlinked, link lost
    Failure,      // a failed transaction (no answer, CRC, wrong slave)
    Exception,    // the drive refused a request (an exception reply)
    Relink,       // the self-healing link linked the drive again
    Parameter,    // a parameter changed: register, old and new value, the backup
    Download,     // a parameter set written to the drive
    FactoryReset, // factory reset and save to drive
    StepTest,     // a current step test
    Recording,    // a two-channel recording
    Marker,       // a marker another window placed (a trend limit)
};
inline constexpr std::size_t kEventKindCount = 11;

struct EventEntry {
    QDateTime time; // local time
    EventKind kind;
    QString text;
};

// The kind's stable name in the file ("status", "link", ...), never translated.
std::string_view EventKindKey(EventKind kind);
// The kind of a key from EventKindKey; nullopt for any other text.
std::optional<EventKind> EventKindFromKey(std::string_view key);

// Adds an entry stamped now and appends it to the file.
void LogEvent(EventKind kind, const QString& text);
void LogEvent(EventKind kind, std::string_view utf8Text);
inline void LogEvent(EventKind kind, const char* utf8Text) {
    LogEvent(kind, std::string_view(utf8Text));
}

// Every entry of the session, oldest first (at most kMaxKeptEvents; the file keeps all).
inline constexpr std::size_t kMaxKeptEvents = 100000;
const std::vector<EventEntry>& SessionEvents();
// The entries of one kind (nullopt: all), oldest first.
std::vector<EventEntry> EventsOfKind(std::optional<EventKind> kind);

// The file the log is written to, once the first entry made it; empty before, or when the
// session folder could not be made or a write failed (the list goes on in memory).
QString EventLogFile();
// The file's name in the session folder.
inline constexpr const char* kEventLogFileName = "events.csv";

// Told after every entry (the window refreshes); an empty function removes it.
void SetEventLogObserver(std::function<void()> observer);

// The backup that protects the changes of the link in force, named in their entries.
void NoteBackupForEvents(const QString& file);
QString BackupForEvents();

// An empty log, no file, no observer (program-state reset).
void ResetEventLog();
