// The window's channel: the link the connect switch makes, on the port and line speed it chose
// (ComPort, BaudRate), filling the program-wide register image MB_Data. The drive operations of
// the window reach the drive through MB_Read and MB_WriteSigle on it.
#pragma once

#include "channel/drive_channel.h"
#include "modbus/modbus.h"

// The window's channel, its port and baud rate taken from ComPort and BaudRate.
DriveChannel& WindowChannel();
// Clears the window channel's buffers and drain flag (program-state reset).
void ResetWindowChannel();

// ChannelWriteSingle on the window's channel.
int MB_WriteSigle(int slave, int reg, int value);
// ChannelRead on the window's channel: into MB_Data.
int MB_Read(int slave, unsigned start, unsigned count);
