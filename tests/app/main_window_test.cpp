// Start-up state, shutdown, the failure reporter and the display refresh on the real window.
#include "app/vortana_morvex.h"
#include "bus/comm_error.h"
#include "params/display_refresh.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/app_identity.h"
#include "platform/ui/resource_path.h"
#include "platform/ui/ui_testing.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "state/window_handles.h"
#include "support/main_window_fixture.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <string>

namespace {

// Reads a numeric control as a double. The start value -12345.0 is one that no test here expects,
// so a failed GetCtrlVal also makes the caller's comparison fail. The check is an EXPECT because
// the fatal ASSERT macros cannot be used in a function that returns a value.
double realVal(int panel, int ctrl) {
    double v = -12345.0;
    EXPECT_EQ(GetCtrlVal(panel, ctrl, &v), 0) << "control " << ctrl;
    return v;
}

// The index counts from zero, so 3 means page four. Because dimmed starts at -1, an attribute that
// was never written reads as not dimmed.
bool pageDimmed(int index) {
    int dimmed = -1;
    GetTabPageAttribute(PanelHandle, PANEL_TAB, index, ATTR_DIMMED, &dimmed);
    return dimmed == 1;
}

std::string title() {
    std::string t;
    GetPanelAttribute(PanelHandle, ATTR_TITLE, &t);
    return t;
}

using MainWindow = MainWindowTest;
// Cases that only look at the window as it was loaded share one.
using MainWindowAsLoaded = SharedWindowTest;

TEST_F(MainWindowAsLoaded, StartsOnPageOneUnlinkedInGerman) {
    int active = -1;
    GetActiveTabPage(PanelHandle, PANEL_TAB, &active);
    EXPECT_EQ(active, 0);
    EXPECT_EQ(LangEnglish, 0);
    EXPECT_EQ(DriverLinked, 0);
    EXPECT_EQ(BusBusy, 0);
    EXPECT_EQ(ComOpen, 0);
    EXPECT_FALSE(ComIsOpen(ComPort));
    // Handles of loaded panels are positive, so a zero or negative entry would mean that a page
    // was not loaded.
    for (int p : TabPages)
        EXPECT_GT(p, 0);
    EXPECT_GT(MenuBarHandle, 0);
    // The German language file gives the title; without one it stays "Fehler".
    EXPECT_FALSE(title().empty());
    EXPECT_TRUE(popups.empty());
}

// The desktop finds the window's entry by its class and app id, and shows the entry's icon.
TEST_F(MainWindowAsLoaded, CarriesTheIconAndTheClassTheDesktopEntryNames) {
    QWidget* window = GetPanelWidget(PanelHandle);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->windowIcon().isNull());
    // A QIcon built from a file name can be non-null although the file gives no image. Asking for
    // a pixmap proves that there is something to draw.
    EXPECT_FALSE(window->windowIcon().pixmap(48, 48).isNull());
    EXPECT_EQ(QCoreApplication::applicationName(), QLatin1String(kWindowClass));
    EXPECT_EQ(QGuiApplication::desktopFileName(), QLatin1String(kDesktopAppId));
}

TEST_F(MainWindow, TitleStaysFehlerWithoutLanguageFile) {
    QTemporaryDir empty;
    // The fixture's window has to go first, and the folder has to change before the reload,
    // because the title is settled while the window loads. The layout comes from its own path, so
    // loading still succeeds with an empty resource folder.
    DiscardAllPanels();
    SetResourceFolder(empty.path().toStdString());
    ASSERT_EQ(LoadMainWindow(TestLayoutPath().c_str()), 0);
    EXPECT_EQ(title(), "Fehler");
}

// Runs the event loop until a callback quits it; `action` runs once the loop is up.
int runLoopWith(std::function<void()> action) {
    // The zero timer fires only once an event loop is running. Calling the action directly would
    // ask the loop to quit before RunUserInterface had started it.
    QTimer::singleShot(0, action);
    return RunUserInterface();
}

TEST_F(MainWindow, QuitButtonAndCloseBoxEndTheLoopAndCloseTheLink) {
    ASSERT_EQ(connectDrive(), 0);
    ASSERT_EQ(DriverLinked, 1);
    auto* quit = qobject_cast<QAbstractButton*>(GetCtrlWidget(PanelHandle, PANEL_QUIT));
    ASSERT_NE(quit, nullptr);
    // click() sends the button's real signal, so the callback runs as it would for a user. A
    // result of 0 is the normal end of the loop.
    EXPECT_EQ(runLoopWith([quit] { quit->click(); }), 0);
    EXPECT_EQ(ComOpen, 0);
    EXPECT_EQ(DriverLinked, 0);
    EXPECT_FALSE(ComIsOpen(ComPort));
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_CONNECT), 0);

    // The first half closed the link, so it is opened again; otherwise the checks after the close
    // event would pass without anything having been closed.
    ASSERT_EQ(connectDrive(), 0);
    QWidget* window = GetPanelWidget(PanelHandle);
    EXPECT_EQ(runLoopWith([window] {
                  // sendEvent delivers synchronously and does not take ownership, so the event can
                  // live on the stack.
                  QCloseEvent close;
                  QCoreApplication::sendEvent(window, &close);
              }),
              0);
    EXPECT_EQ(ComOpen, 0);
    EXPECT_FALSE(ComIsOpen(ComPort));
    EXPECT_TRUE(popups.empty());
}

