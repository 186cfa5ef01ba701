// The clock that the program's waits run on: the event-processing wait, the waits of drive
// operations and the serial time-outs. It is the steady clock; a test can switch it to simulated
// time, where a wait lets events run for a moment and then moves the clock on by the rest, so
// a 3 s wait passes at once while everything it waits for keeps its order.
#pragma once

#include <QtGlobal>

class WaitClock {
public:
    // Milliseconds on the clock since an arbitrary start: the steady clock plus the time that
    // simulated waits skipped.
    static qint64 nowMs();
    // The time simulated waits have skipped so far (0 in real time). Safe from any thread.
    static qint64 skippedMs();
    // Whether waits run in simulated time.
    static bool simulated();
    // Turns simulated time on, or off: then the clock is the steady clock again, the skipped
    // time forgotten (between tests, when no wait is running).
    static void setSimulated(bool on);
    // Moves the clock on by ms at once (simulated time only; does nothing in real time).
    static void skip(qint64 ms);
    // In simulated time, the longest real pause a wait makes before it skips the rest: enough
    // for events and 1 ms timers to run once.
    static constexpr int kSimulatedSliceMs = 2;
};

// A deadline on the wait clock.
class WaitDeadline {
public:
    explicit WaitDeadline(qint64 ms);
    qint64 remainingMs() const;
    bool hasExpired() const { return remainingMs() == 0; }

private:
    qint64 m_due;
};
