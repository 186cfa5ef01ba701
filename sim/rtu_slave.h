// The Modbus RTU slave side of the simulated drive: which requests it answers and how, for
// function codes 3 (read holding registers) and 6 (write single register).
#pragma once

#include "sim/drive_model.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sim {

inline constexpr uint8_t kDriveAddress = 1;

enum ExceptionCode : uint8_t {
    kIllegalFunction = 1,
    kIllegalDataAddress = 2,
};

// The length of a request that begins with these bytes, known from its function code once two
// bytes have arrived; 0 while unknown (an unsupported function ends with the line's silence).
size_t RequestLength(std::span<const uint8_t> begin);

// The drive's answer to one request frame: the register values for function 3, the echo for
// function 6, an exception for a bad function or address. Empty (no answer) for a frame with a
// bad CRC, for another slave, or for a broadcast. A write changes the model before the echo.
std::vector<uint8_t> AnswerRequest(std::span<const uint8_t> frame, DriveModel& model,
                                   SimClock::time_point now);

} // namespace sim
