// One frame as the traffic monitor keeps it: when, which way, its bytes and who sent it.
#pragma once

#include "modbus/frame_tap.h"
#include "state/modbus_buffers.h"
#include "state/operation_tag.h"

#include <array>
#include <cstdint>
#include <vector>

struct FrameRecord {
    uint64_t sequence = 0; // counts every frame since the log was made
    int64_t timeUs = 0;    // since the link was made
    int64_t clockMs = 0;   // the wall clock: milliseconds since 1970 (UTC)
    int port = 0;          // the port number the frame went through, 0 unknown
    int baud = 0;          // its baud rate
    FrameDirection direction = FrameDirection::Sent;
    OperationTag operation;
    int portError = 0;                             // received: a ComError of the read, else 0
    int roundTripUs = -1;                          // received: since its request went out; sent: -1
    std::vector<uint8_t> bytes;                    // at most kRxBufferSize
    std::array<uint8_t, kRequestLength> request{}; // received: the request it answers
};
