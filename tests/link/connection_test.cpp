// The connect switch against a simulated drive on a pseudo-terminal.
#include "link/connection.h"
#include "platform/serial/serial_port.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "state/window_handles.h"
#include "support/drive_options.h"
#include "support/main_window_fixture.h"
#include "support/simulated_time.h"

#include <chrono>
#include <string>

namespace {

// v starts at -1, so if the call stores nothing, a comparison with 0 or 1 fails instead of passing
// by accident.
int ctrlAttribute(int panel, int ctrl, int attribute) {
    int v = -1;
    GetCtrlAttribute(panel, ctrl, attribute, &v);
    return v;
}

using Connection = MainWindowTest;

TEST_F(Connection, KnownDriveIsIdentifiedReadAndLinked) {
    // The registers are set before connecting because the checks below rely on the block read
    // carrying them to the pages. R66 holds the low word and R67 the high word of one page 6
    // value: 1 * 65536 + 4660 = 70196.
    drive().setRegister(11, 4321);
    drive().setRegister(36, 2);
    drive().setRegister(66, 4660);
    drive().setRegister(67, 1);
    SetCtrlVal(PanelHandle, PANEL_STATUS_BIT10, 0);
    ASSERT_EQ(connectDrive(), 0);
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_DEVICE), 2049);
    double version = 0;
    GetCtrlVal(PanelHandle, PANEL_VERSION, &version);
    EXPECT_DOUBLE_EQ(version, 10.0);
    EXPECT_EQ(ctrlInt(page(2), TAB2_R11), 4321);
    EXPECT_EQ(ctrlInt(page(1), TAB1_MODE_SELECT), 2);
    EXPECT_EQ(ctrlInt(page(6), TAB6_R66_R67), 70196);
    EXPECT_EQ(ctrlAttribute(PanelHandle, PANEL_TIMER, ATTR_ENABLED), 1);
    EXPECT_EQ(ctrlAttribute(page(1), TAB1_R9_BITS4_6, ATTR_DIMMED), 0);
    EXPECT_EQ(ctrlAttribute(page(1), TAB1_R9_BIT7, ATTR_DIMMED), 0);
    EXPECT_EQ(ctrlAttribute(PanelHandle, PANEL_STATUS_BIT10, ATTR_DIMMED), 0);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_LINKED), 1);
    EXPECT_EQ(DriverLinked, 1);
    EXPECT_EQ(ComOpen, 1);
    EXPECT_EQ(BusBusy, 0);
    EXPECT_EQ(ComPort, drivePort());
    EXPECT_EQ(BaudRate, 9600);

    // Exactly the identification and the parameter block went out.
    const std::vector<std::vector<uint8_t>> expected = {
        {0x01, 0x03, 0x00, 0x00, 0x00, 0x02, 0xC4, 0x0B},
        {0x01, 0x03, 0x00, 0x02, 0x00, 0x5A, 0x64, 0x31},
    };
    // Both frames are Modbus RTU reads (function 3) to address 1: 2 registers from 0, then 0x5A =
    // 90 registers from 2, which covers 2 to 91. Comparing the whole list also fails on a retry,
    // an extra frame or a changed order.
    EXPECT_EQ(frames(), expected);
}

TEST_F(Connection, SwitchingOffClosesThePortAndSendsNothing) {
    ASSERT_EQ(connectDrive(), 0);
    // Connecting has already sent two requests; without this the empty check at the end would
    // fail.
    clearFrames();
    disconnectDrive();
    EXPECT_EQ(DriverLinked, 0);
    EXPECT_EQ(ComOpen, 0);
    // ComOpen is the program's own flag, while this asks the serial layer, so a flag cleared
    // without closing the port is caught.
    EXPECT_FALSE(ComIsOpen(drivePort()));
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_LINKED), 0);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_DEVICE), 2049); // shown values stay
    EXPECT_TRUE(frames().empty());
    EXPECT_TRUE(popups.empty());
}

struct MissingPortCase {
    int english;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MissingPortCase.
void PrintTo(const MissingPortCase& c, std::ostream* os) {
    *os << (c.english ? "English" : "German");
}

class MissingPort : public MainWindowTest, public ::testing::WithParamInterface<MissingPortCase> {};

TEST_P(MissingPort, IsReportedWithTheLayersText) {
    LangEnglish = GetParam().english;
    // Preset to 1 so that the last check can tell an untouched indicator from one that the failed
    // connect cleared.
    SetCtrlVal(PanelHandle, PANEL_LINKED, 1);
    // A number past every listed port.
    InsertListItem(PanelHandle, PANEL_COMPORT, -1, "COM999", 999);
    SetCtrlVal(PanelHandle, PANEL_COMPORT, 999);
    SetCtrlVal(PanelHandle, PANEL_CONNECT, 1);
    EXPECT_EQ(connect_CB(PanelHandle, PANEL_CONNECT, EVENT_COMMIT, nullptr, 0, 0), -1);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].title, GetRS232ErrorString(kComBadPortNumber));
    EXPECT_EQ(popups[0].text, GetParam().text);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_CONNECT), 0);
    EXPECT_EQ(ComOpen, 0);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_LINKED), 1); // left as it was
}

INSTANTIATE_TEST_SUITE_P(
    Languages, MissingPort,
    ::testing::Values(MissingPortCase{0, "Bitte ueberpruefen Sie Ihre Porteinstellungen!"},
                      MissingPortCase{1, "Please check port setup!"}),
    [](const auto& info) { return std::string(info.param.english ? "English" : "German"); });

