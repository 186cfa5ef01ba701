// The clock of the simulated drives that run inside a test program, and what they are doing.
// A test that runs the tool's waits in simulated time gives the drives the tool's clock, so a
// drive's command, step test and recording take their time on the clock the tool waits by; and
// before the tool cuts a read's time-out short, it asks whether the drives owe an answer.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace sim {

using DriveClock = std::function<std::chrono::steady_clock::time_point()>;

// Sets the clock of every drive in this program; an empty one is the steady clock.
void SetDriveClock(DriveClock clock);
// The drives' clock now, and how far it is ahead of the steady clock (0 without a clock set).
std::chrono::steady_clock::time_point DriveNow();
std::chrono::steady_clock::duration DriveClockAhead();

// Bytes the drives of this program have taken from their lines, and put on them, so far.
uint64_t DriveBytesTakenIn();
uint64_t DriveBytesSentOut();
// Whether no drive of this program is receiving a request or answering one.
bool DrivesIdle();

// For the drives' threads: bytes taken in and sent out, and whether this drive is busy. A drive
// is busy from before it takes a request's first byte until its answer (if any) is on the line.
void NoteBytesTakenIn(uint64_t count);
void NoteBytesSentOut(uint64_t count);
void NoteDriveBusy(bool busy);

} // namespace sim
