// Real user actions on the real widgets and the exact events they deliver.
#include "ui_test_support.h"

#include "platform/events/event_wait.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMouseEvent>

namespace {

// Stored in the same field as the EVENT_ values, so it must differ from each of them.
constexpr int kPressCallbackEnd = 1000; // recorded when the press callback returns

class UserEventsTest : public UiTest {
protected:
    void SetUp() override {
        // The base SetUp discards all panels and installs the recording lookup, so it has to come
        // before the load.
        UiTest::SetUp();
        panel = LoadMain();
    }
    RecordedEvent Ev(int ctrl, int event) const { return {panel, ctrl, event}; }
    // For integer controls only. If the read writes nothing, the result is 0.
    int Value(int ctrl) const {
        int value = 0;
        GetCtrlVal(panel, ctrl, &value);
        return value;
    }
    int panel = 0;
};

TEST_F(UserEventsTest, ButtonReportsPressThenCommitOnRelease) {
    for (int ctrl : {fx::START, fx::JOG}) { // a plain and a hold-to-run button
        SCOPED_TRACE(ctrl);
        // The second button would otherwise be compared against the first one's events as well.
        Events().clear();
        QWidget* button = GetCtrlWidget(panel, ctrl);
        input::Press(button, Qt::LeftButton, input::Center(button));
        // Checked between press and release, which proves that the click is reported at once and
        // the commit waits for the release.
        EXPECT_EQ(Events(), std::vector<RecordedEvent>{Ev(ctrl, EVENT_LEFT_CLICK)});
        input::Release(button, Qt::LeftButton, input::Center(button));
        const std::vector<RecordedEvent> expected = {Ev(ctrl, EVENT_LEFT_CLICK),
                                                     Ev(ctrl, EVENT_COMMIT)};
        EXPECT_EQ(Events(), expected);
    }
}

TEST_F(UserEventsTest, ButtonReleasedElsewhereReportsThePressAndItsLoss) {
    QWidget* button = GetCtrlWidget(panel, fx::JOG);
    input::Press(button, Qt::LeftButton, input::Center(button));
    // Local coordinates start at (0, 0) in the button's corner, so (-40, -40) lies outside it. The
    // move comes with the left button held, as in a real drag, before the release at the same
    // place.
    input::Move(button, QPointF(-40, -40), Qt::LeftButton);
    input::Release(button, Qt::LeftButton, QPointF(-40, -40));
    EXPECT_EQ(Events(), (std::vector<RecordedEvent>{Ev(fx::JOG, EVENT_LEFT_CLICK),
                                                    Ev(fx::JOG, EVENT_PRESS_LOST)}));
}

// A press held while the button loses the focus or its window is hidden ends as lost; the
// release that follows commits nothing.
TEST_F(UserEventsTest, HeldButtonLosingFocusOrWindowReportsTheLoss) {
    QWidget* button = GetCtrlWidget(panel, fx::JOG);
    QWidget* other = GetCtrlWidget(panel, fx::COUNT);
    // The focus is moved to this widget below, which needs a valid pointer.
    ASSERT_NE(other, nullptr);
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "window hidden" : "focus lost");
        Events().clear();
        // The panel is shown and activated again on each pass, because the button must really hold
        // the focus before it can lose it.
        DisplayPanel(panel);
        QWidget* window = GetPanelWidget(panel);
        window->activateWindow();
        QApplication::setActiveWindow(window);
        button->setFocus(Qt::OtherFocusReason);
        input::Press(button, Qt::LeftButton, input::Center(button));
        if (hide)
            HidePanel(panel);
        else
            other->setFocus(Qt::OtherFocusReason);
        // Sent straight to the button even when its window is hidden. The expected log ends with
        // the loss, so a commit caused by this release would fail the test.
        input::Release(button, Qt::LeftButton, input::Center(button));
        EXPECT_EQ(Events(), (std::vector<RecordedEvent>{Ev(fx::JOG, EVENT_LEFT_CLICK),
                                                        Ev(fx::JOG, EVENT_PRESS_LOST)}));
    }
}

