// The parameter file's register layout: the image entries of registers 0..89, and the command
// registers among them, which a download leaves out.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kFileRegisterCount = 90;

using FileRegisters = std::array<int32_t, kFileRegisterCount>;

// The command registers 23, 50, 76, 79 and 83: a value from a file must never start the motor,
// a test or a recording.
inline constexpr std::array kCommandRegisters{23, 50, 76, 79, 83};

// Whether reg is one of the command registers.
bool IsCommandRegister(int reg);
// The registers a whole download writes: 0..89 without the command registers, in order.
std::vector<int> DownloadRegisters();
