// The event log against the simulated drive: an entry for each kind of event, made by the real
// window paths; the window's filter, its following of new entries and its CSV export; the
// report's section; and the service bundle, listed back with libzip.
#include "app/event_log_window.h"
#include "app/port_selector.h"
#include "app/program_state.h"
#include "app/service_bundle.h"
#include "app/vortana_morvex.h"
#include "captures/session_folder.h"
#include "commissioning/commissioning_report.h"
#include "commissioning/data_acquisition.h"
#include "commissioning/status_poll.h"
#include "commissioning/step_test.h"
#include "event_log/event_log.h"
#include "link/connection.h"
#include "link_diagnostics/link_diagnostics.h"
#include "params/drive_commands.h"
#include "params/parameter_editing.h"
#include "params/parameter_files.h"
#include "platform/link_diagnostics_ui/frame_table.h"
#include "platform/ui/ui_runtime.h"
#include "safety/backup_guard.h"
#include "safety/safety_menu.h"
#include "state/control_ids.h"
#include "state/event_log_ids.h"
#include "state/link_flags.h"
#include "state/window_handles.h"
#include "support/case_names.h"
#include "support/drive_options.h"
#include "support/listed_ports.h"
#include "support/monitor_fixture.h"
#include "support/simulated_time.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

// Fixture for all tests here. The using declarations make the inherited helpers public, because
// the KindCase lambdas call them from outside the class. Tests usually call link(), act, and then
// look at newEntries(), which leaves out what the linking itself logged.
class EventLogTest : public MonitorTest {
public:
    using MainWindowTest::connectDrive;
    using MainWindowTest::disconnectDrive;
    using MainWindowTest::drive;
    using PopupRecorder::fileAnswers;

    // The base fixture is set up before parameter safety starts. A failed assertion here keeps the
    // test body from running, so no test works without its temporary folder.
    void SetUp() override {
        MonitorTest::SetUp();
        StartParameterSafety();
        ASSERT_TRUE(m_dir.isValid());
    }
    // Undoes what single tests switch on: the report hook is a global that would otherwise stay
    // set for the next test, and the link diagnostics may still be writing a trace into the
    // temporary folder. Both go before the base fixture is torn down.
    void TearDown() override {
        SessionEventLines = nullptr;
        StopLinkDiagnostics();
        MonitorTest::TearDown();
    }

    // Links the drive quietly and forgets the entries so far.
    void link() {
        // The order matters: the mark is taken after the link has been noted, so its entries stay
        // outside newEntries(), and the popups are cleared last, so tests can count theirs from
        // zero.
        linkDriveQuietly();
        NoteNewLink(); // as the connect switch's hook does
        m_mark = SessionEvents().size();
        popups.clear();
    }
    // The entries since the last mark.
    std::vector<EventEntry> newEntries() const {
        // The mark is an index into the log, cut to the log's size. If the log was started anew
        // and holds 2 entries while the mark is 5, the range is empty instead of beginning past
        // the end. The result is a copy, so it stays valid when more entries are logged.
        const std::vector<EventEntry>& all = SessionEvents();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(m_mark, all.size())), all.end()};
    }
    // For cases that need preparation of their own after link(): called between the preparation
    // and the action, it keeps the entries of the former from being taken for the latter.
    void mark() { m_mark = SessionEvents().size(); }

    // Adds delta to the value shown, so with a delta other than 0 the commit is a real change. The
    // callback is called directly with the commit event. It is expected to return 0 even when the
    // drive does not answer, as the cases with a silenced drive use this helper too.
    void editR12(int delta) {
        const int shown = field(2, TAB2_R12);
        SetCtrlVal(page(2), TAB2_R12, shown + delta);
        EXPECT_EQ(ParaSet_CB2(page(2), TAB2_R12, EVENT_COMMIT, nullptr, 0, 0), 0);
    }
    // Runs one timer tick of the main window at once, so a test decides exactly when the status
    // poll reads the drive.
    void tick() { TIMERCB(PanelHandle, PANEL_TIMER, EVENT_TIMER_TICK, nullptr, 0, 0); }
    // Only builds a name inside the temporary folder; nothing is created. Tests rely on that for
    // ports and folders that must be missing.
    std::string path(const char* name) const { return m_dir.filePath(name).toStdString(); }
    void stepTest() {
        EXPECT_EQ(iStepTest_CB(page(3), TAB3_STEP_TEST_START, EVENT_COMMIT, nullptr, 0, 0), 0);
    }

