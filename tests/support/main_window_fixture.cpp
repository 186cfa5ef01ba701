/*
 * Loads the main window for each test and takes it down again, with popups going to the recorder.
 * The drive is created by drivePort(), which drive() and connectDrive() go through, so a test that
 * needs none runs without one. The frame helpers read the drive's request log and therefore start
 * it too.
 */
#include "support/main_window_fixture.h"

#include "app/program_state.h"
#include "app/vortana_morvex.h"
#include "bus/comm_error.h"
#include "link/connection.h"
#include "platform/ui/resource_path.h"
#include "platform/ui/ui_testing.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/window_handles.h"

std::string TestLayoutPath() {
    return std::string(MORVEX_BINARY_DIR) + "/Vortana_Morvex.uir";
}

void MainWindowTest::SetUp() {
    EnsureUserInterface();
    ResetProgramState();
    SetResourceFolder(MORVEX_BINARY_DIR);
    // Recording starts before the load, so that a popup raised while loading is recorded instead
    // of shown.
    startRecording();
    ASSERT_EQ(LoadMainWindow(TestLayoutPath().c_str()), 0);
}

void MainWindowTest::TearDown() {
    // The link is closed while the drive at its far end still exists; the drive goes only after
    // the panels.
    CloseLink();
    DiscardAllPanels();
    stopRecording();
    SetResourceFolder("");
    m_drive.reset();
    ResetProgramState();
}

sim::DriveSim& MainWindowTest::drive() {
    // Called for its side effect: it creates m_drive, which the next line dereferences.
    drivePort();
    return m_drive->sim();
}

int MainWindowTest::drivePort() {
    if (!m_drive) {
        m_drive = std::make_unique<InProcessDrive>(driveOptions());
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function
        // returning int does not allow.
        EXPECT_NE(m_drive->start(), 0) << m_drive->sim().errorText();
        FillPortSelector(); // the selector offers the ports known when it is filled
    }
    return m_drive->port();
}

int MainWindowTest::connectDrive() {
    const int port = drivePort();
    SetCtrlVal(PanelHandle, PANEL_COMPORT, port);
    SetCtrlVal(PanelHandle, PANEL_CONNECT, 1);
    // Connecting and disconnecting pass the same arguments, so the switch value set beforehand is
    // what tells them apart.
    return connect_CB(PanelHandle, PANEL_CONNECT, EVENT_COMMIT, nullptr, 0, 0);
}

void MainWindowTest::disconnectDrive() {
    SetCtrlVal(PanelHandle, PANEL_CONNECT, 0);
    connect_CB(PanelHandle, PANEL_CONNECT, EVENT_COMMIT, nullptr, 0, 0);
}

void MainWindowTest::linkDriveQuietly() {
    ASSERT_EQ(connectDrive(), 0);
    ASSERT_EQ(DriverLinked, 1);
    SetCtrlAttribute(PanelHandle, PANEL_TIMER, ATTR_ENABLED, 0);
    clearFrames();
}

int MainWindowTest::ctrlInt(int panel, int ctrl) {
    int value = -12345;
    EXPECT_EQ(GetCtrlVal(panel, ctrl, &value), 0) << "control " << ctrl;
    return value;
}

int MainWindowTest::page(int number) const {
    // Pages count from 1, the array from 0: page 6 is TabPages[5].
    return TabPages[number - 1];
}

std::vector<std::vector<uint8_t>> MainWindowTest::frames() {
    return Frames(drive());
}

std::vector<Request> MainWindowTest::requests() {
    return Requests(drive());
}

void MainWindowTest::clearFrames() {
    drive().clearRequestLog();
}

std::vector<WrittenRegister> MainWindowTest::writes() {
    std::vector<WrittenRegister> result;
    for (const Request& r : requests())
        if (r.function == kFunctionWriteSingle) result.push_back({r.reg, r.value});
    return result;
}
