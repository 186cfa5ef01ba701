// The link that heals itself after a replug: link, unplug, one notice, replug on a new device
// path, linked again with the same device code and polling, nothing lost; a drive with another
// device code is not linked; switching the link off ends the search; a failure while the port
// is still there keeps its one message.
#include "app/vortana_morvex.h"
#include "bus/comm_error.h"
#include "commissioning/data_acquisition.h"
#include "commissioning/status_poll.h"
#include "event_log/event_log.h"
#include "link/connection.h"
#include "link_diagnostics/frame_log.h"
#include "link_diagnostics/frame_text.h"
#include "link_diagnostics/link_diagnostics.h"
#include "link_diagnostics/link_healer.h"
#include "localization/message_texts.h"
#include "localization/temp_dir.h"
#include "params/change_guard.h"
#include "params/parameter_editing.h"
#include "platform/events/event_wait.h"
#include "platform/link_diagnostics_ui/link_notice.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/ui_runtime.h"
#include "safety/backup_store.h"
#include "safety/parameter_set_file.h"
#include "safety/safety_menu.h"
#include "sim/drive_registers.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "state/window_handles.h"
#include "support/frame_pins.h"
#include "support/listed_ports.h"
#include "support/main_window_fixture.h"
#include "support/request_log.h"
#include "support/simulated_time.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace {

// Pulls a simulated drive off its link and checks how the healer gets it back. A poll that finds
// the device gone starts the search, and ScanForLostDrive() makes one try at once, so most tests
// need not wait for the watch. A try identifies the drive, compares its device code, reads the
// parameter block and reports the registers that differ from the pages. The tests follow this
// through the link flags, the register image, the notice, the panel's status line and the drive's
// own request log. The last group adds the backups and the questions asked when pages and drive
// disagree.
sim::DriveSimOptions optionsAt(const std::filesystem::path& link, int deviceCode = 2049) {
    sim::DriveSimOptions options;
    options.linkPath = link.string();
    options.model.deviceCode = static_cast<uint16_t>(deviceCode);
    return options;
}

// The drive is reached through a stable name (like /dev/serial/by-id/...) that moves with it.
class LinkHealerTest : public MainWindowTest {
protected:
    // The order matters: the drive has to make its link before ListPort() can give it a number,
    // and the number has to be listed before the selector is filled. The diagnostics start last,
    // when the drive can already be chosen.
    void SetUp() override {
        MainWindowTest::SetUp();
        m_link = m_dir.path() / "by-id-morvex";
        m_drive = std::make_unique<sim::DriveSim>(optionsAt(m_link));
        ASSERT_FALSE(m_drive->start().empty()) << m_drive->errorText();
        m_port = ListPort(m_link.string());
        ASSERT_GT(m_port, 0);
        FillPortSelector();
        ASSERT_EQ(StartLinkDiagnostics(""), 0);
    }
    // Undoes SetUp from its end: the diagnostics stop and the link closes while the drive is still
    // there, and the window goes last.
    void TearDown() override {
        StopLinkDiagnostics();
        CloseLink();
        UnlistPort(m_link.string());
        m_other.reset();
        m_drive.reset();
        MainWindowTest::TearDown();
    }
    // connect_CB can return 0 without a link, for example after refusing a device code, so
    // DriverLinked is checked as well. A failed ASSERT leaves this helper and not the test that
    // called it.
    void linkIt() {
        SetCtrlVal(PanelHandle, PANEL_COMPORT, m_port);
        SetCtrlVal(PanelHandle, PANEL_CONNECT, 1);
        ASSERT_EQ(connect_CB(PanelHandle, PANEL_CONNECT, EVENT_COMMIT, nullptr, 0, 0), 0);
        ASSERT_EQ(DriverLinked, 1);
    }
    // Calls the timer's callback directly, so that a test decides when a poll happens.
    void poll() { TIMERCB(PanelHandle, PANEL_TIMER, EVENT_TIMER_TICK, nullptr, 0, 0); }
    // Unplugs the drive under the link; the next poll finds it gone.
    void unplugUnderTheLink() {
        m_drive->unplug();
        ASSERT_FALSE(std::filesystem::exists(m_link));
        // Pulling the drive out changes nothing in the tool by itself; it is the failing poll that
        // starts the search.
        poll();
    }

