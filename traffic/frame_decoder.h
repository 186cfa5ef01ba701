// What a frame on the wire means: a request (function, registers, value) or an answer, checked
// against its request by the master's own rules (exception, time-out, short, wrong slave, CRC,
// echo). Pure code over bytes; texts are made elsewhere.
#pragma once

#include "traffic/frame_record.h"

#include <cstdint>
#include <span>
#include <vector>

enum class FrameMeaning : unsigned char {
    ReadRequest,  // function 3: start, count
    WriteRequest, // function 6: start (the register), value
    ReadAnswer,   // values of the registers asked for
    WriteEcho,    // the write came back as sent
    Exception,    // the drive refused: exceptionCode
    Timeout,      // nothing arrived
    ShortAnswer,  // fewer bytes than expected arrived (received of expected)
    WrongSlave,   // the answer came from another slave (slave)
    CrcError,     // the CRC at the end does not fit
    EchoDiffers,  // a write echo of full length that differs from the request
    PortError,    // the port failed during the read
    Unknown,      // a request of a function the master never sends
};

struct DecodedFrame {
    FrameMeaning meaning = FrameMeaning::Unknown;
    int slave = -1;
    int function = -1;
    int start = -1;          // first register, or the register written
    int count = 0;           // registers read
    int value = -1;          // written or echoed value
    std::vector<int> values; // a read answer's registers
    int exceptionCode = 0;
    int received = 0; // bytes that arrived
    int expected = 0; // bytes a whole answer has
};

// Whether the meaning is a failed transaction.
bool IsFault(FrameMeaning meaning);
// A request frame of 8 bytes (anything else is Unknown).
DecodedFrame DecodeRequestFrame(std::span<const uint8_t> request);
// An answer to `request`; portError is the read's ComError (0: none).
DecodedFrame DecodeAnswer(std::span<const uint8_t> request, std::span<const uint8_t> answer,
                          int portError = 0);
// Only the meaning of an answer (no values taken out): what the statistics count.
FrameMeaning ClassifyAnswer(std::span<const uint8_t> request, std::span<const uint8_t> answer,
                            int portError = 0);
// A frame of the log, request or answer.
DecodedFrame DecodeFrame(const FrameRecord& record);
