// CRC-16/MODBUS for the simulated drive, table-driven so it does not share code with the
// master it answers: a fault in one shows up as a CRC mismatch in the other.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace sim {

// CRC-16/MODBUS (init 0xFFFF, reflected polynomial 0xA001, no final xor) of bytes.
uint16_t Crc16(std::span<const uint8_t> bytes);

// Appends the CRC of the bytes already in frame, low byte first as the wire wants it.
template <typename Container> void AppendCrc(Container& frame) {
    const uint16_t crc = Crc16(std::span<const uint8_t>(frame.data(), frame.size()));
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
}

// Whether the last two bytes are the CRC of the bytes before them (low byte first).
bool CrcMatches(std::span<const uint8_t> frame);

} // namespace sim
