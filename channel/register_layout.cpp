/*
 * Tells command registers from parameters and lists the latter: 90 file registers less 5 commands
 * leave 85 to download.
 */
#include "channel/register_layout.h"

#include <algorithm>

bool IsCommandRegister(int reg) {
    return std::find(kCommandRegisters.begin(), kCommandRegisters.end(), reg) !=
           kCommandRegisters.end();
}

std::vector<int> DownloadRegisters() {
    std::vector<int> regs;
    for (int reg = 0; reg < kFileRegisterCount; ++reg)
        if (!IsCommandRegister(reg)) regs.push_back(reg);
    return regs;
}
