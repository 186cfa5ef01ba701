// The window stays alive under pressure: a drive that goes away costs no processor time while its
// message is open, and the recording's run switch shows "on" while the recording runs.
#include "commissioning/data_acquisition.h"
#include "commissioning/status_poll.h"
#include "platform/events/event_wait.h"
#include "platform/ui/ui_testing.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/window_handles.h"
#include "support/main_window_fixture.h"
#include "support/operation_helpers.h"
#include "support/simulated_time.h"

#include "support/frame_pins.h"

#include "channel/window_channel.h"

#include <QAbstractButton>

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <ctime>
#include <optional>

namespace {

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class WindowAliveTest : public MainWindowTest {
protected:
    // Simulated time for a case whose waits need not last. Called before the drive starts, so
    // it keeps its times on the same clock; it lasts until after the drive is gone.
    void InSimulatedTime() { m_simulatedTime.emplace(); }

private:
    std::optional<SimulatedTime> m_simulatedTime;
};

TEST_F(WindowAliveTest, DriveThatGoesAwayCostsNoProcessorTimeWhileItsMessageIsOpen) {
    linkDriveQuietly();
    drive().stop(); // the far end of the line disappears, as when a USB adapter is pulled
    double cpuWhileOpen = -1.0;
    onPopup = [&](const RecordedPopup&) {
        // The message stays open for 2 s, with its event loop running as a real one does.
        const double before = processCpuSeconds();
        DelayWithEventProcessing(2.0);
        cpuWhileOpen = processCpuSeconds() - before;
    };
    TIMERCB(PanelHandle, PANEL_TIMER, EVENT_TIMER_TICK, nullptr, 0, 0);
    ASSERT_GE(cpuWhileOpen, 0.0) << "the failure was not reported";
    EXPECT_LT(cpuWhileOpen, 0.1) << "the port's notifier keeps the processor busy";
    EXPECT_EQ(DriverLinked, 0);
}

// Records whether the switch was painted in its "on" state.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QAbstractButton* button) : m_button(button) {
        button->installEventFilter(this);
    }
    bool paintedOn = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        ++paints;
        if (m_button->isChecked()) paintedOn = true;
        return false;
    }

public:
    int paints = 0;

private:
    QAbstractButton* m_button;
};

// The recording's 1 s wait passes in simulated time; the window is looked at inside it, after
// the event processing of the writes that set the recording up.
TEST_F(WindowAliveTest, RunSwitchIsPaintedOnWhileTheRecordingRuns) {
    InSimulatedTime();
    linkDriveQuietly();
    DisplayPanel(PanelHandle);
    QWidget* control = GetCtrlWidget(PanelHandle, PANEL_ACQ_RUN);
    ASSERT_NE(control, nullptr);
    auto* runSwitch = qobject_cast<QAbstractButton*>(control);
    if (!runSwitch) runSwitch = control->findChild<QAbstractButton*>();
    ASSERT_NE(runSwitch, nullptr);
    SetCtrlVal(PanelHandle, PANEL_SAMPLE_TIME, 50); // a 1 s recording
    SetCtrlVal(PanelHandle, PANEL_ACQ_CONTINUOUS, 0);
    PaintWatch watch(runSwitch);
    ASSERT_TRUE(ProcessEventsUntil([&] { return watch.paints > 0; })) << "never painted";
    ProcessEventsUntil([] { return false; }, 100); // the window has settled, the switch "off"
    ASSERT_FALSE(watch.paintedOn);
    bool paintedOnDuringTheRecording = false;
    bool recordingRan = false;
    const AfterAnswer inTheWait(Write(83, 1), [&] { // the trigger: the recording's wait follows
        recordingRan = BusBusy == 0 && DriverLinked == 1; // inside the recording's wait
        paintedOnDuringTheRecording = watch.paintedOn;
    });
    runSwitch->click(); // as a mouse click does: the callback runs inside the click
    EXPECT_TRUE(recordingRan);
    EXPECT_TRUE(paintedOnDuringTheRecording) << "the switch still showed off while recording";
}

// A slow read (100 registers at 9600 baud, about 0.2 s) lets the window's timers tick. (User
// input is held back meanwhile by the serial layer; the offscreen platform offers no public way
// to queue input as the window system does, so that half is not exercised here.)
TEST_F(WindowAliveTest, SerialWaitLetsTheWindowsTimersTick) {
    linkDriveQuietly();
    drive().setBaudRate(9600);
    bool reading = false;
    int ticksDuringRead = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ticksDuringRead += reading ? 1 : 0; });
    ticker.start(10);
    reading = true;
    const int result = MB_Read(kDriveSlave, 100, 100);
    reading = false;
    EXPECT_EQ(result, 0);
    EXPECT_GE(ticksDuringRead, 3) << "the window had no turn during the read";
}

} // namespace
