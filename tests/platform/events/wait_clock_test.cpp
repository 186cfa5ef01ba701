// The one clock of the tool's waits: the event-processing wait and the serial time-out, in real
// time and in simulated time, against the simulated drive.
#include "channel/window_channel.h"
#include "modbus/modbus.h"
#include "platform/events/event_wait.h"
#include "platform/serial/serial_port.h"
#include "state/modbus_buffers.h"
#include "state/register_image.h"
#include "support/drive_fixture.h"
#include "support/qt_app.h"
#include "support/request_log.h"
#include "support/simulated_time.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace {

using namespace std::chrono_literals;

TEST(WaitClock, RealWaitLastsItsTimeOnTheClockAndInRealTime) {
    EnsureCoreApplication();
    const auto realStart = std::chrono::steady_clock::now();
    const qint64 start = WaitClockMs();
    DelayWithEventProcessing(0.1);
    EXPECT_GE(std::chrono::steady_clock::now() - realStart, 100ms);
    EXPECT_GE(WaitClockMs() - start, 100);
}

// An hour passes on the clock at once (in real time it would outlast the test's time-out), and
// what would have run inside the waits still runs: posted events and a 1 ms timer.
TEST(WaitClock, SimulatedWaitsPassOnTheClockAndLetEventsRun) {
    if (SimulatedTimeSwitchedOff()) GTEST_SKIP() << "about simulated time itself";
    EnsureCoreApplication();
    const SimulatedTime simulated;
    bool posted = false;
    QTimer::singleShot(0, [&] { posted = true; });
    int ticks = 0;
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    const qint64 start = WaitClockMs();
    for (int k = 0; k < 10; ++k)
        DelayWithEventProcessing(360.0);
    EXPECT_GE(WaitClockMs() - start, 3600 * 1000);
    EXPECT_TRUE(posted);
    EXPECT_GE(ticks, 1);
}

TEST(WaitClock, RealTimeAgainAfterASimulatedTest) {
    if (SimulatedTimeSwitchedOff()) GTEST_SKIP() << "about simulated time itself";
    EnsureCoreApplication();
    {
        const SimulatedTime simulated;
        DelayWithEventProcessing(60.0);
    }
    const auto realStart = std::chrono::steady_clock::now();
    DelayWithEventProcessing(0.05);
    EXPECT_GE(std::chrono::steady_clock::now() - realStart, 50ms);
}

// ---- the serial time-out ---------------------------------------------------------------------

class TimeOutOnTheClock : public DriveTest {
protected:
    sim::DriveSimOptions driveOptions() const override {
        sim::DriveSimOptions options;
        options.baudRate = 600; // 16.7 ms a byte: longer than the read's slices
        return options;
    }
};

// A drive that does not answer: with an hour's time-out the read ends as soon as the drive has
// taken the request in, and the clock shows the whole time-out.
TEST_F(TimeOutOnTheClock, SilentDriveEndsTheReadOnceItHasTakenTheRequestIn) {
    if (SimulatedTimeSwitchedOff())
        GTEST_SKIP() << "an hour's time-out passes at once only in simulated time";
    const SimulatedTime simulated;
    ASSERT_EQ(SetComTime(port(), 3600.0), kComNoError);
    drive().setFaultPlan({sim::Fault::Silence});
    const qint64 start = WaitClockMs();
    EXPECT_EQ(MB_Read(kDriveSlave, 0, 2), kMbWrongLength);
    EXPECT_EQ(WindowChannel().answerLength, 0);
    EXPECT_GE(WaitClockMs() - start, 3600 * 1000);
    EXPECT_EQ(Requests(drive()), std::vector<Request>{Read(0, 2)});
}

// Bytes still coming keep the read waiting: a slow line, and an answer the drive holds back,
// arrive whole within the time-out as they do in real time.
TEST_F(TimeOutOnTheClock, AnswersOnTheirWayArriveWhole) {
    for (const bool simulatedTime : {false, true}) {
        std::optional<SimulatedTime> simulated;
        if (simulatedTime) simulated.emplace();
        for (const sim::FaultPlan& plan :
             {sim::FaultPlan{}, sim::FaultPlan{sim::Fault::LateBytes, 0, 200ms}}) {
            SCOPED_TRACE(testing::Message()
                         << (simulatedTime ? "simulated" : "real") << " time, "
                         << (plan.fault == sim::Fault::None ? "slow line" : "held back"));
            drive().setFaultPlan(plan);
            MB_Data[1] = 0;
            EXPECT_EQ(MB_Read(kDriveSlave, 0, 2), kMbOk);
            EXPECT_EQ(WindowChannel().answerLength, 9);
            EXPECT_EQ(MB_Data[1], 100);
        }
    }
}

// The drive's own times (here its 1 s to store the parameters) pass on the tool's clock.
TEST_F(TimeOutOnTheClock, DriveTakesItsTimeOnTheToolsClock) {
    const SimulatedTime simulated;
    ASSERT_EQ(MB_WriteSigle(kDriveSlave, 90, 1), kMbOk);
    EXPECT_EQ(drive().registerValue(90), 1);
    DelayWithEventProcessing(3.0);
    ASSERT_EQ(MB_Read(kDriveSlave, 90, 1), kMbOk);
    EXPECT_EQ(MB_Data[90], 0);
}

} // namespace