private:
    // Deletes the folder with its contents when the fixture is destroyed, which is after
    // TearDown().
    QTemporaryDir m_dir;
    size_t m_mark = 0;
    SimulatedTime m_simulatedTime;
};

// One row of the table below: an action and the entry it must leave. Kind and text have to match
// on the same entry.
struct KindCase {
    const char* what;
    std::function<void(EventLogTest&)> act; // after the drive is linked
    EventKind kind;
    const char* text; // a pattern for the whole text (German, the language at start)
};

// GoogleTest finds this through the type's namespace and prints the case name in its messages
// instead of a dump of the struct's bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.what;
}

// Joins the fixture with GoogleTest's parameter interface, so each case gets a freshly set up
// fixture of its own.
class EventKinds : public EventLogTest, public ::testing::WithParamInterface<KindCase> {};

// Runs the action on a linked drive and searches all entries made since the mark. The wanted entry
// need not be the only one or the last, as an action may log others around it.
TEST_P(EventKinds, TheActionLeavesItsEntry) {
    const KindCase& c = GetParam();
    link();
    c.act(*this);
    // Collected only for the failure message, which then shows what was logged instead.
    std::vector<std::string> seen;
    bool found = false;
    // Anchored at both ends: an entry with extra words before or after the expected text does not
    // match.
    const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QString::fromUtf8(c.text)));
    for (const EventEntry& e : newEntries()) {
        seen.push_back(std::string(EventKindKey(e.kind)) + ": " + e.text.toStdString());
        found = found || (e.kind == c.kind && pattern.match(e.text).hasMatch());
    }
    EXPECT_TRUE(found) << "wanted " << EventKindKey(c.kind) << ": " << c.text << "\nseen:\n"
                       << testing::PrintToString(seen);
    // Stops here when nothing was logged, because back() on an empty vector further down would be
    // undefined.
    ASSERT_FALSE(newEntries().empty());
    // The file beside the trend has it too.
    QFile file(EventLogFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << EventLogFile().toStdString();
    // The file ends its lines with CR LF. Without trimmed() the split would leave an empty piece
    // after the last line end, and last() would return that instead of the newest row.
    const QString last =
        QString::fromUtf8(file.readAll()).trimmed().split(QStringLiteral("\r\n")).last();
    // The row is compared with the newest entry, which may be another than the one matched above.
    // The commas on both sides make the key match as a whole CSV field, not as part of a longer
    // word.
    EXPECT_TRUE(last.contains(QLatin1Char(',') +
                              QLatin1String(EventKindKey(newEntries().back().kind)) +
                              QLatin1Char(',')))
        << last.toStdString();
}

