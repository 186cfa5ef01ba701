// The words for a frame in the language in force: its meaning, the operation that sent it, its
// bytes in hex, and a CSV line of it (for the export and the trace file).
#pragma once

#include "traffic/frame_decoder.h"
#include "traffic/frame_record.h"

#include <string>
#include <vector>

// Where the words of a frame go: the window (numbers in the language's form, long value lists
// cut) or a file for machines (decimal point, every value, the full date).
enum class FrameTextUse { Window, File };

// The columns of FrameCells, in order.
enum FrameColumn : int {
    kFrameClock,     // time of day, milliseconds
    kFrameSinceLink, // milliseconds since the link was made
    kFrameDirection,
    kFrameRoundTrip, // answers: milliseconds since their request went out
    kFramePort,
    kFrameBaud,
    kFrameBytes,
    kFrameMeaning,
    kFrameOperation,
    kFrameColumnCount
};

// "read R0..R1 (2 registers)", "exception 2: illegal data address", "time-out: no answer", ...
// For the window a long list of values ends in "…"; for a file every value is there.
std::string DescribeFrame(const DecodedFrame& frame, FrameTextUse use = FrameTextUse::Window);
// "status poll", "edit of R12", ...; empty for no operation.
std::string OperationName(const OperationTag& tag);
// "01 03 00 00 00 02 c4 0b"
std::string HexBytes(const std::vector<uint8_t>& bytes);
// Milliseconds with three decimals: "1234.567".
std::string MillisecondsText(int64_t us);
// The wall-clock time of a frame: "14:03:07.125" for the window, "2026-12-16T14:03:07.125"
// (local time) for a file.
std::string ClockText(int64_t clockMs, FrameTextUse use);
// The cells of a frame, one per FrameColumn.
std::vector<std::string> FrameCells(const FrameRecord& record,
                                    FrameTextUse use = FrameTextUse::Window);
// The column headers for FrameCells.
std::vector<std::string> FrameColumnHeaders();
// A CSV line of the file's FrameCells (fields quoted where needed), ended by a line feed.
std::string FrameCsvLine(const FrameRecord& record);
std::string FrameCsvHeader();
// Replaces %1, %2, ... in a text by the arguments, in order.
std::string FillText(std::string text, const std::vector<std::string>& args);
