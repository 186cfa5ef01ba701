/*
 * Builds the fixtures that run tests against the tool's main window. MainWindowTest loads a window
 * for each case and creates its simulated drive only when a helper first asks for one; connecting
 * goes through the tool's own connect callback, and the frames are read back from the drive's log.
 * SharedWindowTest loads one window for a whole suite and keeps a text snapshot of it in two
 * file-level variables. After each case MainWindowState() is taken again and compared with that
 * snapshot, and a difference fails the case and reloads the window. Both fixtures work on the same
 * program-wide state, such as PanelHandle and DriverLinked, so they reset it before loading and
 * after discarding.
 */
#include "support/main_window_fixture.h"

#include "app/program_state.h"
#include "app/vortana_morvex.h"
#include "bus/comm_error.h"
#include "link/connection.h"
#include "platform/ui/resource_path.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/ui_texts.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/window_handles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTabBar>
#include <QWidget>

#include <algorithm>
#include <iterator>

std::string TestLayoutPath() {
    return std::string(MORVEX_BINARY_DIR) + "/Vortana_Morvex.uir";
}

void MainWindowTest::SetUp() {
    EnsureUserInterface();
    ResetProgramState();
    SetResourceFolder(MORVEX_BINARY_DIR);
    startRecording();
    ASSERT_EQ(LoadMainWindow(TestLayoutPath().c_str()), 0);
}

// The link is closed while its panels and the drive still exist. The drive goes afterwards, and
// its destructor closes the port if it opened it and unlists its path. Without a drive, m_drive is
// null and the reset does nothing.
void MainWindowTest::TearDown() {
    CloseLink();
    DiscardAllPanels();
    stopRecording();
    SetResourceFolder("");
    m_drive.reset();
    ResetProgramState();
}

// drivePort() is called for its side effect: it creates the drive if there is none, so m_drive is
// not null in the next line.
sim::DriveSim& MainWindowTest::drive() {
    drivePort();
    return m_drive->sim();
}

// A failed start gives port 0 and is not tried again, because m_drive is already set. EXPECT is
// used since GoogleTest's ASSERT macros need a function returning void.
int MainWindowTest::drivePort() {
    if (!m_drive) {
        m_drive = std::make_unique<InProcessDrive>(driveOptions());
        EXPECT_NE(m_drive->start(), 0) << m_drive->sim().errorText();
        FillPortSelector(); // the selector offers the ports known when it is filled
    }
    return m_drive->port();
}

// Sets the port and the button's value before calling the callback directly with EVENT_COMMIT, and
// hands back the callback's own result.
int MainWindowTest::connectDrive() {
    const int port = drivePort();
    SetCtrlVal(PanelHandle, PANEL_COMPORT, port);
    SetCtrlVal(PanelHandle, PANEL_CONNECT, 1);
    return connect_CB(PanelHandle, PANEL_CONNECT, EVENT_COMMIT, nullptr, 0, 0);
}

// Ends only the connection: the drive object stays, so connectDrive() can use the same port again.
void MainWindowTest::disconnectDrive() {
    SetCtrlVal(PanelHandle, PANEL_CONNECT, 0);
    connect_CB(PanelHandle, PANEL_CONNECT, EVENT_COMMIT, nullptr, 0, 0);
}

// A failed ASSERT leaves only this function, so the calling test goes on unless it checks for
// fatal failures itself.
void MainWindowTest::linkDriveQuietly() {
    ASSERT_EQ(connectDrive(), 0);
    ASSERT_EQ(DriverLinked, 1);
    // Disabled before the log is cleared, so that a tick cannot add frames to the emptied log.
    SetCtrlAttribute(PanelHandle, PANEL_TIMER, ATTR_ENABLED, 0);
    clearFrames();
}

int MainWindowTest::ctrlInt(int panel, int ctrl) {
    // A failed read leaves this unlikely number in place, so it is not mistaken for a plain 0.
    int value = -12345;
    EXPECT_EQ(GetCtrlVal(panel, ctrl, &value), 0) << "control " << ctrl;
    return value;
}

// Pages count from 1 here but from 0 in the array: page(1) reads TabPages[0]. The number is not
// range-checked.
int MainWindowTest::page(int number) const {
    return TabPages[number - 1];
}

