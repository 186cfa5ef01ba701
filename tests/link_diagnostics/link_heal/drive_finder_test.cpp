// Finding the drive over pseudo-terminals: the baud rate it listens at has to be found, a drive
// of another family is reported but not chosen, nothing is ever written, and a cancel ends the
// search while the window keeps its turns. The searches that find a drive run in simulated time:
// an attempt at a speed the drive does not listen at ends as soon as the drive has taken in the
// request and owes nothing, instead of after its 0.3 s; the cancel stays in real time.
#include "app/vortana_morvex.h"
#include "link_diagnostics/drive_finder.h"
#include "link_diagnostics/frame_log.h"
#include "platform/events/event_wait.h"
#include "quiet_drives.h"
#include "state/control_ids.h"
#include "state/diagnose_ids.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "state/window_handles.h"
#include "support/main_window_fixture.h"
#include "support/request_log.h"
#include "support/simulated_time.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Searches for simulated drives by trying ports and baud rates with one identification read per
// attempt. FindDrive takes the ports, the baud rate to begin with and a progress callback, and
// returns the answers, the index of the chosen one and the number of attempts. One test goes
// through the finder window instead, where the result ends up in the main panel's port and baud
// rate controls. The search runs inside the call, but it keeps processing events, which is how a
// cancel can reach it.
sim::DriveSimOptions listeningAt(long baud, int deviceCode = 2049) {
    sim::DriveSimOptions options;
    options.lineBaud = baud;
    options.model.deviceCode = static_cast<uint16_t>(deviceCode);
    options.model.version = 123;
    return options;
}

class DriveFinderTest : public MainWindowTest {
protected:
    void TearDown() override {
        CloseDriveFinder();
        m_drives.clear();
        MainWindowTest::TearDown();
    }
    // Starts a drive and returns its port number; in simulated time a read on any drive's port
    // ends its time-out once the drives owe nothing.
    int addDrive(const sim::DriveSimOptions& options) {
        m_drives.push_back(std::make_unique<InProcessDrive>(options));
        const int port = m_drives.back()->start();
        EXPECT_GT(port, 0);
        FillPortSelector();
        std::vector<int> ports;
        for (const auto& drive : m_drives)
            ports.push_back(drive->port());
        LetQuietDrivesEndTimeOuts(ports);
        return port;
    }
    sim::DriveSim& simOf(size_t i) { return m_drives[i]->sim(); }

    // Held by pointer, so a reference from simOf() stays good when a later addDrive() makes the
    // vector grow. The index is the order of adding.
    std::vector<std::unique_ptr<InProcessDrive>> m_drives;
};

TEST_F(DriveFinderTest, FindsTheBaudRateTheDriveListensAtAndNeverWrites) {
    const SimulatedTime simulated;
    const int other = addDrive(listeningAt(19200, 4711));
    const int port = addDrive(listeningAt(57600));
    MB_Data[0] = 77; // the image keeps what it had
    std::vector<FinderProgress> seen;
    const FinderRun run =
        FindDrive({other, port}, true, 9600, [&](const FinderProgress& p) { seen.push_back(p); });
    EXPECT_FALSE(run.cancelled);
    ASSERT_EQ(run.answers.size(), 2u);
    EXPECT_EQ(run.answers[0].port, other);
    EXPECT_EQ(run.answers[0].baud, 19200);
    EXPECT_EQ(run.answers[0].deviceCode, 4711);
    EXPECT_FALSE(run.answers[0].known);
    EXPECT_EQ(run.answers[1].port, port);
    EXPECT_EQ(run.answers[1].baud, 57600);
    EXPECT_EQ(run.answers[1].deviceCode, 2049);
    EXPECT_EQ(run.answers[1].version, 123);
    EXPECT_TRUE(run.answers[1].known);
    EXPECT_EQ(run.chosen, 1);
    EXPECT_EQ(run.attempts, 2 + 4) << "each port until it answered";
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.back().attempts, 10);
    EXPECT_EQ(MB_Data[0], 77);
    EXPECT_EQ(ComOpen, 0);
    for (size_t i = 0; i < m_drives.size(); ++i)
        for (const Request& r : Requests(simOf(i)))
            EXPECT_EQ(r, Read(0, 2)) << "drive " << i;
}

TEST_F(DriveFinderTest, TheWindowSelectsTheDriveThatAnswered) {
    const SimulatedTime simulated;
    const int port = addDrive(listeningAt(38400));
    OpenDriveFinder(MenuBarHandle, MENUBAR_DIAGNOSE_FIND_DRIVE, nullptr, PanelHandle);
    const int finder = DriveFinderPanel();
    ASSERT_GT(finder, 0);
    SetCtrlVal(PanelHandle, PANEL_BAUDRATE, 9600);
    FinderControlCB(finder, FINDER_START, EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_COMPORT), port);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_BAUDRATE), 38400);
    std::string result;
    GetCtrlVal(finder, FINDER_RESULT, &result);
    EXPECT_NE(result.find(", 38400 Bit/s: Gerätecode 2049, Version 12,3"), std::string::npos)
        << result;
    EXPECT_NE(result.find("Ausgewählt: COM" + std::to_string(port)), std::string::npos) << result;
    double progress = 0;
    GetCtrlVal(finder, FINDER_PROGRESS, &progress);
    EXPECT_EQ(progress, 100.0);
}

TEST_F(DriveFinderTest, RefusesWhileLinked) {
    addDrive(listeningAt(0));
    // The flag alone is enough for the refusal; no port is open here.
    ComOpen = 1;
    EXPECT_EQ(FindDrive(AllComPorts(), true, 9600).attempts, 0);
    ComOpen = 0;
}

TEST_F(DriveFinderTest, CancelEndsTheSearchAndTheWindowKeepsItsTurns) {
    const int port = addDrive(listeningAt(0));
    simOf(0).setFaultPlan({sim::Fault::Silence, 0}); // every attempt waits for its time-out
    OpenDriveFinder(MenuBarHandle, MENUBAR_DIAGNOSE_FIND_DRIVE, nullptr, PanelHandle);
    const int finder = DriveFinderPanel();
    int ticks = 0;
    // Its ticks are counted only if FindDrive processes events while it waits for an answer.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    // The user presses Cancel while the second attempt waits.
    int attemptsSeen = 0;
    const FinderRun run = FindDrive({port}, true, 9600, [&](const FinderProgress& p) {
        attemptsSeen = p.attempt;
        // Progress is reported before the attempt's read, so 50 ms later the cancel falls into the
        // wait of attempt 2. The panel number is captured by value because the callback runs
        // later.
        if (p.attempt == 2)
            QTimer::singleShot(50, [finder] {
                FinderControlCB(finder, FINDER_CANCEL, EVENT_COMMIT, nullptr, 0, 0);
            });
    });
    EXPECT_TRUE(run.cancelled);
    EXPECT_EQ(run.attempts, 2) << "the read in flight ends, nothing after it starts";
    EXPECT_EQ(attemptsSeen, 2);
    EXPECT_TRUE(run.answers.empty());
    EXPECT_GT(ticks, 5) << "the window's timers ran during the search";
    EXPECT_FALSE(DriveFinderRunning());
    EXPECT_EQ(ComOpen, 0);
}

} // namespace
