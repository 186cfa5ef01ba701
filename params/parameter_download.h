// Sending a parameter set to the drive, register by register, under a progress window.
#pragma once

#include "params/parameter_file_format.h"

#include <vector>

// The command registers 23, 50, 76, 79 and 83, which a download leaves out: a value from a
// file must never start the motor, a test or a recording.
bool IsCommandRegister(int reg);

// If a drive is linked, takes the bus (queued while it is held) and writes entries[i] (its low
// 16 bits) to register i for i = 0..89 in order, command registers left out, with the progress
// window shown. A failed write shows "Error" / "Please try again!" and ends the download; the
// link stays up.
void DownloadParameters(const FileRegisters& entries);

// Like DownloadParameters, for the registers regs only (in the order given, command registers
// left out), the progress window counting them. Written registers take their values in the
// image and the pages, so the image stays in step with the drive. Returns whether every
// register was written (false also when no drive is linked or the download was queued).
bool DownloadParameterRegisters(const FileRegisters& entries, const std::vector<int>& regs);
