// The real main window loaded from the real layout file, popups recorded instead of shown,
// and a simulated drive on a pseudo-terminal that the tests connect through the connect switch.
#pragma once

#include "platform/ui/ui_runtime.h"
#include "sim/drive_sim.h"
#include "support/drive_fixture.h"
#include "support/popup_recorder.h"
#include "support/request_log.h"
#include "support/ui_app.h"

#include <gtest/gtest.h>

class QWidget;

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A write-single request seen by the drive.
struct WrittenRegister {
    int reg;
    int value;
    bool operator==(const WrittenRegister&) const = default;
};

// Popups are recorded and answered through the PopupRecorder members (popups, confirmAnswer,
// fileAnswers, onPopup).
class MainWindowTest : public ::testing::Test, protected PopupRecorder {
protected:
    // Override for another drive (device code, faults, ...).
    virtual sim::DriveSimOptions driveOptions() const { return {}; }
    void SetUp() override;
    void TearDown() override;

    // The drive, started on first use.
    sim::DriveSim& drive();
    int drivePort();
    // Selects the drive's port and turns the connect switch on; returns connect_CB's result.
    int connectDrive();
    // Turns the connect switch off.
    void disconnectDrive();
    // Connects the drive and stops the status timer, so only the test's own frames go out (tests
    // deliver ticks themselves); forgets the connection's frames.
    void linkDriveQuietly();

    // The value of an integer control, and of a field on page 1..6.
    static int ctrlInt(int panel, int ctrl);
    int field(int pageNo, int ctrl) const { return ctrlInt(page(pageNo), ctrl); }

    int page(int number) const;
    // Frames the drive received since the last clear: their bytes, what they ask for, and the
    // write requests among them.
    std::vector<std::vector<uint8_t>> frames();
    std::vector<Request> requests();
    std::vector<WrittenRegister> writes();
    void clearFrames();

private:
    std::unique_ptr<InProcessDrive> m_drive;
};

// The main window loaded once for all cases of a suite, for cases that only look at it or put
// back what they change. Each case must leave the window as it was loaded: a case that leaves a
// value, a state, a text, a window or a link behind fails, naming what changed, and the window is
// loaded afresh for the cases after it. A case that changes the window belongs to MainWindowTest.
class SharedWindowTest : public ::testing::Test, protected PopupRecorder {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;
};

// What the main window holds and the link flags, a line per control, menu item and flag: what a
// case that shares the window must leave as it found it.
std::vector<std::string> MainWindowState();

// Triggers the main window's menu item of that constant name, as the user would, and returns the
// window it opened: one that was not there before, else one shown again; nullptr for none.
QWidget* OpenFromMenu(const std::string& item);

// The path of the layout file the tests load.
std::string TestLayoutPath();