    // Declared before the drives and so destroyed after them, as their links lie in this
    // directory.
    TempDir m_dir;
    std::filesystem::path m_link;
    std::unique_ptr<sim::DriveSim> m_drive;
    // A second drive that can take over the same link name while the first is unplugged.
    std::unique_ptr<sim::DriveSim> m_other;
    // Stands for the stable name and not for the device behind it, so it stays the same when a
    // replug brings a new path.
    int m_port = 0;
};

TEST_F(LinkHealerTest, ReplugOnANewPathLinksTheSameDriveAgainAndPollsResume) {
    linkIt();
    const std::string firstPath = m_drive->devicePath();
    const auto image = MB_Data;
    // Notices are counted from here on, so it does not matter how many were raised before.
    const int noticesBefore = LinkNoticeRaised();

    unplugUnderTheLink();
    EXPECT_TRUE(popups.empty()) << "a notice instead of a message: " << popups[0].text;
    EXPECT_EQ(LinkNoticeRaised(), noticesBefore + 1);
    EXPECT_EQ(LinkNoticeText(), "Verbindung unterbrochen – Antrieb wird gesucht");
    EXPECT_TRUE(LinkHealing());
    EXPECT_EQ(DriverLinked, 0);
    EXPECT_EQ(ComOpen, 0);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_CONNECT), 1) << "the link is still wanted";
    // The polls go on while the drive is away. None of them may raise a second notice or a
    // message.
    for (int i = 0; i < 3; ++i)
        poll();
    ScanForLostDrive(); // nothing there yet
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(LinkNoticeRaised(), noticesBefore + 1) << "one notice, not a chain";
    EXPECT_EQ(MB_Data, image) << "the image stays as it was";

    const std::string secondPath = m_drive->replug();
    ASSERT_FALSE(secondPath.empty()) << m_drive->errorText();
    EXPECT_NE(secondPath, firstPath);
    EXPECT_EQ(std::filesystem::canonical(m_link).string(), secondPath);
    // Cleared after the replug, so the list compared below holds the requests of the relink and
    // nothing from before.
    m_drive->clearRequestLog();
    ScanForLostDrive();
    ASSERT_EQ(DriverLinked, 1);
    EXPECT_FALSE(LinkHealing());
    EXPECT_EQ(ComOpen, 1);
    EXPECT_EQ(ComPort, m_port);
    EXPECT_EQ(MB_Data[0], 2049);
    EXPECT_EQ(LastRelink().port, m_port);
    EXPECT_TRUE(LastRelink().differing.empty());
    EXPECT_EQ(LinkNoticeText(), "");
    // The identification reads 2 registers from 0 and the block 90 from 2. A write would be a
    // further entry and fail the comparison.
    EXPECT_EQ(Requests(*m_drive), (std::vector<Request>{Read(0, 2), Read(2, 90)}))
        << "identified and read, never written";
    std::string line;
    GetPanelStatusText(PanelHandle, &line);
    EXPECT_NE(line.find("Die Parameter im Antrieb stimmen mit der Anzeige überein."),
              std::string::npos)
        << line;
    int timerOn = 0;
    GetCtrlAttribute(PanelHandle, PANEL_TIMER, ATTR_ENABLED, &timerOn);
    EXPECT_EQ(timerOn, 1);
    m_drive->clearRequestLog();
    poll();
    poll();
    // One status read of 8 registers from 2 for each of the two polls above.
    EXPECT_EQ(CountOf(Requests(*m_drive), Read(2, 8)), 2) << "status polling runs again";
    EXPECT_TRUE(popups.empty());
    // Starts at 10 because the status polls read registers 2 to 9 anew, and those may change while
    // the drive runs. From 10 on the values have to be the ones from before the unplugging.
    for (int reg = 10; reg < kRegisterCount; ++reg)
        ASSERT_EQ(MB_Data[reg], image[reg]) << "register " << reg;
}

