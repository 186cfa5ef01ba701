/*
 * Lets user-interface tests see what the UI runtime passes to its callbacks and drive widgets with
 * Qt events. UiTest::SetUp installs RecordingLookup, which turns the callback names of a layout
 * into the recording functions here. Those functions append to lists that live as long as the
 * process, so SetUp empties them before each test. The input helpers deliver through
 * QApplication::sendEvent, which returns after the widget has handled the event, so a test can
 * look at the recorded lists right after the call.
 */
#include "ui_test_support.h"

#include "platform/events/event_wait.h"
#include "support/ui_app.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>
#include <filesystem>
#include <map>

namespace {

// The application for the whole test program, made before any test runs.
class UiEnvironment : public ::testing::Environment {
public:
    void SetUp() override { EnsureUserInterface(); }
};

// Only the side effect of the initializer counts: it registers the environment during static
// initialization, before main runs the tests. googletest owns the object from then on and deletes
// it.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new UiEnvironment);

int RecordCtrl(int panel, int control, int event, void*, int, int) {
    Events().push_back({panel, control, event});
    return 0;
}

int PanelCB(int panel, int event, void*, int, int) {
    Events().push_back({panel, 0, event});
    return 0;
}

void RecordMenu(int menuBar, int item, void*, int panel) {
    MenuCalls().push_back({menuBar, item, panel});
}

int TickCB(int, int, int event, void*, int, int) {
    if (event != EVENT_TIMER_TICK) return 0;
    TickStats& stats = Ticks();
    ++stats.ticks;
    // The wait below processes events, so another tick can enter before this one returns. A tick
    // arriving inside the first raises depth to 2 and maxDepth keeps that 2; without nesting
    // maxDepth stays 1.
    ++stats.depth;
    stats.maxDepth = std::max(stats.maxDepth, stats.depth);
    if (stats.tickWait > 0.0) DelayWithEventProcessing(stats.tickWait);
    --stats.depth;
    return 0;
}

} // namespace

CallbackLookup RecordingLookup() {
    CallbackLookup lookup;
    lookup.control = [](const std::string& name) -> CtrlCallbackPtr {
        static const std::map<std::string, CtrlCallbackPtr> table = {{"RecordCtrl", RecordCtrl},
                                                                     {"TickCB", TickCB}};
        // A name missing from the table yields nullptr, as the panel and menu lookups do for names
        // they don't know.
        const auto it = table.find(name);
        return it == table.end() ? nullptr : it->second;
    };
    lookup.panel = [](const std::string& name) -> PanelCallbackPtr {
        return name == "PanelCB" ? PanelCB : nullptr;
    };
    lookup.menu = [](const std::string& name) -> MenuCallbackPtr {
        return name == "RecordMenu" ? RecordMenu : nullptr;
    };
    return lookup;
}

namespace {

// pos is in widget coordinates; the global position is derived from it. The event can live on the
// stack because sendEvent doesn't take ownership.
void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
               QPointF pos) {
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Digits and letters count up from Key_0 and Key_A: '7' gives Key_7, and 'c' becomes 'C', 2 past
// 'A', which gives Key_C. Other characters fall back to Key_Space, while Type still passes the
// real character as the event's text.
int KeyForCharacter(QChar c) {
    if (c.isDigit()) return Qt::Key_0 + c.digitValue();
    if (c.isLetter()) return Qt::Key_A + (c.toUpper().unicode() - 'A');
    if (c == QLatin1Char('.')) return Qt::Key_Period;
    if (c == QLatin1Char('-')) return Qt::Key_Minus;
    return Qt::Key_Space;
}

} // namespace

std::string FixturePath(const char* name) {
    return (std::filesystem::path(MORVEX_SOURCE_DIR) / "tests" / "platform" / "ui" / "fixtures" /
            name)
        .string();
}

void PrintTo(const RecordedEvent& event, std::ostream* out) {
    *out << "{panel " << event.panel << ", ctrl " << event.ctrl << ", event " << event.event << "}";
}

std::vector<RecordedEvent>& Events() {
    // Built on first use, so callers don't depend on the order of static initialization.
    static std::vector<RecordedEvent> events;
    return events;
}

std::vector<MenuCall>& MenuCalls() {
    static std::vector<MenuCall> calls;
    return calls;
}

TickStats& Ticks() {
    static TickStats stats;
    return stats;
}

void UiTest::SetUp() {
    // Goes before the clearing, so anything recorded while old panels close is wiped as well.
    DiscardAllPanels();
    Events().clear();
    MenuCalls().clear();
    // Also puts tickWait back to 0, so a wait set by one test doesn't slow the next.
    Ticks() = TickStats{};
    SetCallbackLookup(RecordingLookup());
    startRecording();
}

void UiTest::TearDown() {
    DiscardAllPanels();
    stopRecording();
    // Destroys objects released with deleteLater now instead of during a later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int UiTest::LoadMain() {
    const int panel = LoadPanel(0, FixturePath().c_str(), fx::MAIN);
    // EXPECT records the failure but doesn't stop the test, so the caller still gets the failed
    // handle and has to check it.
    EXPECT_GT(panel, 0) << GetLastLoadError();
    if (panel > 0) {
        DisplayPanel(panel);
        GetPanelWidget(panel)->resize(1100, 760);
        QCoreApplication::processEvents();
    }
    return panel;
}

namespace input {

void Press(QWidget* widget, Qt::MouseButton button, QPointF pos) {
    SendMouse(widget, QEvent::MouseButtonPress, button, button, pos);
}

void Release(QWidget* widget, Qt::MouseButton button, QPointF pos) {
    // Qt reports the buttons still held after a release, hence NoButton here, while a press
    // includes its own button.
    SendMouse(widget, QEvent::MouseButtonRelease, button, Qt::NoButton, pos);
}

void Move(QWidget* widget, QPointF pos, Qt::MouseButtons held) {
    SendMouse(widget, QEvent::MouseMove, Qt::NoButton, held, pos);
}

QPointF Center(const QWidget* widget) {
    return QPointF(widget->rect().center());
}

void Click(QWidget* widget, Qt::MouseButton button) {
    Press(widget, button, Center(widget));
    Release(widget, button, Center(widget));
}

void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

void Type(QWidget* widget, const QString& text) {
    for (QChar c : text)
        Key(widget, KeyForCharacter(c), Qt::NoModifier, QString(c));
}

} // namespace input

// Ramp(4, 10, 5) gives 10, 15, 20, 25; a count of 0 gives an empty vector.
std::vector<int32_t> Ramp(int count, int32_t start, int32_t step) {
    std::vector<int32_t> values(count);
    for (int i = 0; i < count; ++i)
        values[i] = start + i * step;
    return values;
}

QWidget* FindByAccessibleName(QWidget* root, const QString& name) {
    // Searches descendants at any depth but not root itself; the first match wins.
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (widget->accessibleName() == name && !qobject_cast<QLabel*>(widget)) return widget;
    }
    return nullptr;
}
