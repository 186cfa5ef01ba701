// A port the user may not open (a device file with mode 000): the open-failure box as always,
// and the status line says why, names the group that owns the device and how to join it, in
// the language in force. The waits run in simulated time: once the port opens, the read on the
// silent line meets its time-out at once instead of after a second.
#include "app/vortana_morvex.h"
#include "link/connection.h"
#include "link/port_permission.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/window_handles.h"
#include "support/listed_ports.h"
#include "support/main_window_fixture.h"
#include "support/pty_pair.h"
#include "support/simulated_time.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

std::string ownerGroup(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return {};
    const group* g = getgrgid(info.st_gid);
    return g ? g->gr_name : std::to_string(info.st_gid);
}

// Runs `action` as an unprivileged user when the test runs as root (root may open anything).
void withoutPrivileges(const std::function<void()>& action) {
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(seteuid(65534), 0) << "cannot drop to nobody";
    }
    action();
    if (root) {
        ASSERT_EQ(seteuid(0), 0);
    }
}

struct Case {
    const char* name;
    int english;
    const char* opening;
    const char* message;
};

class PortPermission : public MainWindowTest, public testing::WithParamInterface<Case> {
protected:
    void TearDown() override {
        SetFarEndQuiet({});
        UnlistPort(m_pty.devicePath());
        MainWindowTest::TearDown();
    }
    // Lists the pseudo-terminal as a port and returns its number. Its far end is this test,
    // which never answers: a read on it owes nothing from the start.
    int listSilentLine() {
        const int port = ListPort(m_pty.devicePath());
        SetFarEndQuiet([port](int p) { return p == port; });
        return port;
    }
    PtyPair m_pty;

private:
    SimulatedTime m_simulatedTime;
};

TEST_P(PortPermission, StatusLineNamesTheGroupAndHowToJoinIt) {
    const Case& c = GetParam();
    ASSERT_TRUE(m_pty.isOpen());
    const std::string device = m_pty.devicePath();
    ASSERT_EQ(chmod(device.c_str(), 0), 0);
    const int port = listSilentLine();
    ASSERT_GT(port, 0);
    FillPortSelector();
    LangEnglish = c.english;
    SetCtrlVal(PanelHandle, PANEL_COMPORT, port);
    SetCtrlVal(PanelHandle, PANEL_CONNECT, 1);
    int result = 0;
    withoutPrivileges(
        [&] { result = connect_CB(PanelHandle, PANEL_CONNECT, EVENT_COMMIT, nullptr, 0, 0); });

    EXPECT_EQ(result, -1);
    EXPECT_EQ(ComOpen, 0);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].title, GetRS232ErrorString(kComNoPermission));
    EXPECT_EQ(popups[0].text, c.message);
    std::string status;
    GetPanelStatusText(PanelHandle, &status);
    const std::string group = ownerGroup(device);
    ASSERT_FALSE(group.empty());
    EXPECT_EQ(status, PortPermissionText(device, group));
    EXPECT_EQ(status.rfind(c.opening, 0), 0u) << status;
    EXPECT_NE(status.find(device), std::string::npos);
    EXPECT_NE(status.find("usermod -aG " + group + " $USER"), std::string::npos) << status;

    // Once the port opens (nothing answers on it, so the link fails after), the help goes away.
    ASSERT_EQ(chmod(device.c_str(), 0600), 0);
    SetCtrlVal(PanelHandle, PANEL_CONNECT, 1);
    connect_CB(PanelHandle, PANEL_CONNECT, EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_EQ(popups.size(), 2u) << "the failure of the silent line";
    GetPanelStatusText(PanelHandle, &status);
    EXPECT_EQ(status, "");
}

// A port held by someone else (here: this program, which has it open already; on Windows any
// other program): the box as always, and the status line says the port is held, in place of
// the permission help, in the language in force.
TEST_P(PortPermission, StatusLineSaysWhenAnotherProgramHoldsThePort) {
    const Case& c = GetParam();
    ASSERT_TRUE(m_pty.isOpen());
    const std::string device = m_pty.devicePath();
    const int port = listSilentLine();
    ASSERT_GT(port, 0);
    FillPortSelector();
    LangEnglish = c.english;
    ASSERT_EQ(OpenComConfig(port, "", 9600, kParityNone, 8, 1, 512, 512), kComNoError);
    SetCtrlVal(PanelHandle, PANEL_COMPORT, port);
    SetCtrlVal(PanelHandle, PANEL_CONNECT, 1);
    EXPECT_EQ(connect_CB(PanelHandle, PANEL_CONNECT, EVENT_COMMIT, nullptr, 0, 0), -1);
    EXPECT_EQ(ComOpen, 0);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].title, GetRS232ErrorString(kComInUse));
    EXPECT_EQ(popups[0].text, c.message);
    std::string status;
    GetPanelStatusText(PanelHandle, &status);
    EXPECT_EQ(status, PortHeldText(device));
    EXPECT_EQ(status.rfind(device + (c.english ? " is held by another program."
                                               : " ist von einem anderen Programm belegt."),
                           0),
              0u)
        << status;

    // Released, the port opens (nothing answers on it, so the link fails after); the help goes.
    ASSERT_EQ(CloseCom(port), kComNoError);
    SetCtrlVal(PanelHandle, PANEL_CONNECT, 1);
    connect_CB(PanelHandle, PANEL_CONNECT, EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_EQ(popups.size(), 2u) << "the failure of the silent line";
    GetPanelStatusText(PanelHandle, &status);
    EXPECT_EQ(status, "");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, PortPermission,
                         testing::Values(Case{"German", 0, "Keine Berechtigung für ",
                                              "Bitte ueberpruefen Sie Ihre Porteinstellungen!"},
                                         Case{"English", 1, "No permission to open ",
                                              "Please check port setup!"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
