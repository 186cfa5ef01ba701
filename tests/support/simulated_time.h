// Runs one test's waits in simulated time: the tool's waits (the 3 s command wait, the step
// test's polls, the recording's pauses) last a moment of real time and the tool's clock skips
// the rest; the simulated drives in the program keep their times on that clock; a read that the
// drive will not answer meets its time-out as soon as the drive has taken in the request and
// owes nothing more. Real time again, the clock's skipped time forgotten, when it goes.
// For tests that check an order, a frame or a time on the tool's clock, not the real duration.
// With MORVEX_TEST_REAL_TIME set in the environment it does nothing: the same tests then run in
// real time, which shows that simulated time changes none of their outcomes.
#pragma once

#include <QtGlobal>

class SimulatedTime {
public:
    SimulatedTime();
    ~SimulatedTime();
    SimulatedTime(const SimulatedTime&) = delete;
    SimulatedTime& operator=(const SimulatedTime&) = delete;
};

// Whether MORVEX_TEST_REAL_TIME switched simulated time off. Tests of the simulated clock itself
// (an hour passing at once, a day of samples) have nothing to show then and skip.
bool SimulatedTimeSwitchedOff();

// Milliseconds on the tool's wait clock.
qint64 WaitClockMs();
