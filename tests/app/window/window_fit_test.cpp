// The main window on a 1280x800 screen: it opens at a size that fits there, every page tab is
// shown whole and no page scrolls, in both languages; it remembers its size and place, the port
// and the baud rate between runs.
#include "app/port_selector.h"
#include "app/session.h"
#include "app/vortana_morvex.h"
#include "localization/language_selection.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/user_settings.h"
#include "state/control_ids.h"
#include "state/window_handles.h"
#include "support/main_window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include <string>

namespace {

constexpr QSize kScreen{1280, 800};

QTabWidget* tabs() {
    return qobject_cast<QTabWidget*>(GetCtrlWidget(PanelHandle, PANEL_TAB));
}

void settle(QWidget* window, QSize size) {
    window->resize(size);
    window->show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Why the window at its present size does not show everything; empty when it does.
std::vector<std::string> cutOff(QWidget* window) {
    std::vector<std::string> problems;
    QTabWidget* tabWidget = tabs();
    QTabBar* bar = tabWidget->tabBar();
    const QRect inWindow(bar->mapTo(window, QPoint(0, 0)), bar->size());
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i).translated(inWindow.topLeft());
        if (!window->rect().contains(tab) || !inWindow.contains(tab) ||
            bar->tabRect(i).right() > bar->width()) {
            problems.push_back("tab " + bar->tabText(i).toStdString() + " is cut off");
        }
    }
    const QRect tabArea(tabWidget->mapTo(window, QPoint(0, 0)), tabWidget->size());
    if (!window->rect().contains(tabArea)) problems.push_back("the tab control leaves the window");
    for (int i = 0; i < tabWidget->count(); ++i) {
        tabWidget->setCurrentIndex(i);
        QApplication::processEvents();
        auto* page = qobject_cast<QScrollArea*>(tabWidget->widget(i));
        const int down = page->verticalScrollBar()->maximum();
        const int across = page->horizontalScrollBar()->maximum();
        if (down > 0 || across > 0) {
            problems.push_back("page " + std::to_string(i + 1) + " scrolls by " +
                               std::to_string(down) + " px down, " + std::to_string(across) +
                               " px across");
        }
    }
    tabWidget->setCurrentIndex(0);
    return problems;
}

// A picture of the window for whoever reviews the layout (build/screenshots).
void keepPicture(QWidget* window, const std::string& name) {
    const QString folder = QStringLiteral(MORVEX_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    window->grab().save(folder + QLatin1Char('/') + QString::fromStdString(name) + ".png");
}

class WindowFit : public MainWindowTest, public testing::WithParamInterface<bool> {};

TEST_P(WindowFit, OpensSmallEnoughAndShowsEveryTabAndPageWhole) {
    if (GetParam()) SetLanguageEN(MenuBarHandle, MENU_ENGLISH, nullptr, PanelHandle);
    QWidget* window = GetPanelWidget(PanelHandle);
    const QSize opening = window->size();
    // Room for a title bar and a desktop panel on a 1280x800 screen.
    EXPECT_LE(opening.width(), kScreen.width() - 20);
    EXPECT_LE(opening.height(), kScreen.height() - 70);
    const char* language = GetParam() ? "en" : "de";

    settle(window, opening);
    EXPECT_EQ(window->size(), opening);
    EXPECT_LE(window->minimumSizeHint().width(), opening.width()) << "the layout needs more";
    EXPECT_LE(window->minimumSizeHint().height(), opening.height()) << "the layout needs more";
    EXPECT_EQ(cutOff(window), std::vector<std::string>{}) << "at the opening size";
    keepPicture(window, std::string("window-opening-") + language);

    settle(window, kScreen);
    EXPECT_EQ(cutOff(window), std::vector<std::string>{}) << "at 1280x800";
    keepPicture(window, std::string("window-1280x800-") + language);
    window->hide();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, WindowFit, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "English" : "German"; });

using Session = MainWindowTest;

TEST_F(Session, RemembersSizePlacePortAndBaudRate) {
    const int port = drivePort();
    const std::string device = ComPortDevices()[port - 1];
    SetCtrlVal(PanelHandle, PANEL_COMPORT, port);
    SetCtrlVal(PanelHandle, PANEL_BAUDRATE, 57600);
    QWidget* window = GetPanelWidget(PanelHandle);
    settle(window, QSize(1100, 690));
    window->move(40, 30);
    QApplication::processEvents();
    const QRect kept = window->geometry();
    SaveSession();
    window->hide();

    // The next run.
    DiscardAllPanels();
    ASSERT_EQ(LoadMainWindow(TestLayoutPath().c_str()), 0);
    RestoreSession();
    EXPECT_EQ(SelectedPortDevice(), device);
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_BAUDRATE), 57600);
    window = GetPanelWidget(PanelHandle);
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(window->geometry(), kept);
    window->hide();

    // A port that is gone is passed over; a baud rate not offered is ignored.
    SetUserSetting(kLastPortSetting, "/dev/no-such-port");
    SetUserSetting(kLastBaudSetting, "12345");
    DiscardAllPanels();
    ASSERT_EQ(LoadMainWindow(TestLayoutPath().c_str()), 0);
    RestoreSession();
    EXPECT_EQ(SelectedPortDevice(), device) << "the simulated drive comes next";
    EXPECT_EQ(ctrlInt(PanelHandle, PANEL_BAUDRATE), 9600);
}

} // namespace