TEST_F(LinkHealerTest, ADifferenceIsReportedNotTakenOver) {
    linkIt();
    const int before = MB_Data[12];
    unplugUnderTheLink();
    // Changed while unplugged, so the tool can learn of it only from the block read of the relink.
    m_drive->setRegister(12, static_cast<uint16_t>(before + 7)); // changed on another bench
    ASSERT_FALSE(m_drive->replug().empty());
    // Stands for a No to each question. With both refused, the image keeps its value, the drive
    // keeps its own, and register 12 stays listed as differing.
    confirmAnswer = 0; // neither take the drive's values nor write the pages'
    ScanForLostDrive();
    ASSERT_EQ(DriverLinked, 1);
    EXPECT_EQ(LastRelink().differing, std::vector<int>{12});
    EXPECT_EQ(MB_Data[12], before) << "the image is not overwritten";
    EXPECT_EQ(m_drive->registerValue(12), before + 7) << "nor the drive";
    std::string line;
    GetPanelStatusText(PanelHandle, &line);
    EXPECT_NE(line.find("weichen von der Anzeige ab (nicht übernommen): R12"), std::string::npos)
        << line;
}

// The event log has the lost link and the relink, with the text the window's note shows, and no
// failure: the healer took the failure over.
TEST_F(LinkHealerTest, TheLostLinkAndTheRelinkAreInTheEventLog) {
    linkIt();
    // The first link may have left entries of its own; those from this index on belong to the loss
    // and the relink.
    const size_t before = SessionEvents().size();
    unplugUnderTheLink();
    ASSERT_FALSE(m_drive->replug().empty());
    ScanForLostDrive();
    ASSERT_EQ(DriverLinked, 1);
    std::vector<std::pair<EventKind, std::string>> seen;
    for (size_t i = before; i < SessionEvents().size(); ++i)
        seen.emplace_back(SessionEvents()[i].kind, SessionEvents()[i].text.toStdString());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, EventKind::Link);
    // rfind with position 0 tests for a beginning. The space after the number keeps COM1 from
    // matching the start of COM12.
    EXPECT_EQ(seen[0].second.rfind(
                  "Verbindung verloren: das Gerät von COM" + std::to_string(m_port) + " ", 0),
              0u)
        << seen[0].second;
    EXPECT_EQ(seen[1].first, EventKind::Relink);
    EXPECT_NE(seen[1].second.find("Die Parameter im Antrieb stimmen mit der Anzeige überein."),
              std::string::npos)
        << seen[1].second;
}

// The relink report holds for the link the healer made: once the technician links by hand it
// goes; a note about something else stays.
TEST_F(LinkHealerTest, AManualReconnectClearsTheRelinkReport) {
    auto note = [] {
        std::string line;
        GetPanelStatusText(PanelHandle, &line);
        return line;
    };
    // Switches the link off and on through the same callback the user's click reaches, without the
    // healer taking part.
    auto reconnectByHand = [this] {
        SetCtrlVal(PanelHandle, PANEL_CONNECT, 0);
        connect_CB(PanelHandle, PANEL_CONNECT, EVENT_COMMIT, nullptr, 0, 0);
        linkIt();
    };
    linkIt();
    unplugUnderTheLink();
    ASSERT_FALSE(m_drive->replug().empty());
    ScanForLostDrive();
    ASSERT_EQ(DriverLinked, 1);
    // The report has to be there first, or the empty line after the reconnect would prove nothing.
    ASSERT_NE(note().find("Antrieb wieder verbunden"), std::string::npos) << note();
    reconnectByHand();
    EXPECT_EQ(note(), "");

    // A note that does not come from the relink. The same reconnect must leave it alone, so
    // clearing the status line without looking at its text would fail here.
    SetPanelStatusText(PanelHandle, "Mitschnitt läuft: /tmp/trace.csv", 0);
    reconnectByHand();
    EXPECT_EQ(note(), "Mitschnitt läuft: /tmp/trace.csv");
    EXPECT_TRUE(popups.empty());
}

