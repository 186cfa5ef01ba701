// Time-outs that end early in simulated time on the ports of several simulated drives at once.
// The drive fixture does this for one drive, the one it started last; a search over several
// drives reads on each of their ports in turn.
#pragma once

#include "platform/serial/serial_port.h"
#include "sim/drive_clock.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// In simulated time a read on one of `ports` ends its time-out at once when the program's drives
// have taken in every byte sent on those ports since this call, every byte they sent has arrived
// and none of them is busy; a read on any other port runs its time-out in full. Call it when no
// request is under way; the drives' own fixtures undo it when they go.
inline void LetQuietDrivesEndTimeOuts(const std::vector<int>& ports) {
    const auto traffic = [ports] {
        ComTraffic sum;
        for (int port : ports) {
            const ComTraffic t = ComTrafficOf(port);
            sum.sent += t.sent;
            sum.received += t.received;
        }
        return sum;
    };
    const ComTraffic tool = traffic();
    const uint64_t takenIn = sim::DriveBytesTakenIn();
    const uint64_t sentOut = sim::DriveBytesSentOut();
    // Read in this order: a drive counts bytes in after it turns busy and turns idle after its
    // answer is on the line.
    SetFarEndQuiet([=](int port) {
        if (std::find(ports.begin(), ports.end(), port) == ports.end()) return false;
        const uint64_t in = sim::DriveBytesTakenIn() - takenIn;
        const bool idle = sim::DrivesIdle();
        const uint64_t out = sim::DriveBytesSentOut() - sentOut;
        const ComTraffic now = traffic();
        return idle && in == static_cast<uint64_t>(now.sent - tool.sent) &&
               out == static_cast<uint64_t>(now.received - tool.received);
    });
}
