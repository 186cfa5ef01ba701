// Shared pieces of the user-interface tests: the application, the fixture layout, callbacks
// that record what they receive, a fixture that starts every test from nothing, ramps of values
// to plot, and real mouse and keyboard events for the widgets.
#pragma once

#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/ui_texts.h"
#include "support/popup_recorder.h"

#include <QPointF>
#include <QString>
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

class QWidget;

// Ids of the fixture layout tests/ui/fixtures/test_layout.uir.
namespace fx {
inline constexpr int MAIN = 1, POPUP = 2, MENU = 1;
inline constexpr int COUNT = 2, GAIN = 3, SPEED = 4, CHANNEL = 5, RUN = 6, LINKED = 7, START = 8,
                     JOG = 9, STATUS = 10, NOTE = 11, TICKER = 12, GRAPH = 13, GRP = 14, LIMIT = 15,
                     LINE = 16, PROGRESS = 17, TABS = 18;
inline constexpr int PAGE_CTRL = 2; // the one control of pages 1 and 2
inline constexpr int POPUP_BAR = 2;
inline constexpr int MENU_FILE = 2, MENU_OPEN = 3, MENU_RECENT = 4, MENU_R1 = 5, MENU_LANG = 6,
                     MENU_EN = 7, MENU_DE = 8;
} // namespace fx

// Absolute path of a file in tests/ui/fixtures.
std::string FixturePath(const char* name = "test_layout.uir");

struct RecordedEvent {
    int panel = 0;
    int ctrl = 0; // 0 for panel events
    int event = 0;
    bool operator==(const RecordedEvent&) const = default;
};
void PrintTo(const RecordedEvent& event, std::ostream* out);
// Control and panel events in the order the callbacks received them.
std::vector<RecordedEvent>& Events();

struct MenuCall {
    int menuBar = 0;
    int item = 0;
    int panel = 0;
    bool operator==(const MenuCall&) const = default;
};
std::vector<MenuCall>& MenuCalls();

// What the timer callback saw; it waits tickWait seconds (with event processing) per tick.
struct TickStats {
    int ticks = 0;
    int depth = 0;
    int maxDepth = 0;
    double tickWait = 0.0;
};
TickStats& Ticks();

// Resolves RecordCtrl and TickCB (controls), PanelCB (panels) and RecordMenu (menu items).
CallbackLookup RecordingLookup();

// Every test starts with no panels, the recording callbacks and popups recorded and answered
// through the PopupRecorder members.
class UiTest : public ::testing::Test, protected PopupRecorder {
protected:
    void SetUp() override;
    void TearDown() override;
    // Loads and shows the fixture's main panel.
    int LoadMain();
};

// `count` values from `start` on, each `step` above the one before.
std::vector<int32_t> Ramp(int count, int32_t start, int32_t step);

// Real input events, delivered to the widget as the window system would deliver them.
namespace input {
void Press(QWidget* widget, Qt::MouseButton button, QPointF pos);
void Release(QWidget* widget, Qt::MouseButton button, QPointF pos);
void Move(QWidget* widget, QPointF pos, Qt::MouseButtons held);
QPointF Center(const QWidget* widget);
void Click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton);
void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
         const QString& text = QString());
// Types text key by key (digits, letters, '.', '-').
void Type(QWidget* widget, const QString& text);
} // namespace input

// The widget under root whose accessible name is name and that the user can operate (not a
// caption label), or nullptr. (Qt on Linux reports a combo box's current text as its name to
// assistive technology and links its label as a relation; the name property is what we set.)
QWidget* FindByAccessibleName(QWidget* root, const QString& name);
