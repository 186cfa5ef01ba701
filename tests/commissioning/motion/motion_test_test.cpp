// The motion-test page and the pulse-counter clear against the simulated drive.
#include "bus/bus_rule.h"
#include "commissioning/motion_test.h"
#include "platform/ui/ui_testing.h"
#include "state/link_flags.h"
#include "support/monitor_fixture.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <string>
#include <vector>

namespace {

// One callback delivery. A case's events run in vector order, so a press and its release are two
// entries.
struct Event {
    int control;
    int event;
    int switchValue = -1; // for the switch: its value before the commit
};

// The expected list is compared whole and in order with what the drive received, so an empty list
// asserts that the events send nothing at all.
struct MotionCase {
    const char* name;
    std::vector<Event> events;
    std::vector<Request> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// MotionCase. Failure output then shows the case name.
void PrintTo(const MotionCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr int kPress = EVENT_LEFT_CLICK;
constexpr int kCommit = EVENT_COMMIT;

// Shared by two tests: MotionControl checks the expected writes with a linked drive, and
// NothingIsSentWithoutALinkedDrive replays the same events and requires silence. A new case must
// hold in both. For example, pressing and releasing TAB6_HOLD_CMD4 gives 4 and then 0 in register
// 76 when linked, and no frame when not.
const MotionCase kCases[] = {
    {"HoldCmd4PressThenRelease",
     {{TAB6_HOLD_CMD4, kPress}, {TAB6_HOLD_CMD4, kCommit}},
     {Write(76, 4), Write(76, 0)}},
    {"HoldCmd3PressThenRelease",
     {{TAB6_HOLD_CMD3, kPress}, {TAB6_HOLD_CMD3, kCommit}},
     {Write(76, 3), Write(76, 0)}},
    {"HoldPressWithoutReleaseSendsNoStop", {{TAB6_HOLD_CMD4, kPress}}, {Write(76, 4)}},
    {"HoldCommitWithoutPressSendsOnlyTheStop", {{TAB6_HOLD_CMD3, kCommit}}, {Write(76, 0)}},
    {"StartCmd1WritesOneAndNothingOnRelease",
     {{TAB6_START_CMD1, kPress}, {TAB6_START_CMD1, kCommit}},
     {Write(76, 1)}},
    {"StartCmd2WritesTwoAndNothingOnRelease",
     {{TAB6_START_CMD2, kPress}, {TAB6_START_CMD2, kCommit}},
     {Write(76, 2)}},
    {"SwitchOnThenOff",
     {{TAB6_MOTION_SWITCH, kCommit, 1}, {TAB6_MOTION_SWITCH, kCommit, 0}},
     {Write(79, 1), Write(79, 0)}},
    {"SwitchPressWritesNothing", {{TAB6_MOTION_SWITCH, kPress, 1}}, {}},
    {"OtherControlWritesNothing", {{TAB6_R86, kPress}, {TAB6_R86, kCommit}}, {}},
    {"OtherEventsWriteNothing",
     {{TAB6_HOLD_CMD4, EVENT_GOT_FOCUS}, {TAB6_HOLD_CMD4, EVENT_RIGHT_CLICK}},
     {}},
};

class MotionTest : public MonitorTest {
protected:
    void deliver(const Event& e) {
        // The callback arguments carry no switch value, so the control must hold it before the
        // call. The default of -1 leaves the control untouched, while 0 and 1 are both real
        // values, hence the test for >= 0.
        if (e.switchValue >= 0) SetCtrlVal(page(6), TAB6_MOTION_SWITCH, e.switchValue);
        EXPECT_EQ(MotionTestCB(page(6), e.control, e.event, nullptr, 0, 0), 0);
    }
};

class MotionControl : public MotionTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(MotionControl, WritesItsCommands) {
    linkDriveQuietly();
    for (const Event& e : GetParam().events)
        deliver(e);
    settle();
    EXPECT_EQ(requests(), GetParam().expected);
    EXPECT_EQ(BusBusy, 0);
    EXPECT_TRUE(popups.empty());
}

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Motion, MotionControl, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MotionTest, NothingIsSentWithoutALinkedDrive) {
    drive(); // running, but not connected
    for (const MotionCase& c : kCases)
        for (const Event& e : c.events)
            deliver(e);
    EXPECT_EQ(ClearPulCntCB(page(6), TAB6_CLEAR_COUNTER, kCommit, nullptr, 0, 0), 0);
    settle();
    EXPECT_TRUE(frames().empty());
    EXPECT_EQ(BusBusy, 0);
    // An empty queue matters as much as an empty wire: a command left waiting could otherwise go
    // out once a drive is linked.
    EXPECT_EQ(QueuedBusOperations(), 0);
}

// The release arrives while the press's write waits for its echo: it must not be lost and must
// reach the drive after the press's command.
TEST_F(MotionTest, ReleaseDuringThePressWriteStillStopsAfterThePress) {
    linkDriveQuietly();
    bool releaseRanInsidePress = false;
    // A zero timer fires only when events are processed, so the release is delivered from within
    // the press call's wait. The flag records that BusBusy was 1 at that moment; if the press did
    // not process events, it would still be false at the check below.
    QTimer::singleShot(0, [&] {
        releaseRanInsidePress = BusBusy == 1;
        MotionTestCB(page(6), TAB6_HOLD_CMD4, kCommit, nullptr, 0, 0);
    });
    MotionTestCB(page(6), TAB6_HOLD_CMD4, kPress, nullptr, 0, 0);
    EXPECT_TRUE(releaseRanInsidePress);
    // Checked before settle(): only the press has gone out and the stop is still queued. After
    // settle() the queue is empty and the 0 follows the 4.
    EXPECT_EQ(requests(), std::vector<Request>{Write(76, 4)});
    EXPECT_EQ(QueuedBusOperations(), 1);
    settle();
    EXPECT_EQ(requests(), (std::vector<Request>{Write(76, 4), Write(76, 0)}));
    EXPECT_EQ(QueuedBusOperations(), 0);
    EXPECT_EQ(BusBusy, 0);
}

TEST_F(MotionTest, RealMouseReleaseDuringThePressWriteStillStops) {
    linkDriveQuietly();
    DisplayPanel(PanelHandle);
    // Tab indexes start at zero, so index 5 selects the page that page(6) returns.
    SetActiveTabPage(PanelHandle, PANEL_TAB, 5);
    settle();
    QWidget* button = GetCtrlWidget(page(6), TAB6_HOLD_CMD3);
    ASSERT_NE(button, nullptr);
    const QPointF center(button->width() / 2.0, button->height() / 2.0);
    const QPointF global = button->mapToGlobal(center);
    // Posted first, the release is processed inside the press callback's write pause.
    QCoreApplication::postEvent(button,
                                new QMouseEvent(QEvent::MouseButtonRelease, center, global,
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    // This event can live on the stack because sendEvent delivers it before returning and takes no
    // ownership. The posted release must be on the heap, since the event queue deletes it.
    QMouseEvent press(QEvent::MouseButtonPress, center, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(button, &press);
    EXPECT_EQ(QueuedBusOperations(), 1) << "the release was not processed inside the press";
    settle();
    EXPECT_EQ(requests(), (std::vector<Request>{Write(76, 3), Write(76, 0)}));
    EXPECT_EQ(BusBusy, 0);
}

TEST_F(MotionTest, ClearingThePulseCounterIsExactlyOneFrame) {
    linkDriveQuietly();
    EXPECT_EQ(ClearPulCntCB(page(6), TAB6_CLEAR_COUNTER, kPress, nullptr, 0, 0), 0);
    EXPECT_EQ(ClearPulCntCB(page(6), TAB6_CLEAR_COUNTER, kCommit, nullptr, 0, 0), 0);
    // Both the press and the commit are delivered, yet one frame is expected, so one of the two
    // events must send nothing. There is no settle() before the comparison, so the frame has to be
    // out by the time the callbacks return.
    const std::vector<std::vector<uint8_t>> expected = {
        {0x01, 0x06, 0x00, 0x17, 0x00, 0x01, 0xF8, 0x0E}};
    EXPECT_EQ(frames(), expected);
    EXPECT_EQ(BusBusy, 0);
    EXPECT_TRUE(popups.empty());
}

// A failed write shows one message and drops the link; a stop queued behind the failed press
// is not sent, and no control sends anything until the drive is connected again.
TEST_F(MotionTest, FailedWriteDropsTheLinkAndNothingFollows) {
    linkDriveQuietly();
    // Set after linking, so the fault meets the motion write and not the connection.
    drive().setFaultPlan({sim::Fault::DifferingEcho});
    QTimer::singleShot(0, [&] { MotionTestCB(page(6), TAB6_HOLD_CMD4, kCommit, nullptr, 0, 0); });
    MotionTestCB(page(6), TAB6_HOLD_CMD4, kPress, nullptr, 0, 0);
    settle();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].text, "Unknow devices");
    EXPECT_EQ(DriverLinked, 0);
    EXPECT_EQ(ComOpen, 0);
    EXPECT_EQ(BusBusy, 0);
    EXPECT_EQ(requests(), std::vector<Request>{Write(76, 4)});

    // With the fault removed the drive would answer normally, so the silence that follows comes
    // from the dropped link alone.
    drive().setFaultPlan({});
    MotionTestCB(page(6), TAB6_START_CMD1, kPress, nullptr, 0, 0);
    ClearPulCntCB(page(6), TAB6_CLEAR_COUNTER, kCommit, nullptr, 0, 0);
    settle();
    EXPECT_EQ(requests(), std::vector<Request>{Write(76, 4)});
    EXPECT_EQ(popups.size(), 1u);

    linkDriveQuietly();
    MotionTestCB(page(6), TAB6_START_CMD1, kPress, nullptr, 0, 0);
    // The earlier Write(76, 4) is absent because the record starts afresh with the new link. Just
    // one entry also shows that the old queued stop did not survive the reconnection.
    EXPECT_EQ(requests(), std::vector<Request>{Write(76, 1)});
}

// A real message box runs an event loop while it is open: a stop queued behind the failed press
// must not go out meanwhile (the link is being dropped), nor stack a second message.
TEST_F(MotionTest, QueuedStopIsNotSentWhileTheFailureIsShown) {
    linkDriveQuietly();
    // Processing events here gives the queued stop a chance to run while the message is up. A
    // popup handler that returned at once would not exercise this case.
    onPopup = [](const RecordedPopup&) { DelayWithEventProcessing(0.05); };
    drive().setFaultPlan({sim::Fault::DifferingEcho});
    QTimer::singleShot(0, [&] { MotionTestCB(page(6), TAB6_HOLD_CMD3, kCommit, nullptr, 0, 0); });
    MotionTestCB(page(6), TAB6_HOLD_CMD3, kPress, nullptr, 0, 0);
    settle();
    EXPECT_EQ(requests(), std::vector<Request>{Write(76, 3)});
    EXPECT_EQ(popups.size(), 1u);
    EXPECT_EQ(QueuedBusOperations(), 0);
    EXPECT_EQ(BusBusy, 0);
}

TEST_F(MotionTest, FailedCounterClearIsReported) {
    linkDriveQuietly();
    drive().setFaultPlan({sim::Fault::DifferingEcho});
    ClearPulCntCB(page(6), TAB6_CLEAR_COUNTER, kCommit, nullptr, 0, 0);
    // Stops the test here if no message was recorded, since the next line reads the first entry.
    // The message must already be there when the callback returns, as nothing settles in between.
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].text, "Unknow devices");
    EXPECT_EQ(DriverLinked, 0);
    EXPECT_EQ(BusBusy, 0);
}

} // namespace
