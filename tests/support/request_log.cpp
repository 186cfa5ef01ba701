/*
 * Turns the raw frames kept by the simulated drive into requests that tests can compare.
 * RequestLog decodes each frame and carries its bytes and arrival time along; Requests and Frames
 * each take one part of that list. CountOf, ArrivalsOf and SecondsBetween work on a list the
 * caller already holds, so several questions can be put to one snapshot.
 */
#include "support/request_log.h"

#include <algorithm>

void PrintTo(const Request& r, std::ostream* os) {
    if (r.function == kFunctionWriteSingle)
        *os << "write " << r.reg << " = " << r.value;
    else if (r.function == kFunctionReadHolding)
        *os << "read " << r.reg << " x " << r.value;
    else if (r.function < 0)
        *os << "broken frame of " << r.reg << " bytes";
    else
        *os << "function " << r.function << ' ' << r.reg << ", " << r.value;
}

Request DecodeRequest(std::span<const uint8_t> frame) {
    if (frame.size() != kRequestLength) return {-1, static_cast<int>(frame.size()), 0};
    // High byte first: 00 0C 01 2C gives register 0 * 256 + 12 = 12 and value 1 * 256 + 44 = 300.
    // The CRC bytes are not looked at, so a frame of full length decodes the same whatever its
    // CRC.
    return {frame[1], frame[2] * 256 + frame[3], frame[4] * 256 + frame[5]};
}

std::vector<LoggedRequest> RequestLog(const sim::DriveSim& drive) {
    std::vector<LoggedRequest> log;
    for (sim::ReceivedFrame& frame : drive.requestLog()) {
        // Decode before the next line moves the bytes away; afterwards the frame would look empty.
        const Request request = DecodeRequest(frame.bytes);
        log.push_back({request, std::move(frame.bytes), frame.arrival});
    }
    return log;
}

std::vector<Request> Requests(const sim::DriveSim& drive) {
    std::vector<Request> requests;
    for (const LoggedRequest& logged : RequestLog(drive))
        requests.push_back(logged.request);
    return requests;
}

std::vector<std::vector<uint8_t>> Frames(const sim::DriveSim& drive) {
    std::vector<std::vector<uint8_t>> frames;
    for (LoggedRequest& logged : RequestLog(drive))
        frames.push_back(std::move(logged.bytes));
    return frames;
}

int CountOf(const std::vector<Request>& requests, const Request& r) {
    return static_cast<int>(std::count(requests.begin(), requests.end(), r));
}

std::vector<LoggedRequest::Clock::time_point> ArrivalsOf(const std::vector<LoggedRequest>& log,
                                                         const Request& r) {
    std::vector<LoggedRequest::Clock::time_point> times;
    for (const LoggedRequest& logged : log)
        if (logged.request == r) times.push_back(logged.at);
    return times;
}

double SecondsBetween(const std::vector<LoggedRequest>& log, const Request& from,
                      const Request& to) {
    const auto isFrom = [&](const LoggedRequest& l) { return l.request == from; };
    const auto first = std::find_if(log.begin(), log.end(), isFrom);
    if (first == log.end()) return -1.0;
    const auto isTo = [&](const LoggedRequest& l) { return l.request == to; };
    // Starting one past the first match lets `from` and `to` be equal: the result is then the gap
    // between the first two such requests, not 0.
    const auto later = std::find_if(first + 1, log.end(), isTo);
    if (later == log.end()) return -1.0;
    return std::chrono::duration<double>(later->at - first->at).count();
}
