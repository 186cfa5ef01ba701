// A transaction's result in words for the command-line tool's messages, in English: "no answer
// (time-out)", "refused: exception 2, illegal data address", "CRC error", ...
#pragma once

#include "channel/drive_channel.h"

#include <QString>

// The result of the channel's last transaction (with what arrived of its answer), expectedLength
// bytes having been asked for.
QString ModbusResultWords(const DriveChannel& channel, int result, int expectedLength);