// Goes through drive(), so even a test that never connected gets a drive here, with whatever its
// log holds.
std::vector<std::vector<uint8_t>> MainWindowTest::frames() {
    return Frames(drive());
}

std::vector<Request> MainWindowTest::requests() {
    return Requests(drive());
}

void MainWindowTest::clearFrames() {
    drive().clearRequestLog();
}

// Keeps the single-register writes in the order of the log and drops requests with any other
// function code.
std::vector<WrittenRegister> MainWindowTest::writes() {
    std::vector<WrittenRegister> result;
    for (const Request& r : requests())
        if (r.function == kFunctionWriteSingle) result.push_back({r.reg, r.value});
    return result;
}

namespace {

// Kept at file level because the static suite functions set it and each case's SetUp() reads it.
bool sharedWindowLoaded = false;
std::vector<std::string> sharedWindowAsLoaded;

// The state a widget shows, or an empty text for widgets that show none.
QString widgetState(const QWidget* w) {
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text() + (b->isChecked() ? QStringLiteral(" checked") : QString());
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return s->text();
    // Index, count and text: the third of five entries reads "2/5 text", and an empty box starts
    // with "-1/0".
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return QString::number(c->currentIndex()) + QLatin1Char('/') + QString::number(c->count()) +
               QLatin1Char(' ') + c->currentText();
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (const auto* p = qobject_cast<const QProgressBar*>(w)) return QString::number(p->value());
    if (const auto* v = qobject_cast<const QAbstractItemView*>(w))
        return v->model() ? QString::number(v->model()->rowCount()) + QStringLiteral(" rows")
                          : QString();
    if (const auto* t = qobject_cast<const QTabBar*>(w)) {
        QString tabs = QString::number(t->currentIndex());
        for (int i = 0; i < t->count(); ++i)
            tabs += QLatin1Char(' ') + t->tabText(i) + (t->isTabEnabled(i) ? "" : " (dimmed)");
        return tabs;
    }
    if (const auto* m = qobject_cast<const QMenu*>(w)) {
        QString items = m->title();
        for (const QAction* a : m->actions())
            items += QStringLiteral(" | ") + a->text() + (a->isChecked() ? " checked" : "") +
                     (a->isEnabled() ? "" : " (dimmed)");
        return items;
    }
    return {};
}

// A control as the layer reports it: its value, its attributes and the plots it draws.
std::string controlState(int panel, int ctrl) {
    std::string line = "panel " + std::to_string(panel) + " control " + std::to_string(ctrl);
    double real = 0.0;
    std::string text;
    // A control is asked for a number first and for a text only if that fails. With neither, the
    // line has no value part.
    if (GetCtrlVal(panel, ctrl, &real) == 0)
        line += " value " + std::to_string(real);
    else if (GetCtrlVal(panel, ctrl, &text) == 0)
        line += " text \"" + text + '"';
    for (int attribute : {ATTR_DIMMED, ATTR_VISIBLE, ATTR_ENABLED, ATTR_STALE, ATTR_NUM_ITEMS}) {
        int value = 0;
        // An attribute the control does not report is left out instead of being shown as 0.
        if (GetCtrlAttribute(panel, ctrl, attribute, &value) == 0)
            line += " attr" + std::to_string(attribute) + '=' + std::to_string(value);
    }
    double interval = 0.0;
    if (GetCtrlAttribute(panel, ctrl, ATTR_INTERVAL, &interval) == 0)
        line += " interval " + std::to_string(interval);
    for (int attribute : {ATTR_LABEL_TEXT, ATTR_TOOLTIP_TEXT}) {
        std::string value;
        if (GetCtrlAttribute(panel, ctrl, attribute, &value) == 0)
            line += " attr" + std::to_string(attribute) + "=\"" + value + '"';
    }
    const std::vector<int> plots = GetGraphPlots(panel, ctrl);
    if (!plots.empty()) line += " plots " + std::to_string(plots.size());
    return line;
}

// Works depth first: a panel's title and controls come before its child panels, whose lines go
// into the same list.
void addPanelState(int panel, std::vector<std::string>* lines) {
    std::string title;
    GetPanelAttribute(panel, ATTR_TITLE, &title);
    lines->push_back("panel " + std::to_string(panel) + " title \"" + title + '"');
    for (int ctrl : GetPanelControls(panel))
        lines->push_back(controlState(panel, ctrl));
    for (int child : GetChildPanels(panel))
        addPanelState(child, lines);
}

// The widgets' own view of the window: texts, checks, tab and menu states, windows opened.
void addWidgetStates(const QWidget* window, std::vector<std::string>* lines) {
    int index = 0;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // Counts skipped widgets too, so a label that gains or loses its text does not renumber
        // the widgets after it.
        ++index;
        const QString state = widgetState(w);
        // Windows stay in the list even without a state of their own, because whether they are
        // shown matters.
        if (state.isEmpty() && !w->isWindow()) continue;
        lines->push_back(std::to_string(index) + ' ' + w->metaObject()->className() + " \"" +
                         w->accessibleName().toStdString() + "\" " + state.toStdString() +
                         (w->isEnabled() ? "" : " (disabled)") +
                         (w->isVisibleTo(window) ? "" : " (hidden)") +
                         (w->isWindow() ? (w->isVisible() ? " (window shown)" : " (window)") : ""));
    }
}

} // namespace

