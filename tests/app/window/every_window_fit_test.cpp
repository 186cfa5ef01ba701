// Every window the menus open, at the smallest size it allows: it fits a 1280x800 screen and
// shows every button, list and text whole, in both languages.
#include "commissioning/trend_recording.h"
#include "commissioning/trend_window.h"
#include "link_diagnostics/link_diagnostics.h"
#include "localization/language_selection.h"
#include "platform/trend_ui/trend_chart.h"
#include "platform/ui/ui_testing.h"
#include "state/trend_ids.h"
#include "state/window_handles.h"
#include "support/main_window_fixture.h"
#include "support/operation_helpers.h"
#include "support/trend_recordings.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// Room for a title bar and a desktop panel on a 1280x800 screen, as for the main window.
constexpr QSize kRoom{1260, 730};

// What the window at its present size does not show whole; empty when it shows everything.
std::vector<std::string> cutOff(QWidget* window) {
    std::vector<std::string> problems;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        const std::string name = w->accessibleName().toStdString();
        auto* label = qobject_cast<QLabel*>(w);
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w);
        if (control && w->width() < w->sizeHint().width())
            problems.push_back(name + " is narrower than its text");
        if (label && !label->text().isEmpty()) {
            // A wrapped text needs its longest word across and all its lines down.
            const bool whole = label->wordWrap()
                                   ? label->width() >= label->minimumSizeHint().width() &&
                                         label->height() >= label->heightForWidth(label->width())
                                   : label->width() >= label->sizeHint().width();
            if (!whole)
                problems.push_back("\"" + label->text().left(40).toStdString() + "\" is cut off");
        }
        const QRect where(w->mapTo(window, QPoint(0, 0)), w->size());
        if ((control || label) && !window->rect().contains(where))
            problems.push_back(name + " leaves the window");
    }
    return problems;
}

struct WindowCase {
    const char* name;
    const char* menuItem; // the constant name of the item that opens it
    bool english;
};

// The main window with the link diagnostics up, for the windows its menus open.
class MenuWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_EQ(StartLinkDiagnostics(""), 0); // the traffic monitor and the drive finder
    }
    void TearDown() override {
        StopTrend();
        CloseTrendWindow();
        StopLinkDiagnostics();
        MainWindowTest::TearDown();
    }
};

class EveryWindowFit : public MenuWindowTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(EveryWindowFit, FitsTheScreenAndShowsEveryTextWholeAtItsSmallestSize) {
    const WindowCase& c = GetParam();
    (c.english ? SetLanguageEN : SetLanguageDE)(MenuBarHandle, 0, nullptr, PanelHandle);
    QWidget* window = OpenFromMenu(c.menuItem);
    ASSERT_NE(window, nullptr) << c.menuItem;
    if (QLatin1String(c.menuItem) == QLatin1String("OPEN")) { // recording: the file's long path
        SetCtrlVal(TrendPanel(), TREND_RUN, 1);
        TrendControlCB(TrendPanel(), TREND_RUN, EVENT_COMMIT, nullptr, 0, 0);
        std::string file;
        GetCtrlVal(TrendPanel(), TREND_FILE, &file);
        EXPECT_FALSE(file.empty());
    }
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QSize smallest = window->minimumSize();
    EXPECT_LE(smallest.width(), kRoom.width());
    EXPECT_LE(smallest.height(), kRoom.height());
    window->resize(smallest);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(cutOff(window), std::vector<std::string>{})
        << "at " << window->width() << "x" << window->height();
    window->close();
}

INSTANTIATE_TEST_SUITE_P(MenuWindows, EveryWindowFit,
                         testing::Values(WindowCase{"TrendGerman", "OPEN", false},
                                         WindowCase{"TrendEnglish", "OPEN", true},
                                         WindowCase{"CompareGerman", "COMPARE", false},
                                         WindowCase{"CompareEnglish", "COMPARE", true},
                                         WindowCase{"BackupsGerman", "BACKUPS", false},
                                         WindowCase{"BackupsEnglish", "BACKUPS", true},
                                         WindowCase{"TrafficMonitorGerman", "MONITOR", false},
                                         WindowCase{"TrafficMonitorEnglish", "MONITOR", true},
                                         WindowCase{"DriveFinderGerman", "FIND_DRIVE", false},
                                         WindowCase{"DriveFinderEnglish", "FIND_DRIVE", true},
                                         WindowCase{"EventLogGerman", "EVENT_LOG", false},
                                         WindowCase{"EventLogEnglish", "EVENT_LOG", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The trend window reading a recording with every lane shown and both cursors placed: the
// readout, the window's longest text, still leaves it room on the screen.
TEST_F(MenuWindowTest, TheTrendWithItsLongestReadoutStillFitsTheScreen) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("day.mvxtrend"));
    ASSERT_TRUE(WriteTrendRecording(path, 600, [](int i, TrendSample& s) {
        s.values = {24.05, -1234.0, 123456789.0, -32768.0, 2150.0};
        s.status = static_cast<quint16>(i % 2 ? 0xFFFF : 0);
    }));
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "German");
        (english ? SetLanguageEN : SetLanguageDE)(MenuBarHandle, 0, nullptr, PanelHandle);
        QWidget* window = OpenFromMenu("OPEN");
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(ShowTrendRecording(path));
        ASSERT_TRUE(ProcessEventsUntil([] { return !TrendRecordingLoading(); }, 5000));
        for (int c = 0; c < kTrendChannelCount; ++c)
            SetCtrlVal(TrendPanel(), TREND_SHOW_FIRST + c, 1);
        ASSERT_EQ(SetTrendCursors(TrendPanel(), TREND_CHART, 100.0, 400), 0);
        RefreshTrendWindow();
        window->resize(window->minimumSize());
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_LE(window->minimumHeight(), kRoom.height());
        EXPECT_EQ(cutOff(window), std::vector<std::string>{})
            << "at " << window->width() << "x" << window->height();
        CloseTrendWindow();
    }
}

} // namespace
