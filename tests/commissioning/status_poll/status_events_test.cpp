// The status bits in the event log: each change of an indicator's bit, and the heartbeat only
// when it stops and when it runs again, judged over the blocks the poll reads and their times.
#include "commissioning/live_feed.h"
#include "commissioning/status_events.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds timed sequences of polls and feeds them one by one to a single watch, then compares all
// events it returned with the expected list. The helpers make stretches with a toggling or a
// constant heartbeat bit, and operator+ joins them into one timeline. The watch carries its state
// from block to block, so the polls of a case must run in rising time order.
constexpr int kReady = 1 << 1;
constexpr int kMoving = 1 << 3;
constexpr int kInPosition = 1 << 5;
constexpr int kHeartbeat = 1 << kHeartbeatBit;

struct Poll {
    int ms; // since the first block
    int reg3;
};

struct WatchCase {
    const char* what;
    std::vector<Poll> polls;
    std::vector<StatusEvent> events; // all the polls gave, in order
};

void PrintTo(const WatchCase& c, std::ostream* os) {
    *os << c.what;
}

// A running heartbeat: toggling every 500 ms, polled every 250 ms, from `fromMs` for `count`.
std::vector<Poll> running(int fromMs, int count, int bits = kReady) {
    std::vector<Poll> polls;
    for (int i = 0; i < count; ++i) {
        const int ms = fromMs + 250 * i;
        // The bit is set in even half seconds and clear in odd ones: polls at 0 and 250 ms have
        // it, those at 500 and 750 ms do not.
        polls.push_back({ms, bits | ((ms / 500) % 2 == 0 ? kHeartbeat : 0)});
    }
    return polls;
}

std::vector<Poll> still(int fromMs, int count, int bits) {
    std::vector<Poll> polls;
    for (int i = 0; i < count; ++i)
        polls.push_back({fromMs + 250 * i, bits});
    return polls;
}

// Times are not shifted when joining, so the second part must start after the last poll of the
// first.
std::vector<Poll> operator+(std::vector<Poll> a, const std::vector<Poll>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class StatusWatchRule : public ::testing::TestWithParam<WatchCase> {};

TEST_P(StatusWatchRule, GivesTheEventsOfTheCase) {
    const WatchCase& c = GetParam();
    const QDateTime start(QDate(2026, 12, 16), QTime(22, 0));
    StatusWatch watch;
    std::vector<StatusEvent> events;
    for (const Poll& p : c.polls) {
        LiveBlock block{start.addMSecs(p.ms), {}};
        // The block starts at register 2, so index 1 is register 3.
        block.regs[1] = static_cast<std::uint16_t>(p.reg3);
        for (const StatusEvent& e : watch.take(block))
            events.push_back(e);
    }
    EXPECT_EQ(events, c.events);
}

const StatusEvent kStopped{kHeartbeatBit, StatusChange::HeartbeatStopped};
const StatusEvent kRunning{kHeartbeatBit, StatusChange::HeartbeatRunning};

// After running(0, 4) the bit last changed at 500 ms, and still(1000, ...) keeps it clear. Six
// still polls end at 2250 ms, 1750 ms after that change, so nothing is reported; sixteen go on to
// 4750 ms and still give one stop. The restart at 4000 ms begins with the bit set, which is the
// change that reports running again.
INSTANTIATE_TEST_SUITE_P(
    Polls, StatusWatchRule,
    ::testing::Values(
        WatchCase{"the first block gives nothing", still(0, 1, kReady | kMoving), {}},
        WatchCase{"a running heartbeat gives nothing", running(0, 40), {}},
        WatchCase{"bits in the order of the indicators",
                  still(0, 1, kReady | kInPosition) + still(250, 1, kMoving),
                  {{5, StatusChange::Off}, {3, StatusChange::On}, {1, StatusChange::Off}}},
        WatchCase{"still for 2 s over 8 polls stops once",
                  running(0, 4) + still(1000, 16, kReady),
                  {kStopped}},
        WatchCase{"still for 1.5 s is not stopped", running(0, 4) + still(1000, 6, kReady), {}},
        WatchCase{"stopped, then toggling again runs again",
                  running(0, 4) + still(1000, 12, kReady) + running(4000, 8),
                  {kStopped, kRunning}},
        WatchCase{"a pause of the polls starts the watch anew",
                  running(0, 4) + still(6000, 3, kReady),
                  {}},
        WatchCase{"few polls over a long time are not enough",
                  running(0, 4) + still(1000, 1, kReady) + still(2900, 1, kReady),
                  {}},
        WatchCase{"a bit change while the heartbeat stands still",
                  running(0, 4) + still(1000, 9, kReady) + still(3250, 1, kReady | kMoving),
                  {kStopped, {3, StatusChange::On}}}),
    NameFromWhat());

} // namespace