// The actions run inside the test body, after link(). An ASSERT that fails in a lambda leaves only
// that lambda, so the checks in the test body still run and report what was logged.
INSTANTIATE_TEST_SUITE_P(
    OnTheSimulatedDrive, EventKinds,
    ::testing::Values(
        KindCase{"link",
                 [](EventLogTest& t) {
                     // The drive is already linked at this point, so it is unlinked first. The
                     // mark then hides the entry for that, and only the new connection can match.
                     t.disconnectDrive();
                     t.mark();
                     ASSERT_EQ(t.connectDrive(), 0);
                 },
                 EventKind::Link,
                 R"(Verbunden: COM\d+ /\S+, \d+ Bit/s, Gerätecode 2049, Version \d+\.\d)"},
        KindCase{"a port that cannot be opened",
                 [](EventLogTest& t) {
                     // The path lies in the temporary folder and is not created, so opening it
                     // must fail. It has to be listed before the selector is filled, or its number
                     // could not be chosen there. Afterwards it is taken off the list again, so
                     // later tests do not find it.
                     t.disconnectDrive();
                     const std::string missing = t.path("no-such-tty");
                     const int port = ListPort(missing);
                     ASSERT_GT(port, 0);
                     FillPortSelector();
                     SetCtrlVal(PanelHandle, PANEL_COMPORT, port);
                     SetCtrlVal(PanelHandle, PANEL_CONNECT, 1);
                     EXPECT_EQ(connect_CB(PanelHandle, PANEL_CONNECT, EVENT_COMMIT, nullptr, 0, 0),
                               -1);
                     UnlistPort(missing);
                 },
                 EventKind::Failure, R"(COM\d+ /.+/no-such-tty: .+)"},
        KindCase{"unlink", [](EventLogTest& t) { t.disconnectDrive(); }, EventKind::Link,
                 "Verbindung getrennt"},
        KindCase{"a write not echoed",
                 [](EventLogTest& t) {
                     // Only the fault is given, so onlyRequest stays 0 and every answer from here
                     // on is suppressed; sending the write again would not help.
                     t.drive().setFaultPlan({sim::Fault::Silence});
                     t.editR12(5);
                 },
                 EventKind::Failure, "Unknow devices"},
        KindCase{"no answer",
                 [](EventLogTest& t) {
                     t.drive().setFaultPlan({sim::Fault::Silence});
                     t.tick(); // the status poll's read
                 },
                 EventKind::Failure, "Verbindung konnte nicht hergestellt werden!"},
        KindCase{"bad CRC",
                 [](EventLogTest& t) {
                     t.drive().setFaultPlan({sim::Fault::BadCrc});
                     t.tick(); // the status poll's read
                 },
                 EventKind::Failure, "CRC error"},
        KindCase{"exception reply",
                 [](EventLogTest& t) {
                     sim::FaultPlan plan{sim::Fault::Exception};
                     // Differs from the plan's default of 2, so the text expected below can only
                     // come from the code in the drive's reply.
                     plan.exceptionCode = 3;
                     t.drive().setFaultPlan(plan);
                     t.editR12(5);
                 },
                 EventKind::Exception,
                 R"(Der Antrieb hat die Anfrage abgelehnt \(Ausnahme 3: ungültiger Datenwert\))"},
        KindCase{"parameter change", [](EventLogTest& t) { t.editR12(5); }, EventKind::Parameter,
                 R"(R12: (\d+) → (\d+) \(Sicherung: /.+\.qxcfg\))"},
        KindCase{
            "download",
            [](EventLogTest& t) {
                // One file name for the save dialog and one for the load dialog. Both are the same
                // path, so the file sent to the drive is the one just saved from it.
                t.fileAnswers.push_back(t.path("set.qxcfg"));
                SaveToDisk_CB(PanelHandle, PANEL_SAVE_FILE, EVENT_COMMIT, nullptr, 0, 0);
                t.fileAnswers.push_back(t.path("set.qxcfg"));
                LoadFromDisk_CB(PanelHandle, PANEL_LOAD_FILE, EVENT_COMMIT, nullptr, 0, 0);
            },
            EventKind::Download,
            R"(85 Register zum Antrieb übertragen \(/.+/set\.qxcfg\) \(Sicherung: /.+\.qxcfg\))"},
        KindCase{"factory reset",
                 [](EventLogTest&) {
                     RestparametersCB(PanelHandle, PANEL_RESET_PARAMS, EVENT_COMMIT, nullptr, 0, 0);
                 },
                 EventKind::FactoryReset, "Werkseinstellungen geladen"},
        KindCase{"save to drive",
                 [](EventLogTest&) {
                     SaveToDriver_CB(PanelHandle, PANEL_SAVE_TO_DRIVE, EVENT_COMMIT, nullptr, 0, 0);
                 },
                 EventKind::Parameter, "Parameter im Antrieb gespeichert"},
        KindCase{"step test", [](EventLogTest& t) { t.stepTest(); }, EventKind::StepTest,
                 "Sprungtest aufgenommen"},
        KindCase{"recording",
                 [](EventLogTest&) {
                     // The sample time 2 is the "T = 2" of the expected text. The pause and
                     // continuous switches are cleared so that the case does not depend on how
                     // they stood before.
                     SetCtrlVal(PanelHandle, PANEL_SAMPLE_TIME, 2);
                     SetCtrlVal(PanelHandle, PANEL_ACQ_PAUSE, 0);
                     SetCtrlVal(PanelHandle, PANEL_ACQ_CONTINUOUS, 0);
                     SetCtrlVal(PanelHandle, PANEL_ACQ_RUN, 1);
                     DataAcq_CB(PanelHandle, PANEL_ACQ_RUN, EVENT_COMMIT, nullptr, 0, 0);
                 },
                 EventKind::Recording, R"(Aufzeichnung aufgenommen \(T = 2\))"},
        KindCase{"status bit",
                 [](EventLogTest& t) {
                     // The first poll sees the value 2 (bit 1) and gives a known starting point.
                     // The second sees 10 (bits 1 and 3), so bit 3 is the only one that turns on
                     // between them, and the entry must name it.
                     t.drive().setRegister(3, 1 << 1);
                     t.tick();
                     t.drive().setRegister(3, (1 << 1) | (1 << 3));
                     t.tick();
                 },
                 EventKind::Status, "In Bewegung: ein"}),
    NameFromWhat());