TEST_F(LinkHealerTest, ADriveWithAnotherDeviceCodeIsNotLinked) {
    linkIt();
    unplugUnderTheLink();
    // Takes the link name the first drive gave up, so the healer finds a device at the expected
    // place but reads code 2051 where the lost drive had 2049.
    m_other = std::make_unique<sim::DriveSim>(optionsAt(m_link, 2051));
    ASSERT_FALSE(m_other->start().empty());
    ScanForLostDrive();
    EXPECT_EQ(DriverLinked, 0);
    EXPECT_EQ(ComOpen, 0);
    // A wrong drive does not end the search; the right one can still come back under the same
    // name.
    EXPECT_TRUE(LinkHealing());
    EXPECT_EQ(MB_Data[0], 2049) << "the other drive's code does not enter the image";
    // The identification is all the other drive gets to see: neither the block read nor a write
    // follows once the codes differ.
    EXPECT_EQ(Requests(*m_other), std::vector<Request>{Read(0, 2)});
    m_other->stop(); // taken away again; the right one comes back
    ASSERT_FALSE(m_drive->replug().empty());
    ScanForLostDrive();
    EXPECT_EQ(DriverLinked, 1);
    EXPECT_TRUE(popups.empty());
}

TEST_F(LinkHealerTest, SwitchingTheLinkOffEndsTheSearch) {
    linkIt();
    unplugUnderTheLink();
    ASSERT_TRUE(LinkHealing());
    SetCtrlVal(PanelHandle, PANEL_CONNECT, 0);
    connect_CB(PanelHandle, PANEL_CONNECT, EVENT_COMMIT, nullptr, 0, 0);
    // LinkHealing() is looked at after this scan, so the test leaves open whether the switch or
    // the scan ends the search. The second scan, with the drive back, shows that the search does
    // not start again.
    ScanForLostDrive();
    EXPECT_FALSE(LinkHealing());
    EXPECT_EQ(LinkNoticeText(), "");
    ASSERT_FALSE(m_drive->replug().empty());
    ScanForLostDrive();
    EXPECT_EQ(DriverLinked, 0) << "nobody is looking any more";
    EXPECT_EQ(ComOpen, 0);
}

TEST_F(LinkHealerTest, TheWatchFindsTheDriveByItself) {
    linkIt();
    unplugUnderTheLink();
    ASSERT_FALSE(m_drive->replug().empty());
    // The watch looks every half second; wait for it as long as it takes.
    while (DriverLinked != 1 && LinkHealing())
        DelayWithEventProcessing(0.05);
    EXPECT_EQ(DriverLinked, 1);
}

