// What every user of a drive channel does with the drive: tell which drive answers, read its
// parameter block, write a parameter set.
#pragma once

#include "channel/drive_channel.h"
#include "channel/register_layout.h"

#include <functional>
#include <vector>

// Device codes of the drives the tool knows.
inline constexpr int kFirstDeviceCode = 2049;
inline constexpr int kLastDeviceCode = 2053;

// Whether code is the device code of a drive the tool knows.
constexpr bool KnownDeviceCode(int code) {
    return code >= kFirstDeviceCode && code <= kLastDeviceCode;
}

// What the drive said about itself.
struct DriveIdentity {
    int deviceCode = 0;
    int versionRaw = 0; // version x10
    bool known = false; // one of the device codes the tool serves
};

// Reads registers 0..1 into the channel's image and, when the read went well, fills identity
// from them. Returns the read's result.
int IdentifyDrive(DriveChannel& channel, DriveIdentity& identity);
// The last register of the parameter block as the connect reads it (2..91).
inline constexpr int kParameterBlockLast = 91;
// Reads registers 2..last in one block into the channel's image (0..1 come from the
// identification). Returns the read's result.
int ReadParameterBlock(DriveChannel& channel, int last = kParameterBlockLast);

// How a written parameter set ended.
struct SetWrite {
    int result = 0;          // 0, or the result of the write the drive did not take
    int failedRegister = -1; // the register of that write
};
// Writes regs[k] := set[regs[k]] (low 16 bits) in order, command registers left out; stops at
// the first write that fails. progress(reg, done, total) after each write that went well,
// total counting the registers to write.
using SetWriteProgress = std::function<void(int reg, int done, int total)>;
SetWrite WriteParameterSet(DriveChannel& channel, const FileRegisters& set,
                           const std::vector<int>& regs, const SetWriteProgress& progress = {});
