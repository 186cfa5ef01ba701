// The Modbus RTU master: the only code that talks on the serial line. One transaction at a time
// on the port ComPort; no retry, no flush.
#pragma once

#include "modbus/rtu_frame.h"
#include "state/modbus_buffers.h"

// The drive's slave address: every request goes to it.
inline constexpr int kDriveSlave = 1;

// Writes value (its low 16 bits) to holding register reg of slave. Pauses 0.01 s processing
// events between request and echo. Returns kMbOk, kMbEchoDiffers (-1) or kMbEchoLength (-2).
int MB_WriteSigle(int slave, int reg, int value);
// Reads count registers from start into MB_Data[start..start+count-1] as 0..65535. A failed
// read leaves MB_Data untouched. Returns kMbOk, 2, 3, 4, or kMbBadRequest (5) without sending
// anything when the request would not fit the image or RXBuffer.
int MB_Read(int slave, unsigned start, unsigned count);
