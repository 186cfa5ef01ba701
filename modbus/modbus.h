// The Modbus RTU master's addressing: the transactions run on a drive channel
// (channel/drive_channel.h), their frames built and checked by rtu_frame.h.
#pragma once

#include "modbus/rtu_frame.h"

// The drive's slave address: every request goes to it.
inline constexpr int kDriveSlave = 1;
