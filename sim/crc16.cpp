/*
 * Computes the CRC one byte at a time from a table built at compile time, and checks frames that
 * end in it.
 */
#include "sim/crc16.h"

namespace sim {

namespace {

constexpr std::array<uint16_t, 256> makeTable() {
    std::array<uint16_t, 256> table{};
    for (unsigned n = 0; n < 256; ++n) {
        uint16_t value = static_cast<uint16_t>(n);
        // Eight shift steps per entry: entry 1 goes to 0xA001, then 0xF001, and ends as 0xC0C1.
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1u) ? static_cast<uint16_t>((value >> 1) ^ 0xA001) : value >> 1;
        table[n] = value;
    }
    return table;
}

constexpr std::array<uint16_t, 256> kTable = makeTable();

} // namespace

uint16_t Crc16(std::span<const uint8_t> bytes) {
    uint16_t crc = 0xFFFF;
    for (uint8_t byte : bytes)
        crc = static_cast<uint16_t>((crc >> 8) ^ kTable[(crc ^ byte) & 0xFF]);
    return crc;
}

bool CrcMatches(std::span<const uint8_t> frame) {
    // Asks for at least one byte before the CRC, and keeps size() - 2 from wrapping below zero.
    if (frame.size() < 3) return false;
    const uint16_t crc = Crc16(frame.first(frame.size() - 2));
    return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
}

} // namespace sim
