// Sending a parameter set to the drive, register by register, under a progress window.
#pragma once

#include "channel/register_layout.h"
#include "params/parameter_file_format.h"
#include "state/operation_tag.h"

#include <vector>

// If a drive is linked, takes the bus (queued while it is held) and writes entries[i] (its low
// 16 bits) to register i for i = 0..89 in order, command registers left out, with the progress
// window shown. A failed write shows "Error" / "Please try again!" and ends the download; the
// link stays up. Then the window names the register it stopped at and offers to go on from
// there, or to restore driveHeld (what the drive held before, the backup taken before the
// download) to the registers up to it; declined, the status line says that the pages show
// values the drive does not hold.
void DownloadParameters(const FileRegisters& entries, const FileRegisters& driveHeld);

// What became of a download of some registers.
struct RegisterDownload {
    bool complete = false;            // every register was written and read back
    std::vector<int> readBackDiffers; // registers that read back another value than written
};

// Like DownloadParameters, for the registers regs only (in the order given, command registers
// left out), the progress window counting them, the frames named `kind` for the traffic
// monitor. The registers from the first to the last written are read back in one block with
// the bus still held; the image and the pages take what was read (a failed read-back is a link
// failure and reported). Nothing complete when no drive is linked or the download was queued.
RegisterDownload DownloadParameterRegisters(const FileRegisters& entries,
                                            const std::vector<int>& regs,
                                            OperationKind kind = OperationKind::Download);
