/*
 * Builds the eight-byte requests and checks the answers on spans the caller owns, with a constant
 * CRC table as the only shared data. Both builders fill bytes 0 to 5 before sealing, because the
 * CRC covers exactly those bytes. The checkers test the length before they read a byte, then
 * report through result codes.
 */
#include "modbus/rtu_frame.h"

#include <array>

namespace {

// One entry per value of the low CRC byte xor the next data byte: the effect of shifting those
// eight bits out through the reflected polynomial 0xA001.
constexpr std::array<uint16_t, 256> makeCrcTable() {
    std::array<uint16_t, 256> table{};
    for (unsigned n = 0; n < table.size(); ++n) {
        // For n = 1 the first step gives 0xA001 and the eighth 0xC0C1, which becomes table[1];
        // entry 0 stays 0.
        unsigned crc = n;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xA001u : crc >> 1;
        table[n] = static_cast<uint16_t>(crc);
    }
    return table;
}

constexpr std::array<uint16_t, 256> kCrcTable = makeCrcTable();

} // namespace

unsigned int Funct_CRC16(const unsigned char* bytes, unsigned int length) {
    // With length 0 this start value is also the result.
    uint16_t crc = 0xFFFF;
    // Unrolled four times: otherwise the loop's count and branch cost nearly as much as the step.
#pragma GCC unroll 4
    for (unsigned int i = 0; i < length; ++i)
        crc = static_cast<uint16_t>((crc >> 8) ^ kCrcTable[static_cast<uint8_t>(crc ^ bytes[i])]);
    return crc;
}

void SealRequest(std::span<uint8_t, kRequestLength> frame) {
    const unsigned int crc = Funct_CRC16(frame.data(), 6);
    frame[6] = static_cast<uint8_t>(crc & 0xFF); // the low order byte of the CRC comes first
    frame[7] = static_cast<uint8_t>(crc >> 8);
}

// Stores the low 16 bits, high byte first: 300 (0x012C) becomes 0x01, 0x2C. Higher bits are
// dropped without an error.
static void putWord(std::span<uint8_t, kRequestLength> frame, int at, unsigned value) {
    frame[at] = static_cast<uint8_t>((value >> 8) & 0xFF);
    frame[at + 1] = static_cast<uint8_t>(value & 0xFF);
}

void BuildReadRequest(std::span<uint8_t, kRequestLength> frame, int slave, unsigned start,
                      unsigned count) {
    frame[0] = static_cast<uint8_t>(slave);
    frame[1] = kFunctionReadHolding;
    putWord(frame, 2, start);
    putWord(frame, 4, count);
    SealRequest(frame);
}

void BuildWriteRequest(std::span<uint8_t, kRequestLength> frame, int slave, int reg, int value) {
    frame[0] = static_cast<uint8_t>(slave);
    frame[1] = kFunctionWriteSingle;
    putWord(frame, 2, static_cast<unsigned>(reg));
    putWord(frame, 4, static_cast<unsigned>(value)); // negative values go out in two's complement
    SealRequest(frame);
}

int CheckReadAnswer(std::span<const uint8_t> answer, int received, int expected, uint8_t slave) {
    // The minimum of 5 and the size test keep every index below inside answer. For one register
    // expected is 7: the CRC covers bytes 0 to 4 and sits in bytes 5 and 6.
    if (received != expected || expected < 5 || static_cast<size_t>(expected) > answer.size())
        return kMbWrongLength;
    if (answer[0] != slave) return kMbWrongSlave;
    const unsigned int crc = Funct_CRC16(answer.data(), static_cast<unsigned>(expected - 2));
    if (answer[expected - 1] != (crc >> 8)) return kMbCrcMismatch;
    if (answer[expected - 2] != (crc & 0xFF)) return kMbCrcMismatch;
    return kMbOk;
}

int CheckExceptionReply(std::span<const uint8_t> answer, int received, uint8_t slave,
                        uint8_t function) {
    // kMbOk here means only that this is no matching exception reply; the normal answer checks
    // still have to follow.
    if (received < kExceptionReplyLength || answer.size() < kExceptionReplyLength) return kMbOk;
    // An exception reply repeats the function code with its top bit set: 3 comes back as 0x83, 6
    // as 0x86.
    if (answer[0] != slave || answer[1] != (function | 0x80)) return kMbOk;
    const unsigned int crc = Funct_CRC16(answer.data(), kExceptionReplyLength - 2);
    if (answer[3] != (crc & 0xFF) || answer[4] != (crc >> 8)) return kMbOk;
    // Exception code 2 gives 0x80 + 2 = 130, clear of the other result codes.
    return kMbExceptionBase + answer[2];
}

int CheckWriteEcho(std::span<const uint8_t, kRequestLength> request,
                   std::span<const uint8_t> answer, int received) {
    if (received != kRequestLength || answer.size() < kRequestLength) return kMbEchoLength;
    // The request includes its CRC, so comparing all eight bytes covers the checksum without
    // computing it again.
    for (int i = 0; i < kRequestLength; ++i)
        if (answer[i] != request[i]) return kMbEchoDiffers;
    return kMbOk;
}