class UnknownDriveTest : public EventLogTest {
protected:
    // Replaces the device code 2049, which the linked cases above expect, with one the program
    // does not recognise.
    sim::DriveSimOptions driveOptions() const override { return DriveWithCode(1234); }
};

// Uses connectDrive() instead of link() and ignores its result, because this link is meant to
// fail. The failure must be the last entry, with nothing logged after it.
TEST_F(UnknownDriveTest, ADriveOfAnotherKindIsAFailureInTheLog) {
    connectDrive();
    ASSERT_FALSE(SessionEvents().empty());
    EXPECT_EQ(SessionEvents().back().kind, EventKind::Failure);
    EXPECT_EQ(SessionEvents().back().text, QStringLiteral("Unknow Devices"));
}

// First makes something for the reset to forget: entries, a written report and an open log window.
// Each of them is then checked for its empty state.
TEST_F(EventLogTest, TheProgramStateResetStartsTheLogAnew) {
    link();
    stepTest();
    ASSERT_TRUE(WriteCommissioningReport(QString::fromStdString(path("r.pdf"))).error.isEmpty());
    OpenEventLog(MenuBarHandle, MENUBAR_DIAGNOSE_EVENT_LOG, nullptr, PanelHandle);
    // Copied before the reset, since EventLogFile() is empty afterwards and could no longer be
    // compared.
    const QString oldFile = EventLogFile();
    ASSERT_FALSE(oldFile.isEmpty());
    disconnectDrive(); // the reset forgets the port, it does not close it
    ResetProgramState();
    EXPECT_TRUE(SessionEvents().empty());
    EXPECT_TRUE(EventLogFile().isEmpty());
    EXPECT_EQ(EventLogPanel(), 0);
    EXPECT_TRUE(LastCommissioningReport().pdf.isEmpty());
    // Logging must work again straight after the reset, and the entry must not go to the file of
    // the session before.
    LogEvent(EventKind::Marker, "after the reset");
    EXPECT_NE(EventLogFile(), oldFile) << "a new session folder, a new file";
    ASSERT_EQ(LoadMainWindow(TestLayoutPath().c_str()), 0); // for the fixture's tear-down
}

// The fault suppresses only the answer, so the simulated drive does take the new value. Without
// the echo the program cannot know that, and it must not log the change as done.
TEST_F(EventLogTest, WhatFailsOrIsRefusedLeavesNoParameterEntry) {
    link();
    drive().setFaultPlan({sim::Fault::Silence});
    editR12(5);
    for (const EventEntry& e : newEntries())
        EXPECT_NE(e.kind, EventKind::Parameter) << e.text.toStdString();
}

