// The port selector: read afresh when its list opens and when devices come or go, the choice
// kept by device path; entries with number, path and the adapter's description and stable name;
// the preferred port preselected. And the device watch on which the refresh relies.
#include "app/port_selector.h"
#include "app/session.h"
#include "app/vortana_morvex.h"
#include "platform/serial/port_watch.h"
#include "platform/serial/serial_port.h"
#include "platform/serial/serial_port_win.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/user_settings.h"
#include "state/control_ids.h"
#include "state/window_handles.h"
#include "support/listed_ports.h"
#include "support/main_window_fixture.h"
#include "support/pty_pair.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string selectorText() {
    auto* combo = qobject_cast<QComboBox*>(GetCtrlWidget(PanelHandle, PANEL_COMPORT));
    return combo ? combo->currentText().toStdString() : std::string();
}

int itemCount() {
    int n = 0;
    GetCtrlAttribute(PanelHandle, PANEL_COMPORT, ATTR_NUM_ITEMS, &n);
    return n;
}

class PortSelector : public MainWindowTest {
protected:
    void TearDown() override {
        UnlistPort(m_second.devicePath());
        UnlistPort(m_first.devicePath());
        MainWindowTest::TearDown();
    }
    // Opens the selector's list as the user does, and closes it again.
    static void openList() {
        auto* combo = qobject_cast<QComboBox*>(GetCtrlWidget(PanelHandle, PANEL_COMPORT));
        combo->showPopup();
        QApplication::processEvents();
        combo->hidePopup();
    }
    PtyPair m_first;
    PtyPair m_second;
};

TEST_F(PortSelector, OpeningTheListReadsThePortsAfreshAndKeepsTheChoiceByPath) {
    ASSERT_TRUE(m_first.isOpen() && m_second.isOpen());
    const int first = ListPort(m_first.devicePath());
    ASSERT_GT(first, 0);
    FillPortSelector();
    SetCtrlVal(PanelHandle, PANEL_COMPORT, first);
    const int before = itemCount();

    // A device appears in front of the chosen one: the numbers move, the choice does not.
    UnlistPort(m_first.devicePath());
    ListPort(m_second.devicePath());
    ListPort(m_first.devicePath());
    EXPECT_EQ(itemCount(), before) << "not read again until the list opens";
    openList();
    EXPECT_EQ(itemCount(), before + 1);
    EXPECT_EQ(SelectedPortDevice(), m_first.devicePath());
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_COMPORT), ComPortNumberOf(m_first.devicePath()));
    EXPECT_EQ(selectorText(), "COM" + std::to_string(ComPortNumberOf(m_first.devicePath())) + "  " +
                                  m_first.devicePath());

    // The chosen device goes away: the preferred port is chosen instead.
    UnlistPort(m_first.devicePath());
    RefreshPortSelector();
    EXPECT_EQ(SelectedPortDevice(), m_second.devicePath());
}

TEST_F(PortSelector, PreselectsTheLastUsedPortElseTheListedOne) {
    const int first = ListPort(m_first.devicePath());
    const int second = ListPort(m_second.devicePath());
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    const struct {
        const char* name;
        std::string last;
        int expected;
    } cases[] = {
        {"nothing kept: the first listed device", "", first},
        {"the port used last", m_second.devicePath(), second},
        {"the port used last is gone", "/dev/gone", first},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUserSetting(kLastPortSetting, c.last);
        FillPortSelector();
        EXPECT_EQ(ctrlInt(PanelHandle, PANEL_COMPORT), c.expected);
        EXPECT_EQ(PreferredPortNumber(c.last), c.expected);
    }
    SetUserSetting(kLastPortSetting, "");
}

