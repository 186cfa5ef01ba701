// The manual opens at the page of the window or tab page in use, in the language in force, from
// the installed files; the help button and the menu's web page item keep opening the web page.
#include "app/manual.h"
#include "app/vortana_morvex.h"
#include "link_diagnostics/drive_finder.h"
#include "link_diagnostics/link_diagnostics.h"
#include "link_diagnostics/traffic_monitor.h"
#include "localization/language_selection.h"
#include "localization/message_texts.h"
#include "platform/ui/ui_desktop.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_testing.h"
#include "safety/backups_window.h"
#include "safety/compare_window.h"
#include "state/control_ids.h"
#include "state/diagnose_ids.h"
#include "state/link_flags.h"
#include "state/manual_ids.h"
#include "state/safety_ids.h"
#include "state/window_handles.h"
#include "support/main_window_fixture.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <string>
#include <vector>

// The key press as the window system delivers it: the shortcut map sees it first (as QTest does).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);

namespace {

// The fixture points the setting VORTANA_MORVEX_MANUAL at this folder, so the expected URLs and
// the file checks below share one root.
const QString kSourceManual = QStringLiteral(MORVEX_SOURCE_DIR "/docs/manual");

// Expected URLs are built with the same QUrl rules throughout, so a source path with characters
// that need escaping still compares equal as a string.
std::string fileUrl(const QString& path) {
    return QUrl::fromLocalFile(path).toString().toStdString();
}

std::string pageUrl(const char* language, const char* page) {
    return fileUrl(kSourceManual + "/" + language + "/" + page);
}

// The main window with the desktop's viewer replaced by a recorder, and the manual of the
// source tree installed where the setting points.
class ManualOpen : public MainWindowTest {
protected:
    // The variable is set before the base class builds the main window, so the manual's place is
    // known from the start. The old value is kept because the environment belongs to the whole
    // process and outlives this test.
    void SetUp() override {
        m_oldSetting = qgetenv("VORTANA_MORVEX_MANUAL");
        qputenv("VORTANA_MORVEX_MANUAL", kSourceManual.toLocal8Bit());
        MainWindowTest::SetUp();
        SetDocumentViewer([this](const std::string& url) {
            opened.push_back(url);
            // With this answer OpenFileInDefaultViewer returns 0, which the test with the '#'
            // folder asserts.
            return true;
        });
    }
    void TearDown() override {
        // The recorder holds a pointer to this fixture, so it is taken out before the fixture goes
        // away.
        SetDocumentViewer(nullptr);
        MainWindowTest::TearDown();
        // qgetenv gives a null array for a variable that was not set. Testing for null, not for
        // empty, keeps "unset" apart from "set to nothing" when the old state is put back.
        if (m_oldSetting.isNull())
            qunsetenv("VORTANA_MORVEX_MANUAL");
        else
            qputenv("VORTANA_MORVEX_MANUAL", m_oldSetting);
    }
    static void setLanguage(bool english) {
        (english ? SetLanguageEN : SetLanguageDE)(MenuBarHandle, 0, nullptr, PanelHandle);
    }
    // Makes a panel's window the active one, as a click into it does.
    static bool activate(int panel) {
        // Yields false for a panel without a widget. pressF1 does not check for that, so a test
        // asserts activate() on the same panel first.
        QWidget* window = GetPanelWidget(panel);
        if (!window) return false;
        window->show();
        window->activateWindow();
        QDeadlineTimer deadline(5000);
        // Activation arrives as an event from the window system, not within activateWindow(). The
        // loop handles events in slices of up to 20 ms and gives up after 5 seconds.
        while (QApplication::activeWindow() != window && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Asks for the state itself, not whether time ran out, so an activation that comes with
        // the last slice still counts.
        return QApplication::activeWindow() == window;
    }
    static void pressF1(int panel) {
        QWidget* window = GetPanelWidget(panel);
        // The key goes to the widget with the focus inside the window, or to the window itself
        // when none has it.
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        qt_sendShortcutOverrideEvent(target, 0, Qt::Key_F1, Qt::NoModifier, QString(), false, 1);
        QCoreApplication::processEvents();
    }

    // The URLs handed to the viewer, in order. Tests compare the whole list, so an extra opening
    // fails as much as a missing one.
    std::vector<std::string> opened;

private:
    // Null when the variable was not set before the test.
    QByteArray m_oldSetting;
};

// `page` counts from 1 like the file names, while the tab control counts from 0.
struct TabCase {
    int page;
    bool english;
    const char* file;
};

TEST_F(ManualOpen, MenuItemOpensThePageOfTheActiveTabInTheLanguageInForce) {
    const TabCase cases[] = {
        {1, false, "page-1.html"}, {2, false, "page-2.html"}, {3, false, "page-3.html"},
        {4, false, "page-4.html"}, {5, false, "page-5.html"}, {6, false, "page-6.html"},
        {1, true, "page-1.html"},  {2, true, "page-2.html"},  {3, true, "page-3.html"},
        {4, true, "page-4.html"},  {5, true, "page-5.html"},  {6, true, "page-6.html"},
    };
    for (const TabCase& c : cases) {
        SCOPED_TRACE(std::string(c.english ? "en " : "de ") + c.file);
        opened.clear();
        setLanguage(c.english);
        // Case 3 selects tab index 2 and expects page-3.html.
        ASSERT_EQ(SetActiveTabPage(PanelHandle, PANEL_TAB, c.page - 1), 0);
        OpenManual(MenuBarHandle, MENU_MANUAL, nullptr, PanelHandle);
        const char* language = c.english ? "en" : "de";
        ASSERT_EQ(opened, std::vector<std::string>{pageUrl(language, c.file)});
        // The recorder accepts any URL, so the page is also looked up on disk.
        EXPECT_TRUE(QFileInfo::exists(kSourceManual + "/" + language + "/" + c.file));
    }
}

TEST_F(ManualOpen, EveryOtherWindowHasItsOwnPage) {
    ASSERT_EQ(StartLinkDiagnostics(""), 0);
    OpenTrafficMonitor(MenuBarHandle, MENUBAR_DIAGNOSE_MONITOR, nullptr, PanelHandle);
    OpenDriveFinder(MenuBarHandle, MENUBAR_DIAGNOSE_FIND_DRIVE, nullptr, PanelHandle);
    ShowBackupsWindow(MenuBarHandle, MENU_PARAMETERS_BACKUPS, nullptr, PanelHandle);
    ShowCompareWindow(MenuBarHandle, MENU_PARAMETERS_COMPARE, nullptr, PanelHandle);
    // The table is filled after the four windows were opened, because the panel functions are
    // called right here and must return the handles of open windows.
    const struct {
        const char* name;
        int panel;
        const char* page;
    } windows[] = {{"traffic monitor", TrafficMonitorPanel(), "link-diagnostics.html"},
                   {"drive finder", DriveFinderPanel(), "connect.html"},
                   {"backups", BackupsWindowPanel(), "files.html"},
                   {"compare", CompareWindowPanel(), "compare.html"}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        ASSERT_GT(w.panel, 0);
        // Asks for the page name directly, without opening anything, so neither the active window
        // nor the language matters here. The one name must then exist in both language folders.
        EXPECT_EQ(ManualPageFor(w.panel), w.page);
        for (const char* language : {"de", "en"})
            EXPECT_TRUE(QFileInfo::exists(kSourceManual + "/" + language + "/" + w.page));
    }
    StopLinkDiagnostics();
}

TEST_F(ManualOpen, F1OpensThePageOfTheWindowThatHasTheKeyboard) {
    setLanguage(true);
    // Tab index 2 stays selected for the whole test. The first F1 therefore gives page-3.html, and
    // the second must give files.html although that tab is still selected behind the backups
    // window.
    ASSERT_EQ(SetActiveTabPage(PanelHandle, PANEL_TAB, 2), 0);
    ASSERT_TRUE(activate(PanelHandle));
    pressF1(PanelHandle);
    EXPECT_EQ(opened, std::vector<std::string>{pageUrl("en", "page-3.html")});

    opened.clear();
    ShowBackupsWindow(MenuBarHandle, MENU_PARAMETERS_BACKUPS, nullptr, PanelHandle);
    ASSERT_TRUE(activate(BackupsWindowPanel()));
    pressF1(BackupsWindowPanel());
    EXPECT_EQ(opened, std::vector<std::string>{pageUrl("en", "files.html")});
}

TEST_F(ManualOpen, HelpButtonAndWebPageItemStillOpenTheWebPage) {
    // fromUserInput adds a scheme to an address written without one, so the expected string is a
    // full URL.
    const std::string web = QUrl::fromUserInput(WebPageAddress()).toString().toStdString();
    // The button acts on the commit event only; the left click before it must open nothing.
    HelpCB(PanelHandle, PANEL_HELP, EVENT_LEFT_CLICK, nullptr, 0, 0);
    EXPECT_TRUE(opened.empty());
    HelpCB(PanelHandle, PANEL_HELP, EVENT_COMMIT, nullptr, 0, 0);
    Openwebsite(MenuBarHandle, MENU_WEBSITE, nullptr, PanelHandle);
    // One entry comes from the button's commit, the other from the menu item.
    EXPECT_EQ(opened, (std::vector<std::string>{web, web}));
}

// A manual installed under a folder whose name holds '#' or spaces (a Windows user's folder) opens
// that file, not an address cut at the '#'.
TEST_F(ManualOpen, FolderNamesWithHashOrSpacesStayPartOfThePath) {
    ASSERT_EQ(OpenFileInDefaultViewer("/opt/Morvex #2/manual/en/index.html"), 0);
    ASSERT_EQ(opened.size(), 1u);
    // In a URL a bare '#' starts the fragment. Unescaped, this address would end at "/opt/Morvex "
    // and carry "2/manual/en/index.html" as its fragment, so the path is read back whole and the
    // fragment must be absent. The test does not create the file, as only the URL counts.
    const QUrl url(QString::fromStdString(opened[0]));
    EXPECT_TRUE(url.isLocalFile());
    EXPECT_EQ(url.toLocalFile(), QStringLiteral("/opt/Morvex #2/manual/en/index.html"));
    EXPECT_FALSE(url.hasFragment());
}

TEST_F(ManualOpen, LooksBesideTheProgramThenInThePackageThenInTheSourceTree) {
    const QDir exe(QCoreApplication::applicationDirPath());
    // The folder from the setting comes first, then the three places relative to the program.
    // cleanPath resolves the "..": a program in /usr/bin gives
    // /usr/share/doc/vortana-morvex/manual for the third entry.
    const std::vector<std::string> expected = {
        QDir::cleanPath(kSourceManual).toStdString(),
        QDir::cleanPath(exe.absoluteFilePath("manual")).toStdString(),
        QDir::cleanPath(exe.absoluteFilePath("../share/doc/vortana-morvex/manual")).toStdString(),
        QDir::cleanPath(exe.absoluteFilePath("../docs/manual")).toStdString()};
    EXPECT_EQ(ManualFolderCandidates(), expected);
    EXPECT_EQ(ManualFolder(), QDir::cleanPath(kSourceManual).toStdString());

    // A folder without both languages is passed over.
    QTemporaryDir half;
    // Only en/index.html is made and de is left out, so the folder is incomplete although the
    // setting names it.
    ASSERT_TRUE(QDir(half.path()).mkpath("en"));
    QFile index(half.path() + "/en/index.html");
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.close();
    qputenv("VORTANA_MORVEX_MANUAL", half.path().toLocal8Bit());
    // Which folder is chosen instead depends on where the test program lies, so the test only
    // demands that it is not this one.
    EXPECT_NE(ManualFolder(), QDir::cleanPath(half.path()).toStdString());
}

TEST_F(ManualOpen, WithoutAManualTheStatusLineSaysWhereItBelongs) {
    QTemporaryDir empty;
    qputenv("VORTANA_MORVEX_MANUAL", empty.path().toLocal8Bit());
    // The setting is only the first candidate. A manual found at one of the places relative to the
    // program would be opened, and the message under test could not appear.
    if (!ManualFolder().empty()) GTEST_SKIP() << "a manual is installed beside the test program";
    setLanguage(true);
    OpenManual(MenuBarHandle, MENU_MANUAL, nullptr, PanelHandle);
    EXPECT_TRUE(opened.empty());
    std::string status;
    GetPanelStatusText(PanelHandle, &status);
    EXPECT_EQ(status, texts::kManualMissing.english);
}

} // namespace
