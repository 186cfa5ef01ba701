#include "platform/events/wait_clock.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<qint64> skipped{0};
std::atomic<bool> simulatedTime{false};

} // namespace

qint64 WaitClock::nowMs() {
    return QDeadlineTimer::current().deadline() + skipped.load();
}

qint64 WaitClock::skippedMs() {
    return skipped.load();
}

bool WaitClock::simulated() {
    return simulatedTime.load();
}

void WaitClock::setSimulated(bool on) {
    simulatedTime.store(on);
    if (!on) skipped.store(0);
}

void WaitClock::skip(qint64 ms) {
    if (simulatedTime.load() && ms > 0) skipped.fetch_add(ms);
}

WaitDeadline::WaitDeadline(qint64 ms) : m_due(WaitClock::nowMs() + std::max<qint64>(ms, 0)) {}

qint64 WaitDeadline::remainingMs() const {
    return std::max<qint64>(m_due - WaitClock::nowMs(), 0);
}
