// The session's event log without a window: kinds and their keys, the file that grows with
// every entry (readable while the tool runs, so a killed tool keeps it), the filter, the CSV rows
// and a file that cannot be written.
#include "captures/session_folder.h"
#include "event_log/event_csv.h"
#include "event_log/event_log.h"
#include "platform/files/user_file_writer.h"
#include "support/case_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Sends entries through LogEvent and compares the list in memory with the file reread from disk,
// then checks the CSV rows EventCsv builds from plain arguments. The log and the session folder
// are shared by the whole process, so the fixture resets them before and after each test. TearDown
// lifts a write fault first, because a test that ends early on an ASSERT can leave one set.
// fileLines() opens the file anew by its path at each call and drops the empty piece that
// splitting leaves behind the last CRLF.
class EventLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEventLog();
        ResetSessionFolder();
    }
    void TearDown() override {
        SetUserFileFault(FileWriteStep::Done);
        ResetEventLog();
        ResetSessionFolder();
    }

    // The file as another program reads it now, the log still open.
    static QStringList fileLines() {
        QFile file(EventLogFile());
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
        return lines;
    }
};

TEST_F(EventLogTest, EveryKindHasAKeyOfItsOwnThatReadsBack) {
    std::set<std::string> keys;
    // The cast from the index reaches each kind as long as the enum runs from 0 to kEventKindCount
    // - 1 without a gap.
    for (size_t i = 0; i < kEventKindCount; ++i) {
        const auto kind = static_cast<EventKind>(i);
        const std::string key(EventKindKey(kind));
        // insert() gives false in second for a key already in the set, so two kinds sharing a key
        // fail here.
        EXPECT_TRUE(keys.insert(key).second) << key;
        EXPECT_EQ(EventKindFromKey(key), kind) << key;
    }
    EXPECT_EQ(EventKindKey(EventKind::Marker), "marker");
    EXPECT_EQ(EventKindFromKey("Status"), std::nullopt) << "keys are exact";
    EXPECT_EQ(EventKindFromKey(""), std::nullopt);
}

TEST_F(EventLogTest, TheFileInTheSessionFolderGrowsWithEveryEntry) {
    EXPECT_TRUE(EventLogFile().isEmpty()) << "no file before the first entry";
    LogEvent(EventKind::Link, "Linked: COM1");
    const QString file = EventLogFile();
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(SessionFolder()).absoluteFilePath());
    EXPECT_EQ(QFileInfo(file).fileName(), QString::fromLatin1(kEventLogFileName));
    QStringList lines = fileLines();
    // The heading and one entry. This is an ASSERT because the next lines index into the list.
    ASSERT_EQ(lines.size(), 2) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("time,kind,text"));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(",link,Linked: COM1"))) << lines[1].toStdString();

    // A text with the CSV's own characters stays one field.
    LogEvent(EventKind::Parameter, QStringLiteral("R12: 1 → 2, \"quoted\""));
    lines = fileLines();
    ASSERT_EQ(lines.size(), 3);
    // The comma and the quotes turn the field into a quoted one, and each quote inside it is
    // doubled. The arrow shows that the file is UTF-8, as fileLines() decodes it that way.
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(",parameter,\"R12: 1 → 2, \"\"quoted\"\"\"")))
        << lines[2].toStdString();
    // The pattern takes 10 + 1 + 12 = 23 characters, so left(23) is the time stamp without the
    // comma behind it. The file has to keep the milliseconds, or the comparison with the entry in
    // memory fails.
    const QDateTime stamped =
        QDateTime::fromString(lines[2].left(23), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    EXPECT_TRUE(stamped.isValid()) << lines[2].toStdString();
    EXPECT_EQ(stamped, SessionEvents().back().time);
    EXPECT_EQ(SessionEvents().size(), 2u);
}

