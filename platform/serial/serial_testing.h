// What tests ask of the serial layer that the program itself never needs.
#pragma once

#include <functional>

// Bytes sent on port `port` and bytes received from it (read, drained, flushed or waiting in the
// layer's buffer) since the program started, kept across closing and opening.
struct ComTraffic {
    long long sent = 0;
    long long received = 0;
};
ComTraffic ComTrafficOf(int port);

// In simulated time (WaitClock), a read whose line stayed quiet for a moment ends its time-out
// at once when this says that the far end of `port` owes nothing more. Tests set it for their
// simulated drive; unset, every time-out runs its full length.
void SetFarEndQuiet(std::function<bool(int port)> quiet);
