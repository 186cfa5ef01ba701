/*
 * Turns one received Modbus frame into the bytes to send back. AnswerRequest checks the CRC and
 * the address, then builds an exception, a read answer or a write echo from the function code.
 * Reads bring the model up to the given time before taking values; writes hand that time to the
 * model.
 */
#include "sim/rtu_slave.h"

#include "sim/crc16.h"

namespace sim {

namespace {

constexpr size_t kFixedRequestLength = 8;
constexpr uint8_t kReadHolding = 3;
constexpr uint8_t kWriteSingle = 6;
constexpr uint8_t kBroadcast = 0;

unsigned word(std::span<const uint8_t> frame, size_t at) {
    // High byte first: 0x01 0x2C gives 256 + 44 = 300. The caller makes sure that at + 1 lies
    // inside the frame.
    return static_cast<unsigned>(frame[at] << 8 | frame[at + 1]);
}

std::vector<uint8_t> exceptionAnswer(uint8_t function, ExceptionCode code) {
    // The set top bit marks an exception: function 3 comes back as 0x83.
    std::vector<uint8_t> answer{kDriveAddress, static_cast<uint8_t>(function | 0x80), code};
    AppendCrc(answer);
    return answer;
}

std::vector<uint8_t> readAnswer(std::span<const uint8_t> frame, DriveModel& model,
                                SimClock::time_point now) {
    const unsigned start = word(frame, 2);
    const unsigned count = word(frame, 4);
    if (!DriveModel::ValidRange(start, count))
        return exceptionAnswer(kReadHolding, kIllegalDataAddress);
    model.advance(now);
    std::vector<uint8_t> answer{kDriveAddress, kReadHolding, static_cast<uint8_t>(2 * count)};
    for (unsigned k = 0; k < count; ++k) {
        const uint16_t value = model.value(static_cast<int>(start + k));
        answer.push_back(static_cast<uint8_t>(value >> 8)); // registers go high byte first
        answer.push_back(static_cast<uint8_t>(value & 0xFF));
    }
    AppendCrc(answer);
    return answer;
}

std::vector<uint8_t> writeEcho(std::span<const uint8_t> frame, DriveModel& model,
                               SimClock::time_point now) {
    const unsigned reg = word(frame, 2);
    if (reg >= kDriveRegisterCount) return exceptionAnswer(kWriteSingle, kIllegalDataAddress);
    model.write(static_cast<int>(reg), static_cast<uint16_t>(word(frame, 4)), now);
    // The echo is the whole request with its CRC, so none is appended.
    return {frame.begin(), frame.end()};
}

} // namespace

size_t RequestLength(std::span<const uint8_t> begin) {
    if (begin.size() < 2) return 0;
    return begin[1] == kReadHolding || begin[1] == kWriteSingle ? kFixedRequestLength : 0;
}

std::vector<uint8_t> AnswerRequest(std::span<const uint8_t> frame, DriveModel& model,
                                   SimClock::time_point now) {
    // Four bytes are the shortest complete frame: address, function and a two-byte CRC.
    if (frame.size() < 4 || !CrcMatches(frame)) return {};
    const uint8_t address = frame[0];
    if (address != kDriveAddress && address != kBroadcast) return {};
    std::vector<uint8_t> answer;
    // An unsupported function has length 0, which no frame of four or more bytes equals. A
    // function 3 or 6 frame that is not 8 bytes long ends here too, so the branches below can read
    // up to byte 5.
    if (RequestLength(frame) != frame.size())
        answer = exceptionAnswer(frame[1], kIllegalFunction);
    else if (frame[1] == kReadHolding)
        answer = readAnswer(frame, model, now);
    else
        answer = writeEcho(frame, model, now);
    if (address == kBroadcast) return {}; // a broadcast is carried out but never answered
    return answer;
}

} // namespace sim