std::vector<std::string> MainWindowState() {
    std::vector<std::string> lines{
        "linked " + std::to_string(DriverLinked), "port open " + std::to_string(ComOpen),
        "bus busy " + std::to_string(BusBusy), "english " + std::to_string(LangEnglish)};
    const QWidget* window = GetPanelWidget(PanelHandle);
    // Without a window the result is just the four lines of program state, so it is never empty.
    if (!window) return lines;
    addPanelState(PanelHandle, &lines);
    addWidgetStates(window, &lines);
    return lines;
}

// A failed load is only noted here; SetUp() then reports it for each case. TearDown() also calls
// this function to reload the window.
void SharedWindowTest::SetUpTestSuite() {
    EnsureUserInterface();
    ResetProgramState();
    SetResourceFolder(MORVEX_BINARY_DIR);
    sharedWindowLoaded = LoadMainWindow(TestLayoutPath().c_str()) == 0;
    if (sharedWindowLoaded) sharedWindowAsLoaded = MainWindowState();
}

void SharedWindowTest::TearDownTestSuite() {
    CloseLink();
    DiscardAllPanels();
    SetResourceFolder("");
    ResetProgramState();
    sharedWindowLoaded = false;
    sharedWindowAsLoaded.clear();
}

void SharedWindowTest::SetUp() {
    ASSERT_TRUE(sharedWindowLoaded) << "the main window did not load";
    startRecording();
}

// Also runs after a failed SetUp(). The snapshot is then empty while the current state has at
// least four lines, so they differ and the load is tried again for the next case.
void SharedWindowTest::TearDown() {
    stopRecording();
    const std::vector<std::string> now = MainWindowState();
    if (now == sharedWindowAsLoaded) return;
    std::vector<std::string> before = sharedWindowAsLoaded, after = now, asLoaded, changed;
    // std::set_difference needs sorted input. With {a, b} before and {a, c} after, asLoaded gets b
    // and changed gets c, so unchanged lines stay out of the message.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::back_inserter(asLoaded));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(changed));
    ADD_FAILURE() << "the case left the shared window changed (it belongs to MainWindowTest)\n"
                  << ::testing::PrintToString(asLoaded) << "\nbecame\n"
                  << ::testing::PrintToString(changed);
    // The cases after it start from a window as loaded, whatever this one left.
    TearDownTestSuite();
    SetUpTestSuite();
}

// Finds the action by object name, not by its visible text. A window that was not there before is
// preferred; otherwise another visible one is returned, or null if there is none.
QWidget* OpenFromMenu(const std::string& item) {
    QWidget* main = GetPanelWidget(PanelHandle);
    if (!main) return nullptr;
    // This list includes hidden windows, so one that is merely shown again does not count as new
    // and is left to the second search.
    const QWidgetList before = QApplication::topLevelWidgets();
    for (QAction* action : main->findChildren<QAction*>())
        if (action->objectName() == QString::fromStdString(item)) action->trigger();
    // Lets queued events run first, so that a window opened through one of them is found as well.
    QCoreApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main && w->isVisible() && !before.contains(w)) return w;
    for (QWidget* w : QApplication::topLevelWidgets()) // opened before, shown again
        if (w != main && w->isVisible()) return w;
    return nullptr;
}