// Follows one window through its life: all entries shown, one kind filtered, new entries arriving
// under the filter, export, and the filter lifted. The steps build on each other, so the row
// counts depend on their order.
TEST_F(EventLogTest, TheWindowFiltersFollowsAndExportsWhatItShows) {
    link();
    editR12(3);
    stepTest();
    OpenEventLog(MenuBarHandle, MENUBAR_DIAGNOSE_EVENT_LOG, nullptr, PanelHandle);
    const int panel = EventLogPanel();
    ASSERT_GT(panel, 0);
    // Counts the whole session, not only what came after the mark, because the window lists the
    // entries of the linking too. Row 0 is therefore the connection. Column 1 is the kind and
    // column 2 the text.
    const int all = static_cast<int>(SessionEvents().size());
    EXPECT_EQ(FrameTableRowCount(panel, EVENTS_LIST), all);
    EXPECT_EQ(FrameTableCell(panel, EVENTS_LIST, 0, 1), "Verbindung");

    // Only the step tests.
    SetCtrlVal(panel, EVENTS_FILTER, static_cast<int>(EventKind::StepTest) + 1);
    // The filter's value is the kind's number plus one, because 0 is taken by "all kinds". The
    // control is set by code, so its commit callback is called by hand.
    EventLogControlCB(panel, EVENTS_FILTER, EVENT_COMMIT, nullptr, 0, 0);
    ASSERT_EQ(FrameTableRowCount(panel, EVENTS_LIST), 1);
    EXPECT_EQ(FrameTableCell(panel, EVENTS_LIST, 0, 1), "Sprungtest");
    EXPECT_EQ(FrameTableCell(panel, EVENTS_LIST, 0, 2), "Sprungtest aufgenommen");

    // A new entry of another kind stays out; one of the kind shows at once.
    editR12(2);
    // The edit is logged, yet the count stays at 1 because its kind is filtered out.
    EXPECT_EQ(FrameTableRowCount(panel, EVENTS_LIST), 1);
    stepTest();
    // No control was touched in between: the open window takes up the new entry by itself.
    EXPECT_EQ(FrameTableRowCount(panel, EVENTS_LIST), 2);

    // The export writes what the filter shows, in the language in force.
    fileAnswers.push_back(path("events.csv"));
    // The answer to the file dialog has to be queued before this call, as the dialog is asked for
    // within it.
    EventLogControlCB(panel, EVENTS_EXPORT, EVENT_COMMIT, nullptr, 0, 0);
    QFile file(QString::fromStdString(path("events.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file ends with CR LF; skipping empty parts drops the empty piece behind it, so the size
    // counts real lines.
    const QStringList lines =
        QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The heading plus the two step tests. The link and both parameter edits are in the log but
    // not in the export.
    ASSERT_EQ(lines.size(), 3) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Uhrzeit,Art,Ereignis"));
    // Only the end of each line is compared, since the time in the first column differs from run
    // to run.
    for (int i = 1; i < 3; ++i)
        EXPECT_TRUE(lines[i].endsWith(QStringLiteral(",Sprungtest,Sprungtest aufgenommen")))
            << lines[i].toStdString();

    // Back to everything.
    SetCtrlVal(panel, EVENTS_FILTER, 0);
    EventLogControlCB(panel, EVENTS_FILTER, EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_EQ(FrameTableRowCount(panel, EVENTS_LIST), static_cast<int>(SessionEvents().size()));
    // The value 0 comes back as no filter at all, not as the first kind.
    EXPECT_EQ(EventLogFilter(), std::nullopt);
}

// The parent folder does not exist, so the file cannot be created. The message must name the path,
// so the user can tell what failed.
TEST_F(EventLogTest, AnExportThatCannotBeWrittenIsReported) {
    link();
    OpenEventLog(MenuBarHandle, MENUBAR_DIAGNOSE_EVENT_LOG, nullptr, PanelHandle);
    fileAnswers.push_back(path("no-such-folder/events.csv"));
    EventLogControlCB(EventLogPanel(), EVENTS_EXPORT, EVENT_COMMIT, nullptr, 0, 0);
    // Guards the back() calls below, which need at least one popup.
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups.back().kind, PopupKind::Message);
    EXPECT_EQ(popups.back().title, "Dateifehler");
    EXPECT_NE(popups.back().text.find("no-such-folder"), std::string::npos) << popups.back().text;
}

TEST_F(EventLogTest, TheReportListsTheSessionsEvents) {
    // The report gets its event lines through this hook. It is set by hand here, and TearDown()
    // clears it again.
    SessionEventLines = EventLogReportLines;
    // Asked before the drive is linked, while the log is still empty, so the report has to show
    // its placeholder sentence.
    EXPECT_NE(CommissioningReportHtml({}).indexOf(QStringLiteral("Keine Ereignisse.")), -1);
    link();
    editR12(4);
    const QString html = CommissioningReportHtml({});
    // The entries are matched as time, kind and text with two spaces between them. The time is
    // matched only by its shape.
    EXPECT_NE(html.indexOf(QStringLiteral("<h2>Ereignisse dieser Sitzung</h2>")), -1);
    EXPECT_NE(html.indexOf(QRegularExpression(
                  QStringLiteral(R"(<li>\d\d:\d\d:\d\d  Verbindung  Verbunden: COM\d+ )"))),
              -1)
        << html.toStdString();
    EXPECT_NE(
        html.indexOf(QRegularExpression(QStringLiteral(R"(<li>\d\d:\d\d:\d\d  Parameter  R12: )"))),
        -1);
}

// The names in a zip as libzip lists them.
std::vector<std::string> zipListing(const std::string& path) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    // A file that cannot be opened gives a single line with libzip's error code, so the test fails
    // with a readable reason.
    if (!archive) return {"<cannot open: " + std::to_string(error) + ">"};
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
        // The name is copied because libzip owns the string behind st.name, which is gone once the
        // archive is released. The two spaces are the mark at which namesOnly() cuts.
        names.push_back(std::string(st.name) + "  " + std::to_string(st.size));
    }
    // Releases the archive without writing anything back, which is all that reading needs.
    zip_discard(archive);
    return names;
}

// Cuts each line at the first double space: "system.txt  512" gives "system.txt". A line without
// one, such as the error line of zipListing(), stays whole, because substr() then gets npos as its
// length.
std::vector<std::string> namesOnly(const std::vector<std::string>& listing) {
    std::vector<std::string> names;
    for (const std::string& line : listing)
        names.push_back(line.substr(0, line.find("  ")));
    return names;
}

// Fills the session with one of each thing the bundle collects, writes the bundle, and compares
// the archive with what was confirmed.
TEST_F(EventLogTest, TheServiceBundleHoldsTheSessionAndIsShownBeforeItIsWritten) {
    // Started before the drive is linked, so the trace can take in the traffic of the connection
    // as well.
    ASSERT_EQ(StartLinkDiagnostics(path("trace.csv")), 0);
    link();
    editR12(6); // a backup
    stepTest(); // a capture
    ReportFiles report = WriteCommissioningReport(QString::fromStdString(path("report.pdf")));
    ASSERT_TRUE(report.error.isEmpty()) << report.error.toStdString();
    // Drops the popups of the preparation, so the count of three below covers the bundle alone.
    popups.clear();

    const std::string zip = path("bundle.zip");
    // Starts as true on purpose: if the confirmation is not shown, the lambda does not change it
    // and the check below fails.
    bool writtenBeforeConfirm = true;
    // Looks for the file at the moment the confirmation appears; a check after the call could not
    // tell in which order things happened.
    onPopup = [&](const RecordedPopup& p) {
        if (p.kind == PopupKind::Confirm)
            writtenBeforeConfirm = QFileInfo::exists(QString::fromStdString(zip));
    };
    fileAnswers.push_back(zip);
    WriteServiceBundle_CB(MenuBarHandle, MENUBAR_DIAGNOSE_SERVICE_BUNDLE, nullptr, PanelHandle);
    // The lambda refers to local variables of this test, so it must be removed before they go out
    // of scope.
    onPopup = nullptr;
    // The expected order is the confirmation, the file dialog and the final message; the indexes
    // below rely on exactly three.
    ASSERT_EQ(popups.size(), 3u);
    EXPECT_EQ(popups[0].kind, PopupKind::Confirm);
    EXPECT_EQ(popups[0].title, "Servicepaket");
    EXPECT_FALSE(writtenBeforeConfirm);
    EXPECT_EQ(popups[1].kind, PopupKind::FileSelect);
    EXPECT_EQ(popups[2].text, "Servicepaket geschrieben: " + zip);

    const std::vector<std::string> listing = zipListing(zip);
    std::cout << "service bundle " << zip << ":\n";
    for (const std::string& line : listing)
        std::cout << "  " << line << '\n';
    const std::vector<std::string> names = namesOnly(listing);
    // The set serves the lookups by name, while the vector keeps the archive's order for the check
    // of the first member.
    const std::set<std::string> have(names.begin(), names.end());
    const std::string backup = QFileInfo(BackupFilesThisSession().at(0)).fileName().toStdString();
    // completeBaseName() removes only the last suffix, so a name like "a.b.qxcfg" gives
    // "a.b.json".
    const std::string sidecar =
        QFileInfo(BackupFilesThisSession().at(0)).completeBaseName().toStdString() + ".json";
    for (const std::string& wanted :
         {std::string("system.txt"), std::string("session/events.csv"),
          std::string("traffic/trace.csv"), std::string("traffic/frames.csv"), "backups/" + backup,
          "backups/" + sidecar, std::string("report/report.pdf"), std::string("report/report.html"),
          std::string("report/report_files/step-test.png")})
        EXPECT_TRUE(have.contains(wanted)) << wanted;
    EXPECT_EQ(names.front(), "system.txt");
    // The number in front of a capture's name is left open, but there must be exactly one step
    // test capture, as one step test was run.
    const QRegularExpression capture(QStringLiteral(R"(^captures/\d+-step-test\.mcap$)"));
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [&](const std::string& n) {
                                return capture.match(QString::fromStdString(n)).hasMatch();
                            }),
              1);
    // The list the user confirmed names every member.
    for (const std::string& name : names)
        EXPECT_NE(popups[0].text.find(name + " ("), std::string::npos) << name;

    // The system report: the tool, Qt and the port.
    const std::vector<ZipMember> members = ServiceBundleMembers();
    // Taken from a newly built member list, not from the zip. The first member is the system
    // report, in line with the first name checked in the archive above.
    const QString system = QString::fromUtf8(members.front().bytes);
    EXPECT_TRUE(system.startsWith(QStringLiteral("tool: Vortana_Morvex "))) << system.toStdString();
    EXPECT_NE(system.indexOf(QStringLiteral("Qt: %1").arg(QString::fromLatin1(qVersion()))), -1);
    EXPECT_NE(
        system.indexOf(QRegularExpression(QStringLiteral("port: COM%1 /\\S+\n").arg(ComPort))), -1)
        << system.toStdString();
    EXPECT_NE(system.indexOf(QStringLiteral("device code: 2049")), -1);
}

