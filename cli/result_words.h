// A transaction's result in words for the command-line tool's messages, in English: "no answer
// (time-out)", "refused: exception 2, illegal data address", "CRC error", ...
#pragma once

#include <QString>

// The last transaction's result (with what arrived of its answer in RXBuffer and ResponseLen),
// expectedLength bytes having been asked for.
QString ModbusResultWords(int result, int expectedLength);
