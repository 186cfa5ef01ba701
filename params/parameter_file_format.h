// The parameter file: image entries of registers 0..89 as signed 32-bit little-endian values,
// 360 bytes, no header. Pure conversions; the callers do the file I/O.
#pragma once

#include "channel/register_layout.h"

#include <array>
#include <cstdint>
#include <span>

inline constexpr int kParameterFileSize = 4 * kFileRegisterCount;
using ParameterFileBytes = std::array<uint8_t, kParameterFileSize>;

// The 360 bytes of a file holding entries, least significant byte first.
ParameterFileBytes EncodeParameterFile(const FileRegisters& entries);
// Stores every whole 4-byte value of bytes into entries, in order, and returns how many there
// were (at most 90). A trailing part of a value and bytes after the 360th are ignored.
int DecodeParameterFile(std::span<const uint8_t> bytes, FileRegisters& entries);