// A file name is queued although it should not be needed: if the program went on after the
// refusal, it would have a path to write to. The single popup shows that the file dialog did not
// come up.
TEST_F(EventLogTest, ADeclinedBundleWritesNothing) {
    link();
    confirmAnswer = 0;
    fileAnswers.push_back(path("bundle.zip"));
    WriteServiceBundle_CB(MenuBarHandle, MENUBAR_DIAGNOSE_SERVICE_BUNDLE, nullptr, PanelHandle);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].kind, PopupKind::Confirm);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("bundle.zip"))));
}

// The confirmation and the file dialog still pass as usual; only the writing fails, so the third
// popup carries the error. It has to hold both the general sentence and the path.
TEST_F(EventLogTest, ABundleThatCannotBeWrittenSaysWhy) {
    link();
    fileAnswers.push_back(path("no-such-folder/bundle.zip"));
    WriteServiceBundle_CB(MenuBarHandle, MENUBAR_DIAGNOSE_SERVICE_BUNDLE, nullptr, PanelHandle);
    ASSERT_EQ(popups.size(), 3u);
    EXPECT_NE(popups[2].text.find("Das Servicepaket konnte nicht geschrieben werden."),
              std::string::npos)
        << popups[2].text;
    EXPECT_NE(popups[2].text.find("no-such-folder"), std::string::npos) << popups[2].text;
}

} // namespace
