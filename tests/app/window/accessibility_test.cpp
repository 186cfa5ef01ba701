// What a screen reader and a keyboard user get: the main window is a window (a frame), an LED's
// state is its checked state and value, Tab goes through every control in reading order, and a
// hold-to-run button runs while Space is held.
#include "platform/ui/controls_state.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/ui_texts.h"
#include "state/control_ids.h"
#include "state/window_handles.h"
#include "support/main_window_fixture.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>

#include <set>
#include <vector>

namespace {

// The cases that only look at the window share one; the hold-to-run case links a drive.
using Accessibility = SharedWindowTest;
using AccessibilityLinked = MainWindowTest;

TEST_F(Accessibility, MainWindowIsAWindowAndPagesAreNot) {
    QAccessibleInterface* window =
        QAccessible::queryAccessibleInterface(GetPanelWidget(PanelHandle));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_FALSE(window->text(QAccessible::Name).isEmpty()) << "named by its title";
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(GetPanelWidget(TabPages[0]));
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->role(), QAccessible::Window);
}

TEST_F(Accessibility, LedStateIsAnnouncedAsCheckedStateAndValue) {
    for (int led : {PANEL_LINKED, PANEL_STATUS_BIT1, PANEL_STATUS_BIT10}) {
        SCOPED_TRACE(led);
        QAccessibleInterface* a =
            QAccessible::queryAccessibleInterface(GetCtrlWidget(PanelHandle, led));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::Indicator);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << "named by its label";
        ASSERT_NE(a->valueInterface(), nullptr);
        int shown = -1;
        GetCtrlVal(PanelHandle, led, &shown);
        for (int on : {1, 0, 1}) {
            SetCtrlVal(PanelHandle, led, on);
            EXPECT_EQ(a->state().checked, on == 1);
            EXPECT_TRUE(a->state().checkable);
            EXPECT_EQ(a->valueInterface()->currentValue().toInt(), on);
        }
        SetCtrlVal(PanelHandle, led, shown);
    }
}

// The focus moves on with the Tab key, as the user presses it.
QWidget* pressTab() {
    QWidget* from = QApplication::focusWidget();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(from, &press);
    QApplication::processEvents();
    return QApplication::focusWidget();
}

// The group box a widget sits in (nullptr for one outside any).
QGroupBox* groupOf(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto* box = qobject_cast<QGroupBox*>(p)) return box;
    }
    return nullptr;
}

// The widgets of the controls a keyboard user must reach on the main window and page 1.
std::set<QWidget*> reachableControls() {
    std::set<QWidget*> widgets;
    for (int panel : {PanelHandle, TabPages[0]}) {
        for (int ctrl : GetPanelControls(panel)) {
            QWidget* w = GetCtrlWidget(panel, ctrl);
            if (auto* tabs = qobject_cast<QTabWidget*>(w)) w = tabs->tabBar(); // takes the focus
            if (w && w->isVisibleTo(GetPanelWidget(PanelHandle)) && w->isEnabled() &&
                (w->focusPolicy() & Qt::TabFocus)) {
                widgets.insert(w);
            }
        }
    }
    return widgets;
}

TEST_F(Accessibility, TabReachesEveryControlInReadingOrder) {
    QWidget* window = GetPanelWidget(PanelHandle);
    window->resize(1260, 720);
    window->show();
    QApplication::setActiveWindow(window);
    QWidget* first = GetCtrlWidget(PanelHandle, PANEL_COMPORT);
    first->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), first);

    const std::set<QWidget*> expected = reachableControls();
    ASSERT_GT(expected.size(), 30u);
    std::vector<QWidget*> visited{first};
    for (QWidget* w = pressTab(); w && w != first && visited.size() < 400; w = pressTab())
        visited.push_back(w);

    std::set<QWidget*> reached(visited.begin(), visited.end());
    for (QWidget* w : expected)
        EXPECT_TRUE(reached.count(w)) << "not reached: " << w->accessibleName().toStdString();
    EXPECT_EQ(reached.size(), visited.size()) << "a control was visited twice in one round";

    // Within a group, the next control is to the right on the same row or on a row below.
    for (size_t i = 1; i < visited.size(); ++i) {
        QWidget* a = visited[i - 1];
        QWidget* b = visited[i];
        if (!groupOf(a) || groupOf(a) != groupOf(b)) continue;
        const QPoint pa = a->mapTo(window, QPoint(0, 0));
        const QPoint pb = b->mapTo(window, QPoint(0, 0));
        const bool sameRow = std::abs(pa.y() - pb.y()) < a->height() / 2;
        EXPECT_TRUE(sameRow ? pb.x() > pa.x() : pb.y() > pa.y())
            << a->accessibleName().toStdString() << " -> " << b->accessibleName().toStdString();
    }
    window->hide();
}

TEST_F(AccessibilityLinked, HoldToRunButtonRunsWhileSpaceIsHeld) {
    linkDriveQuietly();
    SetActiveTabPage(PanelHandle, PANEL_TAB, 5);
    QWidget* window = GetPanelWidget(PanelHandle);
    window->show();
    QApplication::setActiveWindow(window);
    QWidget* jog = GetCtrlWidget(TabPages[5], TAB6_HOLD_CMD3);
    jog->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), jog);

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(jog, &press);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QString(" "), true);
    QApplication::sendEvent(jog, &repeat);
    const std::vector<WrittenRegister> held = writes();
    ASSERT_EQ(held.size(), 1u) << "the press sends the jog command once";

    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(jog, &release);
    const std::vector<WrittenRegister> all = writes();
    ASSERT_EQ(all.size(), 2u) << "the release sends the stop";
    EXPECT_EQ(all[0].reg, all[1].reg);
    EXPECT_EQ(all[0].value, 3) << "jog forward";
    EXPECT_EQ(all[1].value, 0) << "stop";
    window->hide();
}

} // namespace
