// The simulated drive's request log, decoded: what each request asks for, its bytes and when it
// reached the drive. Tests read the drive's frames only through this.
#pragma once

#include "modbus/rtu_frame.h"
#include "sim/drive_sim.h"

#include <chrono>
#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

// What a request asks for: function 6 writes `value` to register `reg`, function 3 reads
// `value` registers from `reg`. A frame that is not a whole request (cut short, noise) has
// function -1 and its length in `reg`.
struct Request {
    int function;
    int reg;
    int value;
    bool operator==(const Request&) const = default;
};
void PrintTo(const Request& r, std::ostream* os);

inline Request Write(int reg, int value) {
    return {kFunctionWriteSingle, reg, value};
}
inline Request Read(int start, int count) {
    return {kFunctionReadHolding, start, count};
}

// One frame of the log.
struct LoggedRequest {
    using Clock = std::chrono::steady_clock;
    Request request;
    std::vector<uint8_t> bytes; // as the drive cut them from the line
    Clock::time_point at;       // when the last byte reached the drive
};

Request DecodeRequest(std::span<const uint8_t> frame);

// The drive's log since its last clear, in arrival order.
std::vector<LoggedRequest> RequestLog(const sim::DriveSim& drive);
// Only what the requests ask for, or only their bytes.
std::vector<Request> Requests(const sim::DriveSim& drive);
std::vector<std::vector<uint8_t>> Frames(const sim::DriveSim& drive);

// How many of the requests equal r.
int CountOf(const std::vector<Request>& requests, const Request& r);
// When each request equal to r arrived, in order.
std::vector<LoggedRequest::Clock::time_point> ArrivalsOf(const std::vector<LoggedRequest>& log,
                                                         const Request& r);
// Seconds from the first request `from` to the first later request `to`; -1 if there is none.
double SecondsBetween(const std::vector<LoggedRequest>& log, const Request& from,
                      const Request& to);
