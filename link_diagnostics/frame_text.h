// The words for a frame in the language in force: its meaning, the operation that sent it, its
// bytes in hex, and a CSV line of it (for the export and the trace file).
#pragma once

#include "traffic/frame_decoder.h"
#include "traffic/frame_record.h"

#include <string>
#include <vector>

// "read R0..R1 (2 registers)", "exception 2: illegal data address", "time-out: no answer", ...
std::string DescribeFrame(const DecodedFrame& frame);
// "status poll", "edit of R12", ...; empty for no operation.
std::string OperationName(const OperationTag& tag);
// "01 03 00 00 00 02 c4 0b"
std::string HexBytes(const std::vector<uint8_t>& bytes);
// Milliseconds with three decimals: "1234.567".
std::string MillisecondsText(int64_t us);
// The cells of a frame as the monitor shows them: time, direction, bytes, meaning, operation.
std::vector<std::string> FrameCells(const FrameRecord& record);
// The column headers for FrameCells.
std::vector<std::string> FrameColumnHeaders();
// A CSV line of FrameCells (fields quoted where needed), ended by a line feed.
std::string FrameCsvLine(const FrameRecord& record);
std::string FrameCsvHeader();
// Replaces %1, %2, ... in a text by the arguments, in order.
std::string FillText(std::string text, const std::vector<std::string>& args);