TEST_F(Connection, OtherEventsThanCommitDoNothing) {
    // Port and switch are set as for a real connect, which leaves the event type as the one reason
    // nothing happens.
    SetCtrlVal(PanelHandle, PANEL_COMPORT, drivePort());
    SetCtrlVal(PanelHandle, PANEL_CONNECT, 1);
    for (int event : {EVENT_LEFT_CLICK, EVENT_RIGHT_CLICK, EVENT_GOT_FOCUS})
        EXPECT_EQ(connect_CB(PanelHandle, PANEL_CONNECT, event, nullptr, 0, 0), 0);
    EXPECT_EQ(ComOpen, 0);
    EXPECT_TRUE(frames().empty());
}

class UnknownDevice : public MainWindowTest, public ::testing::WithParamInterface<int> {
protected:
    // KnownDevice inherits this, so the two suites run the same setup and differ in the device
    // codes they pass.
    sim::DriveSimOptions driveOptions() const override { return DriveWithCode(GetParam()); }
};

TEST_P(UnknownDevice, IsRefusedButThePortStaysOpenUntilSwitchedOff) {
    // A return of 0 does not mean linked: a refused or silent drive gives it too, so the outcome
    // has to be read from the flags and the popup.
    ASSERT_EQ(connectDrive(), 0);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].title, "Fehler");
    EXPECT_EQ(popups[0].text, "Unknow Devices");
    EXPECT_EQ(DriverLinked, 0);
    EXPECT_EQ(ComOpen, 1);
    EXPECT_TRUE(ComIsOpen(drivePort()));
    // Unlike after a time-out or a failed block read, the switch stays on here, matching the port
    // that is still open.
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_CONNECT), 1);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_LINKED), 0);
    EXPECT_EQ(frames().size(), 1u); // no parameter read
    disconnectDrive();
    EXPECT_FALSE(ComIsOpen(drivePort()));
    EXPECT_EQ(ComOpen, 0);
}

// These codes sit just outside the pair that KnownDevice links: 2048 is one below 2049, and 2054
// is one above 2053.
INSTANTIATE_TEST_SUITE_P(Codes, UnknownDevice, ::testing::Values(2048, 2054));

// A suite of its own is needed because adding 2049 or 2053 to UnknownDevice would run the refusal
// test on codes that link.
class KnownDevice : public UnknownDevice {};

TEST_P(KnownDevice, IsLinked) {
    ASSERT_EQ(connectDrive(), 0);
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(DriverLinked, 1);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_DEVICE), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Codes, KnownDevice, ::testing::Values(2049, 2053));

struct SilentCase {
    int english;
    const char* title;
    const char* text;
};

// In simulated time: the time-out is checked on the tool's clock.
class SilentDrive : public MainWindowTest, public ::testing::WithParamInterface<SilentCase> {
protected:
    sim::DriveSimOptions driveOptions() const override {
        sim::DriveSimOptions options;
        options.faults.fault = sim::Fault::Silence;
        return options;
    }

private:
    // As a member it lives from before SetUp() until after TearDown(), so connecting and its
    // time-out fall entirely within simulated time.
    SimulatedTime m_simulatedTime;
};

TEST_P(SilentDrive, IsReportedAfterTheTimeOut) {
    LangEnglish = GetParam().english;
    const qint64 start = WaitClockMs();
    ASSERT_EQ(connectDrive(), 0);
    // Both readings come from the clock the time-out uses; a real clock could show almost no time
    // passing.
    EXPECT_GE(WaitClockMs() - start, 900);
    EXPECT_EQ(requests(), std::vector<Request>{Read(0, 2)}) << "one identification, no retry";
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].title, GetParam().title);
    EXPECT_EQ(popups[0].text, GetParam().text);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_CONNECT), 0);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_LINKED), 0);
    EXPECT_EQ(ComOpen, 0);
    EXPECT_FALSE(ComIsOpen(drivePort()));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, SilentDrive,
    ::testing::Values(
        SilentCase{1, "Communication error", "Connection could not be established,ERROR_MISSDATA"},
        SilentCase{0, "Kommunikationsfehler", "Verbindung konnte nicht hergestellt werden!"}));

class FailingBlockRead : public MainWindowTest {
protected:
    sim::DriveSimOptions driveOptions() const override {
        sim::DriveSimOptions options;
        options.faults.fault = sim::Fault::BadCrc;
        // Request 1 is the identification and request 2 the parameter block. Garbling just the
        // second lets the device code arrive and be shown before the connect fails.
        options.faults.onlyRequest = 2;
        return options;
    }
};

TEST_F(FailingBlockRead, IsReportedAndLeavesTheBusFreeAndTheTimerOff) {
    // A marker for two checks below: the image must still hold 777 after the failed read, and page
    // 2 must not show it, as it would if the pages were refreshed from the image.
    MB_Data[11] = 777;
    // Set beforehand so that the later check for 0 proves the failure path releases the bus, not
    // merely that the flag was never raised.
    BusBusy = 1;
    ASSERT_EQ(connectDrive(), 0);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].text, "CRC error");
    EXPECT_EQ(BusBusy, 0);
    EXPECT_EQ(DriverLinked, 0);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_CONNECT), 0);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_LINKED), 0);
    EXPECT_EQ(ctrlAttribute(PanelHandle, PANEL_TIMER, ATTR_ENABLED), 0);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_DEVICE), 2049); // identification stays shown
    EXPECT_EQ(MB_Data[11], 777);                         // the failed read changed nothing
    EXPECT_NE(ctrlInt(page(2), TAB2_R11), 777);          // pages not refreshed
}

} // namespace
