/*
 * Holds the clock and the activity counts that the drives' threads share, with a mutex around the
 * clock and atomics for the counts.
 */
#include "sim/drive_clock.h"

#include <atomic>
#include <mutex>

namespace sim {

namespace {

std::mutex clockMutex;
DriveClock driveClock;
std::atomic<uint64_t> bytesTakenIn{0};
std::atomic<uint64_t> bytesSentOut{0};
std::atomic<int> busyDrives{0};
thread_local bool thisDriveBusy = false;

} // namespace

void SetDriveClock(DriveClock clock) {
    std::lock_guard lock(clockMutex);
    driveClock = std::move(clock);
}

std::chrono::steady_clock::time_point DriveNow() {
    // The clock function runs with the mutex held, so it must not call back into SetDriveClock,
    // DriveNow or DriveClockAhead.
    std::lock_guard lock(clockMutex);
    return driveClock ? driveClock() : std::chrono::steady_clock::now();
}

std::chrono::steady_clock::duration DriveClockAhead() {
    std::lock_guard lock(clockMutex);
    if (!driveClock) return {};
    return driveClock() - std::chrono::steady_clock::now();
}

uint64_t DriveBytesTakenIn() {
    return bytesTakenIn.load();
}

uint64_t DriveBytesSentOut() {
    return bytesSentOut.load();
}

bool DrivesIdle() {
    return busyDrives.load() == 0;
}

void NoteBytesTakenIn(uint64_t count) {
    bytesTakenIn.fetch_add(count);
}

void NoteBytesSentOut(uint64_t count) {
    bytesSentOut.fetch_add(count);
}

void NoteDriveBusy(bool busy) {
    // Only a change of this thread's flag moves the shared count, so repeated calls do no harm. A
    // thread that ends while busy would keep DrivesIdle false.
    if (busy == thisDriveBusy) return;
    thisDriveBusy = busy;
    busyDrives.fetch_add(busy ? 1 : -1);
}

} // namespace sim