// The README's run command names its simulated drive with --port: the start-up preselects it
// whatever the settings remember, and lists it even when VORTANA_MORVEX_PORTS does not.
TEST_F(PortSelector, ThePortGivenOnTheCommandLineWinsOverTheRememberedOne) {
    ASSERT_GT(ListPort(m_first.devicePath()), 0);
    SetUserSetting(kLastPortSetting, m_first.devicePath());
    RestoreSession();
    ASSERT_EQ(SelectedPortDevice(), m_first.devicePath()) << "the remembered port, as before";

    std::string device = m_second.devicePath(); // not listed anywhere
    std::string program = "Vortana_Morvex", option = "--port", joined = "--port=" + device;
    char* spaced[] = {program.data(), option.data(), device.data(), nullptr};
    char* glued[] = {program.data(), joined.data(), nullptr};
    EXPECT_EQ(PortOption(2, glued), device);
    ASSERT_EQ(PortOption(3, spaced), device);
    RequestPortDevice(PortOption(3, spaced)); // as the start-up does, before RestoreSession
    RestoreSession();
    EXPECT_EQ(SelectedPortDevice(), device);
    EXPECT_NE(selectorText().find(device), std::string::npos) << selectorText();

    RequestPortDevice({});
    SetUserSetting(kLastPortSetting, "");
}

TEST(PortEntryLabel, ShowsNumberPathAndWhatTheAdapterTells) {
    ComPortInfo plain;
    plain.number = 1;
    plain.device = "/dev/ttyS0";
    EXPECT_EQ(PortEntryLabel(plain), "COM1  /dev/ttyS0");
    ComPortInfo usb;
    usb.number = 3;
    usb.device = "/dev/ttyUSB0";
    usb.usb = true;
    usb.description = "FTDI FT232R USB UART S/N A10K3X9F";
    usb.byIdName = "usb-FTDI_FT232R_USB_UART_A10K3X9F-if00-port0";
    EXPECT_EQ(PortEntryLabel(usb), "COM3  /dev/ttyUSB0  FTDI FT232R USB UART S/N A10K3X9F  "
                                   "(usb-FTDI_FT232R_USB_UART_A10K3X9F-if00-port0)");
}

// Windows names its ports COM1..COM256 and describes every one: the selector shows that name,
// not the place in the list, and the list runs by the number (COM2 before COM10).
TEST(PortEntryLabel, ShowsAWindowsPortByItsOwnName) {
    ComPortInfo port;
    port.number = 2;
    port.device = "COM10";
    port.description = "FTDI USB Serial Port";
    EXPECT_EQ(PortEntryLabel(port), "COM10  FTDI USB Serial Port");
    port.description.clear();
    EXPECT_EQ(PortEntryLabel(port), "COM10");
}

TEST(WindowsPortNames, AreNumberedAndSortedByTheirNumber) {
    const struct {
        const char* name;
        int number;
    } names[] = {{"COM1", 1},    {"COM9", 9},  {"COM10", 10},    {"COM256", 256}, {"COM257", 0},
                 {"COM0", 0},    {"COM01", 0}, {"COM", 0},       {"com5", 0},     {"COM5x", 0},
                 {"COM1000", 0}, {"LPT1", 0},  {"/dev/ttyS0", 0}};
    for (const auto& n : names)
        EXPECT_EQ(WindowsComNumber(n.name), n.number) << n.name;

    std::vector<std::string> ports{"COM10", "\\\\.\\CNCA0", "COM2", "COM256", "COM1"};
    std::sort(ports.begin(), ports.end(), WindowsPortNameBefore);
    EXPECT_EQ(ports, (std::vector<std::string>{"COM1", "COM2", "COM10", "COM256", "\\\\.\\CNCA0"}));
}

TEST(SerialByIdName, FindsTheStableLinkToADevice) {
    PtyPair adapter;
    PtyPair other;
    ASSERT_TRUE(adapter.isOpen() && other.isOpen());
    QTemporaryDir byId;
    const QString name = QStringLiteral("usb-Maker_Adapter_0001-if00-port0");
    ASSERT_TRUE(
        QFile::link(QString::fromStdString(other.devicePath()), byId.filePath("usb-Other")));
    ASSERT_TRUE(QFile::link(QString::fromStdString(adapter.devicePath()), byId.filePath(name)));
    const std::string folder = byId.path().toStdString();
    EXPECT_EQ(SerialByIdName(adapter.devicePath(), folder), name.toStdString());
    EXPECT_EQ(SerialByIdName("/dev/null", folder), "");
    EXPECT_EQ(SerialByIdName(adapter.devicePath(), "/no/such/folder"), "");
}

