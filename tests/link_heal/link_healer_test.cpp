// The link that heals itself after a replug: link, unplug, one notice, replug on a new device
// path, linked again with the same device code and polling, nothing lost; a drive with another
// device code is not linked; switching the link off ends the search; a failure while the port
// is still there keeps its one message.
#include "app/vortana_morvex.h"
#include "bus/comm_error.h"
#include "diagnose/frame_log.h"
#include "diagnose/frame_text.h"
#include "diagnose/link_diagnostics.h"
#include "diagnose/link_healer.h"
#include "link/connection.h"
#include "localization/temp_dir.h"
#include "monitor/data_acquisition.h"
#include "monitor/status_poll.h"
#include "platform/diag_ui/link_notice.h"
#include "platform/events/event_wait.h"
#include "platform/serial/serial_port.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "state/window_handles.h"
#include "support/listed_ports.h"
#include "support/main_window_fixture.h"
#include "support/request_log.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace {

sim::DriveSimOptions optionsAt(const std::filesystem::path& link, int deviceCode = 2049) {
    sim::DriveSimOptions options;
    options.linkPath = link.string();
    options.model.deviceCode = static_cast<uint16_t>(deviceCode);
    return options;
}

// The drive is reached through a stable name (like /dev/serial/by-id/...) that moves with it.
class LinkHealerTest : public MainWindowTest {
protected:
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
    void TearDown() override {
        StopLinkDiagnostics();
        CloseLink();
        UnlistPort(m_link.string());
        m_other.reset();
        m_drive.reset();
        MainWindowTest::TearDown();
    }
    void linkIt() {
        SetCtrlVal(PanelHandle, PANEL_COMPORT, m_port);
        SetCtrlVal(PanelHandle, PANEL_CONNECT, 1);
        ASSERT_EQ(connect_CB(PanelHandle, PANEL_CONNECT, EVENT_COMMIT, nullptr, 0, 0), 0);
        ASSERT_EQ(DriverLinked, 1);
    }
    void poll() { TIMERCB(PanelHandle, PANEL_TIMER, EVENT_TIMER_TICK, nullptr, 0, 0); }
    // Unplugs the drive under the link; the next poll finds it gone.
    void unplugUnderTheLink() {
        m_drive->unplug();
        ASSERT_FALSE(std::filesystem::exists(m_link));
        poll();
    }

    TempDir m_dir;
    std::filesystem::path m_link;
    std::unique_ptr<sim::DriveSim> m_drive;
    std::unique_ptr<sim::DriveSim> m_other;
    int m_port = 0;
};

TEST_F(LinkHealerTest, ReplugOnANewPathLinksTheSameDriveAgainAndPollsResume) {
    linkIt();
    const std::string firstPath = m_drive->devicePath();
    const auto image = MB_Data;
    const int noticesBefore = LinkNoticeRaised();

    unplugUnderTheLink();
    EXPECT_TRUE(popups.empty()) << "a notice instead of a message: " << popups[0].text;
    EXPECT_EQ(LinkNoticeRaised(), noticesBefore + 1);
    EXPECT_EQ(LinkNoticeText(), "Verbindung unterbrochen – Antrieb wird gesucht");
    EXPECT_TRUE(LinkHealing());
    EXPECT_EQ(DriverLinked, 0);
    EXPECT_EQ(ComOpen, 0);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_CONNECT), 1) << "the link is still wanted";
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
    EXPECT_EQ(CountOf(Requests(*m_drive), Read(2, 8)), 2) << "status polling runs again";
    EXPECT_TRUE(popups.empty());
    for (int reg = 10; reg < kRegisterCount; ++reg)
        ASSERT_EQ(MB_Data[reg], image[reg]) << "register " << reg;
}

TEST_F(LinkHealerTest, ADifferenceIsReportedNotTakenOver) {
    linkIt();
    const int before = MB_Data[12];
    unplugUnderTheLink();
    m_drive->setRegister(12, static_cast<uint16_t>(before + 7)); // changed on another bench
    ASSERT_FALSE(m_drive->replug().empty());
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

// The relink report holds for the link the healer made: once the technician links by hand it
// goes; a note about something else stays.
TEST_F(LinkHealerTest, AManualReconnectClearsTheRelinkReport) {
    auto note = [] {
        std::string line;
        GetPanelStatusText(PanelHandle, &line);
        return line;
    };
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
    ASSERT_NE(note().find("Antrieb wieder verbunden"), std::string::npos) << note();
    reconnectByHand();
    EXPECT_EQ(note(), "");

    SetPanelStatusText(PanelHandle, "Mitschnitt läuft: /tmp/trace.csv", 0);
    reconnectByHand();
    EXPECT_EQ(note(), "Mitschnitt läuft: /tmp/trace.csv");
    EXPECT_TRUE(popups.empty());
}

TEST_F(LinkHealerTest, ADriveWithAnotherDeviceCodeIsNotLinked) {
    linkIt();
    unplugUnderTheLink();
    m_other = std::make_unique<sim::DriveSim>(optionsAt(m_link, 2051));
    ASSERT_FALSE(m_other->start().empty());
    ScanForLostDrive();
    EXPECT_EQ(DriverLinked, 0);
    EXPECT_EQ(ComOpen, 0);
    EXPECT_TRUE(LinkHealing());
    EXPECT_EQ(MB_Data[0], 2049) << "the other drive's code does not enter the image";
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
    m_drive->setFaultPlan({sim::Fault::BadCrc, 1});
    ASSERT_FALSE(m_drive->replug().empty());
    m_drive->clearRequestLog();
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
    ASSERT_GE(requests.size(), 3u);
    requests.resize(3);
    EXPECT_EQ(requests, (std::vector<Request>{Read(0, 2), Read(0, 2), Read(2, 90)}));
    std::set<std::string> operations;
    const FrameRing& ring = TheFrameLog().ring();
    for (size_t i = 0; i < ring.size(); ++i)
        if (ring.at(i).operation.kind == OperationKind::Reconnect)
            operations.insert(OperationName(ring.at(i).operation));
    EXPECT_EQ(operations,
              (std::set<std::string>{"Wiederverbinden, Versuch 1", "Wiederverbinden, Versuch 2"}));
    EXPECT_TRUE(popups.empty());
}

TEST_F(LinkHealerTest, RecordingThatRanStopsWithANote) {
    linkIt();
    SetCtrlVal(PanelHandle, PANEL_ACQ_CONTINUOUS, 1);
    SetCtrlVal(PanelHandle, PANEL_ACQ_RUN, 1);
    QTimer::singleShot(300, [this] { m_drive->unplug(); }); // pulled while it records
    DataAcq_CB(PanelHandle, PANEL_ACQ_RUN, EVENT_COMMIT, nullptr, 0, 0);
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
    m_drive->setFaultPlan({sim::Fault::BadCrc, 1});
    poll();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].text, "CRC error");
    EXPECT_EQ(DriverLinked, 0);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_CONNECT), 0);
    EXPECT_FALSE(LinkHealing());
    EXPECT_EQ(LinkNoticeText(), "");
}

} // namespace
