/*
 * While an object of this class lives, the wait clock is simulated and the simulated drives read
 * steady time plus the milliseconds that clock has skipped, so both move ahead together.
 */
#include "support/simulated_time.h"

#include "platform/events/wait_clock.h"
#include "sim/drive_clock.h"

#include <QtGlobal>

#include <chrono>

namespace {

bool realTimeAsked() {
    return qEnvironmentVariableIsSet("MORVEX_TEST_REAL_TIME");
}

} // namespace

SimulatedTime::SimulatedTime() {
    if (realTimeAsked()) return;
    WaitClock::setSimulated(true);
    // Reads the skipped time at each call, so later skips count too.
    sim::SetDriveClock([] {
        return std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitClock::skippedMs());
    });
}

SimulatedTime::~SimulatedTime() {
    if (realTimeAsked()) return;
    sim::SetDriveClock({});
    WaitClock::setSimulated(false);
}

bool SimulatedTimeSwitchedOff() {
    return realTimeAsked();
}

qint64 WaitClockMs() {
    return WaitClock::nowMs();
}
