// The factory settings of the simulated drive: registers 0..99 as they read after power-up or
// a factory reset.
#pragma once

#include "sim/drive_registers.h"

#include <array>
#include <cstdint>

namespace sim {

inline constexpr int kDefaultBlockSize = 100;
using RegisterBlock = std::array<uint16_t, kDefaultBlockSize>;

// Registers 0..99 with the given identification in registers 0 and 1.
RegisterBlock DefaultBlock(uint16_t deviceCode, uint16_t version);

// Whether a register holds a parameter that a factory reset restores (9..89).
constexpr bool IsFactoryParameter(int reg) {
    return reg >= 9 && reg <= 89;
}

} // namespace sim