// Runs the event loop until `done` or a generous guard against a hang has passed.
bool processUntil(const std::function<bool()>& done) {
    QDeadlineTimer guard(30000);
    while (!done() && !guard.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(PortWatch, CallsBackWhenADeviceComesOrGoes) {
    EnsureUserInterface();
    QTemporaryDir dev;
    const QString later = dev.filePath("serial");
    int calls = 0;
    const int watch = StartPortWatch([&] { ++calls; },
                                     {dev.path().toStdString(), later.toStdString() + "/by-id"});
    ASSERT_GT(watch, 0);

    QFile node(dev.filePath("ttyUSB0"));
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    node.close();
    ASSERT_TRUE(processUntil([&] { return calls == 1; })) << "a device appeared";

    // A folder made later is watched from then on.
    ASSERT_TRUE(QDir().mkpath(later + "/by-id"));
    ASSERT_TRUE(processUntil([&] { return calls == 2; }));
    ASSERT_TRUE(QFile::link(dev.filePath("ttyUSB0"), later + "/by-id/usb-Maker-port0"));
    ASSERT_TRUE(processUntil([&] { return calls == 3; })) << "its stable name appeared";

    ASSERT_TRUE(QFile::remove(dev.filePath("ttyUSB0")));
    ASSERT_TRUE(processUntil([&] { return calls == 4; })) << "the device went away";

    StopPortWatch(watch);
    QFile again(dev.filePath("ttyUSB1"));
    ASSERT_TRUE(again.open(QIODevice::WriteOnly));
    again.close();
    QDeadlineTimer quiet(1000); // longer than a burst takes to settle
    while (!quiet.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(calls, 4) << "a stopped watch stays quiet";
}

// The lookout of the self-healing link: it looks again and again while nothing changes, so a
// device that is there can be tried once more, and it may be ended from inside its own call.
TEST(PortWatch, ALookoutLooksAgainUntilItIsEndedFromItsOwnCall) {
    EnsureUserInterface();
    QTemporaryDir dev;
    int looks = 0;
    int lookout = 0;
    lookout = StartPortLookout(
        [&] {
            if (++looks == 3) StopPortWatch(lookout);
        },
        50, {dev.path().toStdString()});
    ASSERT_GT(lookout, 0);
    ASSERT_TRUE(processUntil([&] { return looks == 3; })) << "nothing changed, yet it looks";
    QDeadlineTimer quiet(1000);
    while (!quiet.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(looks, 3) << "ended by its own call, it stays quiet";
}

// A device is known by what it leads to and when that was made: one made again under the same
// names is another; one that is not there has no identity.
TEST(PortDeviceIdentity, TellsADeviceMadeAgainFromTheOneBefore) {
    QTemporaryDir dev;
    const QString node = dev.filePath("ttyUSB0");
    const QString stable = dev.filePath("usb-Maker-port0");
    EXPECT_EQ(PortDeviceIdentity(stable.toStdString()), "") << "not there";
    QFile made(node);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    ASSERT_TRUE(QFile::link(node, stable));
    const std::string first = PortDeviceIdentity(stable.toStdString());
    EXPECT_NE(first.find(node.toStdString()), std::string::npos) << first;
    EXPECT_EQ(PortDeviceIdentity(stable.toStdString()), first) << "the same while it stays";

    ASSERT_TRUE(QFile::remove(node));
    EXPECT_EQ(PortDeviceIdentity(stable.toStdString()), "") << "a link to nothing";
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the time counts milliseconds
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    const std::string again = PortDeviceIdentity(stable.toStdString());
    EXPECT_FALSE(again.empty());
    EXPECT_NE(again, first) << "made again under the same names";
}

} // namespace