// Space on a plain button only commits; on a hold-to-run button its press is the button's
// press and its release the commit, as with the mouse.
TEST_F(UserEventsTest, ButtonFromKeyboardCommitsAndHoldToRunAlsoPresses) {
    // Key sends both press and release, so the single expected event also shows that the key press
    // alone reports nothing on a plain button.
    input::Key(GetCtrlWidget(panel, fx::START), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(Events(), std::vector<RecordedEvent>{Ev(fx::START, EVENT_COMMIT)});
    Events().clear();
    input::Key(GetCtrlWidget(panel, fx::JOG), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(Events(), (std::vector<RecordedEvent>{Ev(fx::JOG, EVENT_LEFT_CLICK),
                                                    Ev(fx::JOG, EVENT_COMMIT)}));
}

// A hold-to-run press whose callback is still waiting (processing events) when the button is
// released: the commit is delivered inside that wait, and not lost.
int PressWaitsCB(int panel, int control, int event, void*, int, int) {
    // Logged on entry for every event, so a commit arriving during the wait lands between the
    // click and the end mark.
    Events().push_back({panel, control, event});
    if (event == EVENT_LEFT_CLICK) {
        // This wait runs the event loop, which is where the queued release gets delivered.
        DelayWithEventProcessing(0.05);
        Events().push_back({panel, control, kPressCallbackEnd});
    }
    return 0;
}

// Expected path: the press logs the click and starts waiting, the queued release logs the commit
// from inside that wait, and only then does the press callback log 1000. A commit held back until
// the callback returned would come after the 1000.
TEST_F(UserEventsTest, ReleaseDuringThePressCallbackStillCommits) {
    // Starting from the recording lookup keeps the panel and menu callbacks; only the control
    // callback is replaced, for all names alike.
    CallbackLookup lookup = RecordingLookup();
    lookup.control = [](const std::string&) { return &PressWaitsCB; };
    SetCallbackLookup(lookup);
    // The panel from SetUp was loaded with the old lookup, so it is discarded and loaded again
    // under the new one.
    DiscardAllPanels();
    panel = LoadMain();
    ASSERT_GT(panel, 0);

    QWidget* button = GetCtrlWidget(panel, fx::JOG);
    const QPointF center = input::Center(button);
    // The release must be queued before the press is sent, since Press does not return until the
    // callback's wait is over. Qt takes ownership of a posted event, so it has to be allocated on
    // the heap.
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, center,
                                                        button->mapToGlobal(center), Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
    input::Press(button, Qt::LeftButton, center);
    const std::vector<RecordedEvent> expected = {
        Ev(fx::JOG, EVENT_LEFT_CLICK), Ev(fx::JOG, EVENT_COMMIT), Ev(fx::JOG, kPressCallbackEnd)};
    EXPECT_EQ(Events(), expected);
}

TEST_F(UserEventsTest, SwitchToggledByMouseOrKeyboardCommits) {
    QWidget* toggle = GetCtrlWidget(panel, fx::RUN);
    input::Click(toggle);
    EXPECT_EQ(Events(), std::vector<RecordedEvent>{Ev(fx::RUN, EVENT_COMMIT)});
    EXPECT_EQ(Value(fx::RUN), 1);
    // Space toggles the switch back from 1 to 0 and adds the second commit.
    input::Key(toggle, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(Events().size(), 2u);
    EXPECT_EQ(Value(fx::RUN), 0);
}

TEST_F(UserEventsTest, NumericCommitsOnceWhenTheTypedValueIsConfirmed) {
    QWidget* field = GetCtrlWidget(panel, fx::COUNT);
    // Selects the old text, so the typed digits replace it instead of being added to it.
    input::Key(field, Qt::Key_A, Qt::ControlModifier);
    // 70000 does not fit into 16 bits; cut to an unsigned 16-bit number it would read back as
    // 4464.
    input::Type(field, QStringLiteral("70000"));
    EXPECT_TRUE(Events().empty()); // typing alone commits nothing
    input::Key(field, Qt::Key_Return);
    EXPECT_EQ(Events(), std::vector<RecordedEvent>{Ev(fx::COUNT, EVENT_COMMIT)});
    EXPECT_EQ(Value(fx::COUNT), 70000);
    input::Key(field, Qt::Key_Return); // confirming the same value again
    // The count stays at 1, so confirming an unchanged value is silent.
    EXPECT_EQ(Events().size(), 1u);
}

TEST_F(UserEventsTest, RealNumericAndArrowKeysCommit) {
    QWidget* gain = GetCtrlWidget(panel, fx::GAIN);
    input::Key(gain, Qt::Key_A, Qt::ControlModifier);
    input::Type(gain, QStringLiteral("-2.5"));
    // Key_Enter is the keypad key; the other tests confirm with Key_Return.
    input::Key(gain, Qt::Key_Enter);
    double value = 0.0;
    GetCtrlVal(panel, fx::GAIN, &value);
    EXPECT_DOUBLE_EQ(value, -2.5);
    // An arrow key commits its step at once, with no confirming key after it.
    input::Key(GetCtrlWidget(panel, fx::COUNT), Qt::Key_Up);
    const std::vector<RecordedEvent> expected = {Ev(fx::GAIN, EVENT_COMMIT),
                                                 Ev(fx::COUNT, EVENT_COMMIT)};
    EXPECT_EQ(Events(), expected);
    EXPECT_EQ(Value(fx::COUNT), 6);
}

TEST_F(UserEventsTest, IndicatorIgnoresTyping) {
    QWidget* display = GetCtrlWidget(panel, fx::SPEED);
    input::Type(display, QStringLiteral("12"));
    input::Key(display, Qt::Key_Return);
    input::Key(display, Qt::Key_Up);
    EXPECT_TRUE(Events().empty());
    // The value is checked too, since an indicator could change without reporting an event.
    EXPECT_EQ(Value(fx::SPEED), 0);
}

TEST_F(UserEventsTest, RingChoiceCommits) {
    // Down changes the choice directly, and that alone must commit.
    input::Key(GetCtrlWidget(panel, fx::CHANNEL), Qt::Key_Down);
    EXPECT_EQ(Events(), std::vector<RecordedEvent>{Ev(fx::CHANNEL, EVENT_COMMIT)});
    EXPECT_EQ(Value(fx::CHANNEL), 9);
}

TEST_F(UserEventsTest, TextFieldCommitsChangedText) {
    QWidget* edit = GetCtrlWidget(panel, fx::NOTE);
    // Return by itself is no commit; it takes a changed text.
    input::Key(edit, Qt::Key_Return); // unchanged text
    EXPECT_TRUE(Events().empty());
    input::Key(edit, Qt::Key_A, Qt::ControlModifier);
    input::Type(edit, QStringLiteral("xyz"));
    input::Key(edit, Qt::Key_Return);
    EXPECT_EQ(Events(), std::vector<RecordedEvent>{Ev(fx::NOTE, EVENT_COMMIT)});
    std::string text;
    GetCtrlVal(panel, fx::NOTE, &text);
    EXPECT_EQ(text, "xyz");
}

TEST_F(UserEventsTest, EventsOnATabPageNameThePage) {
    int page = 0;
    GetPanelHandleFromTabPage(panel, fx::TABS, 0, &page);
    input::Key(GetCtrlWidget(page, fx::PAGE_CTRL), Qt::Key_Up);
    // The event carries the handle of the page, not of the main panel, so Ev, which fills in the
    // main panel, cannot be used here.
    EXPECT_EQ(Events(), (std::vector<RecordedEvent>{{page, fx::PAGE_CTRL, EVENT_COMMIT}}));
}

TEST_F(UserEventsTest, RightClickIsReported) {
    input::Click(GetCtrlWidget(panel, fx::START), Qt::RightButton);
    // Click also sends the release, so the single entry shows that a right-button release adds
    // nothing and does not commit.
    EXPECT_EQ(Events(), std::vector<RecordedEvent>{Ev(fx::START, EVENT_RIGHT_CLICK)});
}

TEST_F(UserEventsTest, DimmedControlsReportNothing) {
    SetCtrlAttribute(panel, fx::START, ATTR_DIMMED, 1);
    SetCtrlAttribute(panel, fx::RUN, ATTR_DIMMED, 1);
    input::Click(GetCtrlWidget(panel, fx::START));
    input::Click(GetCtrlWidget(panel, fx::START), Qt::RightButton);
    input::Click(GetCtrlWidget(panel, fx::RUN));
    EXPECT_TRUE(Events().empty());
    // Dimming must stop the change itself and not only its report.
    EXPECT_EQ(Value(fx::RUN), 0);
}

TEST_F(UserEventsTest, CloseBoxAsksThePanelCallbackAndLeavesTheWindowOpen) {
    QWidget* window = GetPanelWidget(panel);
    // close() returns false when the close event is refused. The recording panel callback does
    // nothing but log, so the window has to remain open until the program closes it.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(Events(), (std::vector<RecordedEvent>{{panel, 0, EVENT_CLOSE}}));
    EXPECT_TRUE(window->isVisible());
}

// Assistive technology finds a control by its label and operates it through its action.
TEST_F(UserEventsTest, AccessibleActionOperatesTheControl) {
    QWidget* toggle = FindByAccessibleName(GetPanelWidget(panel), QStringLiteral("Run"));
    // Comparing with the control's own widget catches another widget that carries the same name.
    ASSERT_EQ(toggle, GetCtrlWidget(panel, fx::RUN));
    QAccessibleActionInterface* actions =
        QAccessible::queryAccessibleInterface(toggle)->actionInterface();
    ASSERT_NE(actions, nullptr);
    // The toggle action is preferred where the widget offers it; otherwise the press action has to
    // do the same job. Either way one commit is expected.
    const QString action =
        actions->actionNames().contains(QAccessibleActionInterface::toggleAction())
            ? QAccessibleActionInterface::toggleAction()
            : QAccessibleActionInterface::pressAction();
    actions->doAction(action);
    DelayWithEventProcessing(0.3); // a pressed action completes as an animated click
    EXPECT_EQ(Events(), std::vector<RecordedEvent>{Ev(fx::RUN, EVENT_COMMIT)});
    EXPECT_EQ(Value(fx::RUN), 1);
}

} // namespace