TEST_F(MainWindow, PortSelectorOffersAndPreselectsTheListedDrive) {
    // The port is obtained before the window is loaded again, so that the selector under test is
    // filled with the drive already in the list.
    const int port = drivePort(); // listed in VORTANA_MORVEX_PORTS after the machine's ports
    DiscardAllPanels();
    ASSERT_EQ(LoadMainWindow(TestLayoutPath().c_str()), 0);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_COMPORT), port);
    int index = -1;
    GetCtrlIndex(PanelHandle, PANEL_COMPORT, &index);
    char label[256] = "";
    GetLabelFromIndex(PanelHandle, PANEL_COMPORT, index, label, sizeof label);
    // Only the device path has to appear in the label; other text around it is allowed.
    EXPECT_NE(std::string(label).find(drive().devicePath()), std::string::npos) << label;
    int items = 0;
    GetCtrlAttribute(PanelHandle, PANEL_COMPORT, ATTR_NUM_ITEMS, &items);
    EXPECT_EQ(items, static_cast<int>(ComPortDevices().size()));
}

TEST_F(MainWindowAsLoaded, FocusChangesDoNothing) {
    EXPECT_EQ(panelCB(PanelHandle, EVENT_GOT_FOCUS, nullptr, 0, 0), 0);
    EXPECT_EQ(panelCB(PanelHandle, EVENT_LOST_FOCUS, nullptr, 0, 0), 0);
    EXPECT_NE(GetPanelWidget(PanelHandle), nullptr);
}

TEST(Program, MissingLayoutFileEndsWithMinusOne) {
    QTemporaryDir dir;
    const QString exe = dir.filePath("Vortana_Morvex");
    // The program is copied alone into an empty folder, so no layout file lies beside it. It runs
    // as a separate process because the exit code is what gets checked.
    ASSERT_TRUE(QFile::copy(QString(MORVEX_BINARY_DIR) + "/Vortana_Morvex", exe));
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    tool.setProcessEnvironment(env);
    tool.start(exe, {});
    // This is also false when the program could not be started, so the exit checks below only see
    // a process that really ran.
    ASSERT_TRUE(tool.waitForFinished(20000));
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 255); // -1 as the process sees it
}

struct ReportCase {
    int code;
    int english;
    const char* title;
    const char* text;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// in place of its raw bytes.
void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << "code " << c.code << (c.english ? ", English" : ", German");
}

class FailureReport : public MainWindowTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(FailureReport, ShowsTheCodesMessageAndDropsTheLink) {
    const ReportCase& c = GetParam();
    ASSERT_EQ(connectDrive(), 0);
    ASSERT_EQ(ctrlInt(PanelHandle, PANEL_LINKED), 1);
    // Clearing after the connection means that the single popup expected below can only come from
    // ReportCommError. The language must be set before that call, as it selects the texts.
    popups.clear();
    LangEnglish = c.english;
    ReportCommError(c.code);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].title, c.title);
    EXPECT_EQ(popups[0].text, c.text);
    // The window title is the same in both languages, unlike the popup's title.
    EXPECT_EQ(title(), "Fehler");
    EXPECT_EQ(DriverLinked, 0);
    EXPECT_EQ(ComOpen, 0);
    EXPECT_FALSE(ComIsOpen(ComPort));
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_CONNECT), 0);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_LINKED), 0);
}