// Lifting the fault does not bring the file back: after one failed open the second entry goes to
// the list and EventLogFile() stays empty.
TEST_F(EventLogTest, AFileThatCannotBeMadeLeavesTheListGoingOn) {
    SetUserFileFault(FileWriteStep::Open, QStringLiteral("Read-only file system"));
    LogEvent(EventKind::Failure, "no answer");
    SetUserFileFault(FileWriteStep::Done);
    LogEvent(EventKind::Failure, "no answer again");
    EXPECT_TRUE(EventLogFile().isEmpty());
    ASSERT_EQ(SessionEvents().size(), 2u);
    EXPECT_EQ(SessionEvents()[1].text, QStringLiteral("no answer again"));
}

TEST_F(EventLogTest, AFullDiskStopsTheFileButNotTheList) {
    LogEvent(EventKind::Status, "Ready: on");
    ASSERT_FALSE(EventLogFile().isEmpty());
    // Taken before the fault, so that the check at the end does not depend on what EventLogFile()
    // returns after a failed write.
    const QString path = EventLogFile();
    SetUserFileFault(FileWriteStep::Write, QStringLiteral("No space left on device"));
    LogEvent(EventKind::Status, "Ready: off");
    SetUserFileFault(FileWriteStep::Done);
    LogEvent(EventKind::Status, "Ready: on");
    EXPECT_EQ(SessionEvents().size(), 3u);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("time,kind,text\r\n")) << "what was written stays";
}

TEST_F(EventLogTest, TheFilterKeepsOneKindInItsOrderAndTheObserverHearsEachEntry) {
    int heard = 0;
    // The observer holds a reference to a local variable, so it must be gone before this test
    // returns; the reset further down sees to that.
    SetEventLogObserver([&heard] { ++heard; });
    LogEvent(EventKind::StepTest, "one");
    LogEvent(EventKind::Recording, "two");
    LogEvent(EventKind::StepTest, "three");
    EXPECT_EQ(heard, 3);
    const std::vector<EventEntry> steps = EventsOfKind(EventKind::StepTest);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].text, QStringLiteral("one"));
    EXPECT_EQ(steps[1].text, QStringLiteral("three"));
    // Without a kind there is no filter, and all three entries come back.
    EXPECT_EQ(EventsOfKind(std::nullopt).size(), 3u);
    EXPECT_TRUE(EventsOfKind(EventKind::Marker).empty());
    ResetEventLog();
    LogEvent(EventKind::Marker, "after the reset");
    EXPECT_EQ(heard, 3) << "the reset removes the observer";
}

// The text is UTF-8, and the field is the exact spelling expected in the last column, with its
// quotes where it needs them.
struct CsvCase {
    const char* what;
    const char* text;
    const char* field; // as the row carries it
};

class EventCsvRows : public ::testing::TestWithParam<CsvCase> {};

TEST_P(EventCsvRows, EachTextIsOneField) {
    const CsvCase& c = GetParam();
    // The small numbers show the padding: 5 minutes, 7 seconds and 42 milliseconds have to come
    // out as 05:07.042.
    const EventEntry entry{QDateTime(QDate(2026, 12, 16), QTime(23, 5, 7, 42)), EventKind::Link,
                           QString::fromUtf8(c.text)};
    // The headings are quoted by the same rule as the texts, which is why one of them has a comma.
    // The kind's name comes from the callback, so the row carries the caller's word and not the
    // key.
    const std::string csv = EventCsv({entry}, {"Zeit", "Art, Typ", "Ereignis"},
                                     [](EventKind) { return std::string("Verbindung"); });
    EXPECT_EQ(csv,
              std::string("Zeit,\"Art, Typ\",Ereignis\r\n2026-12-16 23:05:07.042,Verbindung,") +
                  c.field + "\r\n");
}

// A line feed inside a text stays a bare one between the quotes, while the row itself ends in
// CRLF. Letters outside ASCII call for no quotes.
INSTANTIATE_TEST_SUITE_P(Texts, EventCsvRows,
                         ::testing::Values(CsvCase{"plain", "Linked", "Linked"},
                                           CsvCase{"comma", "R1: 1, R2: 2", "\"R1: 1, R2: 2\""},
                                           CsvCase{"quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
                                           CsvCase{"line feed", "a\nb", "\"a\nb\""},
                                           CsvCase{"umlaut", "läuft wieder", "läuft wieder"}),
                         NameFromWhat());

} // namespace
