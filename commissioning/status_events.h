// The drive's status bits in the event log: a change of one of the status indicators' bits of
// register 3, and the heartbeat as "stopped" and "running again" rather than every toggle.
#pragma once

#include "commissioning/live_feed.h"

#include <vector>

enum class StatusChange { On, Off, HeartbeatStopped, HeartbeatRunning };

struct StatusEvent {
    int bit; // of register 3
    StatusChange change;
    bool operator==(const StatusEvent&) const = default;
};

// The heartbeat bit toggles every half second on a running drive; unchanged for this long, over
// at least kStillBlocks polls in a row, it has stopped.
inline constexpr int kHeartbeatBit = 10;
inline constexpr double kHeartbeatStillSeconds = 2.0;
inline constexpr int kStillBlocks = 4;
// Polls further apart than this (the link was down, a test held the bus) start the heartbeat's
// watch anew.
inline constexpr double kPollGapSeconds = 3.0;

// Compares each live block with the one before. The first block gives no events.
class StatusWatch {
public:
    std::vector<StatusEvent> take(const LiveBlock& block);

private:
    bool m_seen = false;
    QDateTime m_last;        // the previous block's time
    int m_bits = 0;          // the previous block's register 3
    QDateTime m_heartbeatAt; // when the heartbeat bit last changed (or its watch began)
    int m_stillBlocks = 0;
    bool m_stopped = false;
};

// Logs the status bits of every live block (after the window has shown it), each change named
// by its indicator's label in the language in force. Called once at start-up (after the
// program-state reset, which removes every live-feed listener).
void StartStatusEvents();