// The first answer after the replug is garbled: the search does not give up, it tries the
// device again by itself until the drive is back; each try shows in the notice and, with its
// number, in the traffic monitor.
TEST_F(LinkHealerTest, AGarbledFirstAnswerIsHealedOnALaterTry) {
    linkIt();
    unplugUnderTheLink();
    // Garbles the first request after the replug, which is the identification. The second try then
    // gets a good answer.
    m_drive->setFaultPlan({sim::Fault::BadCrc, 1});
    ASSERT_FALSE(m_drive->replug().empty());
    m_drive->clearRequestLog();
    // Emptied here, so the operation names collected below come from the tries after the replug.
    TheFrameLog().clearFrames();
    ScanForLostDrive();
    ASSERT_EQ(DriverLinked, 0) << "the garbled answer must not link";
    EXPECT_TRUE(LinkHealing());
    EXPECT_NE(LinkNoticeText().find("Versuch 1 um "), std::string::npos) << LinkNoticeText();
    EXPECT_NE(LinkNoticeText().find("keine gültige Antwort"), std::string::npos);
    // Left to itself, the search tries again (a generous limit only ends a test that fails).
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (DriverLinked != 1 && LinkHealing() && std::chrono::steady_clock::now() < giveUp)
        DelayWithEventProcessing(0.05);
    ASSERT_EQ(DriverLinked, 1) << "the search gave up after one try";
    EXPECT_FALSE(LinkHealing());
    EXPECT_EQ(LinkNoticeText(), "");
    // Identified twice, then read; status polls may follow once it is linked.
    std::vector<Request> requests = Requests(*m_drive);
    // Must hold before the resize, which would fill a shorter list up with empty requests. Cutting
    // to 3 drops the status polls that may have followed.
    ASSERT_GE(requests.size(), 3u);
    requests.resize(3);
    EXPECT_EQ(requests, (std::vector<Request>{Read(0, 2), Read(0, 2), Read(2, 90)}));
    // A try can leave several frames in the ring, and the set reduces them to one name per try.
    // The two names show that the numbering goes 1, 2 and that no third try was made.
    std::set<std::string> operations;
    const FrameRing& ring = TheFrameLog().ring();
    for (size_t i = 0; i < ring.size(); ++i)
        if (ring.at(i).operation.kind == OperationKind::Reconnect)
            operations.insert(OperationName(ring.at(i).operation));
    EXPECT_EQ(operations,
              (std::set<std::string>{"Wiederverbinden, Versuch 1", "Wiederverbinden, Versuch 2"}));
    EXPECT_TRUE(popups.empty());
}

// The recording's waits run in simulated time; the drive is pulled in the wait after the first
// trigger, pinned to the trigger's answer rather than to 0.3 s of real time.
TEST_F(LinkHealerTest, RecordingThatRanStopsWithANote) {
    const SimulatedTime simulated;
    linkIt();
    SetCtrlVal(PanelHandle, PANEL_ACQ_CONTINUOUS, 1);
    SetCtrlVal(PanelHandle, PANEL_ACQ_RUN, 1);
    const AfterAnswer pull(Write(sim::kAcqControl, 1), [this] { m_drive->unplug(); });
    DataAcq_CB(PanelHandle, PANEL_ACQ_RUN, EVENT_COMMIT, nullptr, 0, 0);
    ASSERT_TRUE(pull.ran()) << "pulled while it records";
    EXPECT_TRUE(popups.empty());
    EXPECT_TRUE(LinkHealing());
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_ACQ_RUN), 0) << "the recording stopped";
    std::string line;
    GetPanelStatusText(PanelHandle, &line);
    EXPECT_EQ(line, "Die Aufzeichnung wurde beendet: die Verbindung war unterbrochen.");
    EXPECT_TRUE(LastRelink().recordingStopped);
}

TEST_F(LinkHealerTest, AFailureWhileThePortIsThereKeepsItsOneMessage) {
    linkIt();
    // The link is already up when the plan is set, so its request 1 is the read of the next poll.
    m_drive->setFaultPlan({sim::Fault::BadCrc, 1});
    poll();
    // The device is still there, so the healer does not take over: the poll's failure shows its
    // message, the switch goes off and no search begins.
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].text, "CRC error");
    EXPECT_EQ(DriverLinked, 0);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_CONNECT), 0);
    EXPECT_FALSE(LinkHealing());
    EXPECT_EQ(LinkNoticeText(), "");
}

// ---- after the relink: pages, drive and the last backup ---------------------------------------

std::string statusLine() {
    std::string line;
    GetPanelStatusText(PanelHandle, &line);
    return line;
}