// Codes 2, 3 and 4 are tried in both languages. The codes -1 and -2 share one text, whichever
// language is set. The strings are compared exactly, so a change of spelling in the program must
// be made here too.
INSTANTIATE_TEST_SUITE_P(
    Codes, FailureReport,
    ::testing::Values(ReportCase{2, 0, "Kommunikationsfehler", "invail device."},
                      ReportCase{2, 1, "Communication error", "invail device."},
                      ReportCase{3, 0, "Kommunikationsfehler", "CRC error"},
                      ReportCase{3, 1, "Communication error", "CRC error"},
                      ReportCase{4, 0, "Kommunikationsfehler",
                                 "Verbindung konnte nicht hergestellt werden!"},
                      ReportCase{4, 1, "Communication error",
                                 "Connection could not be established,ERROR_MISSDATA"},
                      ReportCase{-1, 0, "Kommunikationsfehler", "Unknow devices"},
                      ReportCase{-2, 1, "Communication error", "Unknow devices"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so a minus sign is spelled
        // out: code -1 in German becomes "Minus1German".
        const ReportCase& c = info.param;
        return (c.code < 0 ? "Minus" + std::to_string(-c.code) : std::to_string(c.code)) +
               (c.english ? "English" : "German");
    });

TEST_F(MainWindow, ModeSelectDecidesWhichOfPagesFourAndFiveIsUsable) {
    const struct {
        int mode;
        bool page4Dimmed, page5Dimmed;
    } cases[] = {{1, false, true}, {2, true, false}, {0, true, true}, {3, true, true}};
    // All modes run on the same window, so the step from 1 to 2 also proves that page five, dimmed
    // before, becomes usable again. Modes 0 and 3 leave both pages dimmed.
    for (const auto& c : cases) {
        MB_Data[36] = c.mode;
        UpdateParameterDisplay();
        EXPECT_EQ(ctrlInt(page(1), TAB1_MODE_SELECT), c.mode);
        EXPECT_EQ(pageDimmed(3), c.page4Dimmed) << c.mode;
        EXPECT_EQ(pageDimmed(4), c.page5Dimmed) << c.mode;
        for (int other : {0, 1, 2, 5})
            EXPECT_FALSE(pageDimmed(other));
    }
}

TEST_F(MainWindow, RefreshShowsBitFieldsThroughTheCaches) {
    // 165 is binary 1010 0101: bits 0 to 2 give 5, bit 3 gives 0, bits 4 to 6 give 2 and bit 7
    // gives 1. 2618 is binary 1010 0011 1010: bits 4 to 5 give 3, bits 8 to 9 give 2, and bits 1,
    // 3 and 11 are set.
    MB_Data[9] = 165;
    MB_Data[10] = 2618;
    UpdateParameterDisplay();
    EXPECT_EQ(Reg9Cache, 165);
    EXPECT_EQ(Reg10Cache, 2618);
    const struct {
        int ctrl, value;
    } fields[] = {
        {TAB1_R9_BITS0_2, 5},  {TAB1_R9_BIT3, 0},     {TAB1_R9_BITS4_6, 2},
        {TAB1_R9_BIT7, 1},     {TAB1_R10_BIT1, 1},    {TAB1_R10_BIT3, 1},
        {TAB1_R10_BITS4_5, 3}, {TAB1_R10_BITS8_9, 2}, {TAB1_R10_BIT11, 1},
    };
    for (const auto& f : fields)
        EXPECT_EQ(ctrlInt(page(1), f.ctrl), f.value) << f.ctrl;
}

TEST_F(MainWindow, RefreshShowsPairsLiveValuesAndPlainFields) {
    MB_Data[2] = -1; // as a file load can leave it
    MB_Data[4] = 65535;
    MB_Data[5] = 1;
    MB_Data[6] = 2;
    MB_Data[7] = 65535;
    MB_Data[8] = 32768;
    MB_Data[66] = 4660;
    MB_Data[67] = 1;
    MB_Data[68] = 65535;
    MB_Data[69] = 65535;
    MB_Data[11] = 1234;
    MB_Data[49] = 70000;
    MB_Data[87] = 42;
    UpdateParameterDisplay();
    // The -1 is taken as unsigned 32 bits, 4294967295, and shown in hundredths.
    EXPECT_DOUBLE_EQ(realVal(PanelHandle, PANEL_LIVE_R2), 42949672.95);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_LIVE_R4), 65535);
    // The lower register holds the low word: 2 * 65536 + 1 = 131073. Registers 66 and 67 follow
    // the same order, 1 * 65536 + 4660 = 70196, and two words of 65535 read as the signed value
    // -1.
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_LIVE_R5_R6), 131073);
    // Registers 7 and 8 are shown as signed 16-bit numbers, so 65535 becomes -1 and 32768 becomes
    // -32768, while register 4 keeps 65535 unsigned.
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_LIVE_R7), -1);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_LIVE_R8), -32768);
    EXPECT_EQ(ctrlInt(page(6), TAB6_R66_R67), 70196);
    EXPECT_EQ(ctrlInt(page(6), TAB6_R68_R69), -1);
    EXPECT_EQ(ctrlInt(page(2), TAB2_R11), 1234);
    // A plain field is passed on whole: 70000 does not fit in 16 bits and must not be cut to 4464.
    EXPECT_EQ(ctrlInt(page(3), TAB3_STEP_PARAM_4), 70000);
    EXPECT_EQ(ctrlInt(page(6), TAB6_R87), 42);
}

} // namespace
