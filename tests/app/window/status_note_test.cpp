// Notes in the status line with the link statistics beside them, at 1280x800 and 1600x900 and
// in both languages: the relink report with the registers that differ, the stopped recording,
// the dropped start and the permission help are each shown whole, or cut with "…" and whole in
// the tooltip; the note's line never lies under the statistics field; earlier notes stay
// reachable.
#include "link/port_permission.h"
#include "link_diagnostics/frame_text.h"
#include "link_diagnostics/link_diagnostics.h"
#include "localization/language_selection.h"
#include "localization/message_texts.h"
#include "platform/ui/ui_testing.h"
#include "state/control_ids.h"
#include "state/window_handles.h"
#include "support/main_window_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include <string>
#include <vector>

namespace {

// Tr() reads each text in the language set at the moment of the call, so the list holds for that
// language only and has to be built again after a switch. The texts range from a single message to
// a report with a long register list, so both a line that fits and one that needs cutting can come
// up.
std::vector<std::string> Notes() {
    std::string differing;
    // Joins R10 to R40, 31 names, with ", " between them; the first gets no separator because the
    // string is still empty then.
    for (int reg = 10; reg <= 40; ++reg)
        differing += (differing.empty() ? "R" : ", R") + std::to_string(reg);
    return {
        FillText(Tr(texts::diag::kRelinked), {"COM3 /dev/serial/by-id/usb-Vortana_Morvex"}) + " " +
            FillText(Tr(texts::diag::kRelinkedDiffers), {"R12, R48"}) + " " +
            Tr(texts::diag::kRecordingStopped),
        FillText(Tr(texts::diag::kRelinked), {"COM3 /dev/ttyUSB0"}) + " " +
            FillText(Tr(texts::diag::kRelinkedDiffers), {differing}),
        Tr(texts::diag::kRecordingStopped),
        Tr(texts::kStartDropped),
        PortPermissionText("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0",
                           "dialout"),
    };
}

// The parameter is the window size, so each test body runs once per size with a freshly set up
// window.
class StatusNotes : public MainWindowTest, public testing::WithParamInterface<QSize> {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_EQ(StartLinkDiagnostics(""), 0); // the statistics field on the status bar
        window = GetPanelWidget(PanelHandle);
        window->resize(GetParam());
        window->show();
        settle();
    }
    void TearDown() override {
        window->hide();
        StopLinkDiagnostics();
        MainWindowTest::TearDown();
    }
    // Layout and resize work arrives as queued events, and handling one may post others, hence
    // several passes. Geometry read before this can still be the old one.
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // Places a widget's rectangle in window coordinates, so that widgets with different parents
    // can be compared with each other.
    QRect inWindow(const QWidget* w) const { return {w->mapTo(window, QPoint(0, 0)), w->size()}; }
    QLabel* noteLine() const { return window->findChild<QLabel*>(QStringLiteral("statusNote")); }

    QWidget* window = nullptr;
};

TEST_P(StatusNotes, EachNoteIsWholeOrWholeInItsTooltip) {
    // The first pass keeps the language the fixture starts in, the second switches to English.
    // Notes() is called inside the loop so that its texts follow the switch.
    for (bool english : {false, true}) {
        if (english) SetLanguageEN(MenuBarHandle, MENU_ENGLISH, nullptr, PanelHandle);
        for (const std::string& text : Notes()) {
            SCOPED_TRACE(text);
            SetPanelStatusText(PanelHandle, text.c_str(), 0);
            settle();
            const QString note = QString::fromStdString(text);
            QLabel* line = noteLine();
            ASSERT_NE(line, nullptr);
            auto* statistics = window->findChild<QWidget*>(QStringLiteral("linkStatusField"));
            ASSERT_NE(statistics, nullptr);
            EXPECT_TRUE(line->isVisible());
            EXPECT_FALSE(inWindow(line).intersects(inWindow(statistics)))
                << "the statistics field covers the note";
            EXPECT_TRUE(window->rect().contains(inWindow(line)));
            // Equal text alone does not prove the note is readable, since a QLabel can clip its
            // text while text() still returns all of it. The pixel width in the label's own font
            // has to fit as well.
            const int needed = line->fontMetrics().horizontalAdvance(note);
            const bool whole = line->text() == note && needed <= line->contentsRect().width();
            // 0x2026 is "…". With it chopped off, the rest must be the start of the note: "abcdef"
            // may show as "abc…". The tooltip is searched for the HTML-escaped note, the
            // accessible name for the plain one.
            const bool cutButReachable =
                line->text().endsWith(QChar(0x2026)) && note.startsWith(line->text().chopped(1)) &&
                line->toolTip().contains(note.toHtmlEscaped()) && line->accessibleName() == note;
            EXPECT_TRUE(whole || cutButReachable)
                << "shows \"" << line->text().toStdString() << "\" in "
                << line->contentsRect().width() << " px of " << needed << " px needed";
            // Reading the status text back must give the full note, even where the label shows a
            // cut one.
            std::string shown;
            GetPanelStatusText(PanelHandle, &shown);
            EXPECT_EQ(shown, text);
        }
    }
}

TEST_P(StatusNotes, EarlierNotesStayReachableAndTheTabsKeepTheirRoom) {
    const std::vector<std::string> notes = Notes();
    // The notes are set in a row without handling events in between, then an empty text clears the
    // line. The tooltip must still hold them all.
    for (const std::string& text : notes)
        SetPanelStatusText(PanelHandle, text.c_str(), 0);
    SetPanelStatusText(PanelHandle, "", 0);
    settle();
    QLabel* line = noteLine();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->text().isEmpty());
    for (const std::string& text : notes) // the last five
        EXPECT_TRUE(line->toolTip().contains(QString::fromStdString(text).toHtmlEscaped())) << text;
    // The note line takes its room from the window, not from the pages.
    auto* tabs = qobject_cast<QTabWidget*>(GetCtrlWidget(PanelHandle, PANEL_TAB));
    // A scroll bar maximum of 0 means the page's content fits its height. Each page is made
    // current and settled first, so that its layout is up to date when it is measured.
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        settle();
        auto* page = qobject_cast<QScrollArea*>(tabs->widget(i));
        EXPECT_EQ(page->verticalScrollBar()->maximum(), 0) << "page " << i + 1 << " scrolls";
    }
    tabs->setCurrentIndex(0);
}

// Names the runs "1280x800" and "1600x900"; GoogleTest accepts only letters, digits and
// underscores in such names.
INSTANTIATE_TEST_SUITE_P(Screens, StatusNotes, testing::Values(QSize(1280, 800), QSize(1600, 900)),
                         [](const auto& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

} // namespace