TEST_F(LinkHealerTest, AnEditWhileTheLinkIsLostIsPutBackWithTheReason) {
    linkIt();
    const int held = MB_Data[12];
    unplugUnderTheLink();
    ASSERT_TRUE(LinkHealing());
    // The control changes at once, but with no link the commit cannot reach the drive. The
    // callback has to put the held value back, or the page would show 55 while the drive holds
    // something else.
    SetCtrlVal(TabPages[1], TAB2_R12, 55);
    ParaSet_CB2(TabPages[1], TAB2_R12, EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_EQ(ctrlInt(TabPages[1], TAB2_R12), held) << "not dropped silently";
    EXPECT_EQ(statusLine(), Tr(texts::kChangeNotLinked));

    ASSERT_FALSE(m_drive->replug().empty());
    ScanForLostDrive();
    ASSERT_EQ(DriverLinked, 1);
    // The refused 55 was not kept for later either: after the relink the drive still has its old
    // value.
    EXPECT_EQ(m_drive->registerValue(12), held);
    EXPECT_NE(statusLine().find("stimmen mit der Anzeige überein"), std::string::npos)
        << "now true: " << statusLine();
    EXPECT_TRUE(popups.empty());
}

// A page-6 pair is written without a read-back, so the image keeps its old value: what the page
// shows is what the drive holds, and the relink must not call that a difference.
TEST_F(LinkHealerTest, TheRelinkComparesWhatThePagesShowNotTheImage) {
    linkIt();
    SetCtrlVal(TabPages[5], TAB6_R66_R67, 100000);
    ParaSet_CB6(TabPages[5], TAB6_R66_R67, EVENT_COMMIT, nullptr, 0, 0);
    // 100000 = 1 * 65536 + 34464, so the low word in R66 is 34464 and R67 gets 1. This confirms
    // that the pair reached the drive before it is unplugged.
    ASSERT_EQ(m_drive->registerValue(66), 34464);
    unplugUnderTheLink();
    ASSERT_FALSE(m_drive->replug().empty());
    ScanForLostDrive();
    ASSERT_EQ(DriverLinked, 1);
    // A comparison with the image would list the pair here, since the image still has the values
    // from before the edit.
    EXPECT_TRUE(LastRelink().differing.empty());
    EXPECT_TRUE(popups.empty());
    EXPECT_NE(statusLine().find("stimmen mit der Anzeige überein"), std::string::npos)
        << statusLine();
}

// One way through the questions after a relink that found a difference. Taking the drive's values
// and writing the pages' values exclude each other, and with both false each side keeps what it
// has.
struct RelinkChoiceCase {
    const char* what;
    // 1 is yes and 0 is no. The first question offers the drive's values, the second, asked after
    // a no, offers to write the pages' values. The length is also the number of popups the test
    // expects.
    std::vector<int> answers; // to the questions in turn
    bool pagesTakeTheDrive;
    bool driveTakesThePages;
    // With nullptr the report is the plain one that lists the differing registers.
    const MessageText* outcome; // added to the relink report, or nullptr
};

void PrintTo(const RelinkChoiceCase& c, std::ostream* os) {
    *os << c.what;
}

class RelinkChoiceTest : public LinkHealerTest,
                         public testing::WithParamInterface<RelinkChoiceCase> {
protected:
    // The data directory is redirected before the base fixture starts anything, so the backups
    // land in a temporary folder and the count of backups starts at zero.
    void SetUp() override {
        ASSERT_TRUE(m_data.isValid());
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
        LinkHealerTest::SetUp();
        StartParameterSafety();
    }
    void TearDown() override {
        // The guard goes before the window and the link do, so that it is not left for the next
        // test.
        SetChangeGuard({});
        LinkHealerTest::TearDown();
        qputenv("XDG_DATA_HOME", m_oldData);
    }

private:
    QTemporaryDir m_data;
    QByteArray m_oldData;
};

// With a page value of 100 the edits go to 101 and back to 100, the drive is changed to 107, and
// the question has to show R12: 100 / 107 / 100. The last number is the backup's, taken before the
// first edit.
TEST_P(RelinkChoiceTest, WhereThePagesAndTheDriveDifferTheUserChooses) {
    const RelinkChoiceCase& c = GetParam();
    linkIt();
    const int page = MB_Data[12];
    SetCtrlVal(TabPages[1], TAB2_R12, page + 1); // the first edit of the link takes a backup
    ParaSet_CB2(TabPages[1], TAB2_R12, EVENT_COMMIT, nullptr, 0, 0);
    // Goes back to the first value, so page and drive agree again before the unplugging. It takes
    // no second backup, which the count below confirms.
    SetCtrlVal(TabPages[1], TAB2_R12, page);
    ParaSet_CB2(TabPages[1], TAB2_R12, EVENT_COMMIT, nullptr, 0, 0);
    ASSERT_EQ(ListAllBackups().size(), 1u);
    unplugUnderTheLink();
    const int drive = page + 7; // changed on another bench meanwhile
    m_drive->setRegister(12, static_cast<uint16_t>(drive));
    ASSERT_FALSE(m_drive->replug().empty());
    // The edits above were writes too; without this they would be among the writes counted at the
    // end.
    m_drive->clearRequestLog();
    std::deque<int> answers(c.answers.begin(), c.answers.end());
    // Runs for each popup and sets the answer to that question. Beyond the listed answers it says
    // no, so an unexpected question changes nothing and shows up in the popup count.
    onPopup = [&](const RecordedPopup&) {
        confirmAnswer = answers.empty() ? 0 : answers.front();
        if (!answers.empty()) answers.pop_front();
    };

    ScanForLostDrive();

    ASSERT_EQ(DriverLinked, 1);
    ASSERT_EQ(popups.size(), c.answers.size());
    EXPECT_EQ(popups[0].kind, PopupKind::Confirm);
    EXPECT_EQ(popups[0].title, "Seiten und Antrieb weichen ab");
    const std::string line = "R12: " + std::to_string(page) + " / " + std::to_string(drive) +
                             " / " + std::to_string(page);
    EXPECT_NE(popups[0].text.find(line), std::string::npos)
        << "page / drive / last backup: " << popups[0].text;
    // With page 100 and drive 107, page and image show 107 if the drive's values were taken. In
    // the other two cases they stay at 100.
    const int shown = c.pagesTakeTheDrive ? drive : page;
    EXPECT_EQ(ctrlInt(TabPages[1], TAB2_R12), shown);
    EXPECT_EQ(MB_Data[12], shown);
    EXPECT_EQ(m_drive->registerValue(12), c.driveTakesThePages ? page : drive);
    std::vector<Request> written;
    for (const Request& r : Requests(*m_drive))
        if (r.function == kFunctionWriteSingle) written.push_back(r);
    // The reads of the relink are left out. A single write of register 12 is expected, and not the
    // whole set, since no other register differs.
    EXPECT_EQ(written, c.driveTakesThePages ? std::vector<Request>{Write(12, page)}
                                            : std::vector<Request>{});
    if (c.driveTakesThePages) {
        const std::vector<BackupEntry> backups = ListAllBackups();
        // The first backup dates from the edit, the second from just before this write. Entry 0
        // has to be the newer one: it holds the drive's 107 and not the 100 of the first.
        ASSERT_EQ(backups.size(), 2u) << "a backup before the write";
        FileRegisters set{};
        ASSERT_EQ(ReadParameterSetFile(backups[0].parameterFile, set), "");
        EXPECT_EQ(set[12], drive) << "it holds what the drive held";
    }
    const std::string outcome = c.outcome ? Tr(*c.outcome) : Tr(texts::diag::kRelinkedDiffers);
    // The text has %1 where the register list goes. The part before it followed by R12 is what
    // must appear, whatever comes after the list.
    const std::string said = outcome.substr(0, outcome.find("%1")) + "R12";
    EXPECT_NE(statusLine().find(said), std::string::npos) << statusLine();
}

// A yes to the first question ends the asking, so that case has one answer; the other two say no
// first and differ in the second.
INSTANTIATE_TEST_SUITE_P(
    Relink, RelinkChoiceTest,
    testing::Values(
        RelinkChoiceCase{"take_the_drives_values", {1}, true, false, &texts::kRelinkTookDrive},
        RelinkChoiceCase{"write_the_pages_values", {0, 1}, false, true, &texts::kRelinkWrotePages},
        RelinkChoiceCase{"keep_both_as_they_are", {0, 0}, false, false, nullptr}),
    [](const testing::TestParamInfo<RelinkChoiceCase>& info) {
        return std::string(info.param.what);
    });

} // namespace
