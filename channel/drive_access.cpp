/*
 * Runs the steps a drive needs on top of single channel transactions. Reads leave their values in
 * the channel's image, from which the identity is filled; writes go out one register at a time.
 */
#include "channel/drive_access.h"

#include "modbus/modbus.h"

#include <algorithm>

namespace {

// The range test also keeps set[reg] inside the array when regs holds a stray number.
bool writable(int reg) {
    return reg >= 0 && reg < kFileRegisterCount && !IsCommandRegister(reg);
}

} // namespace

int IdentifyDrive(DriveChannel& channel, DriveIdentity& identity) {
    const int result = ChannelRead(channel, kDriveSlave, 0, 2);
    if (result != 0) return result;
    identity.deviceCode = channel.image[0];
    identity.versionRaw = channel.image[1];
    identity.known = KnownDeviceCode(identity.deviceCode);
    return 0;
}

int ReadParameterBlock(DriveChannel& channel, int last) {
    // last is a register number, not a count: 91 asks for 90 registers, 2..91.
    return ChannelRead(channel, kDriveSlave, 2, static_cast<unsigned>(last - 1));
}

SetWrite WriteParameterSet(DriveChannel& channel, const FileRegisters& set,
                           const std::vector<int>& regs, const SetWriteProgress& progress) {
    // Counted with the same filter as the loop, so done ends equal to total.
    const int total = static_cast<int>(std::count_if(regs.begin(), regs.end(), writable));
    int done = 0;
    for (int reg : regs) {
        if (!writable(reg)) continue;
        if (const int result = ChannelWriteSingle(channel, kDriveSlave, reg, set[reg] & 0xFFFF);
            result != 0)
            return {result, reg};
        if (progress) progress(reg, ++done, total);
    }
    return {};
}
