/*
 * Turns raw Modbus RTU bytes into a DecodedFrame. A request is decoded on its own; an answer can
 * be understood only beside its request, which gives the expected length, slave and registers.
 * DecodeAnswer and ClassifyAnswer share decodeAnswer, so the log and the statistics cannot
 * disagree about a meaning.
 */
#include "traffic/frame_decoder.h"

#include "modbus/rtu_frame.h"

namespace {

// High byte first, as Modbus sends its registers: 0x01 0x2C gives 1 * 256 + 44 = 300. The caller
// makes sure that at + 1 is within the span.
int word(std::span<const uint8_t> bytes, size_t at) {
    return bytes[at] * 256 + bytes[at + 1];
}

DecodedFrame failedAnswer(DecodedFrame d, std::span<const uint8_t> answer, int result,
                          int portError) {
    if (IsExceptionResult(result)) {
        d.meaning = FrameMeaning::Exception;
        d.exceptionCode = ExceptionCodeOf(result);
        // Taken as it arrived: an exception reply carries the function with its top bit set, so a
        // refused function 3 shows as 131.
        d.function = answer[1];
        return d;
    }
    switch (result) {
    case kMbWrongSlave:
        d.meaning = FrameMeaning::WrongSlave;
        d.slave = answer[0];
        return d;
    case kMbCrcMismatch:
        d.meaning = FrameMeaning::CrcError;
        return d;
    case kMbEchoDiffers:
        d.meaning = FrameMeaning::EchoDiffers;
        // Replaces the register and value of the request by those of the echo, so a reader can set
        // the two frames side by side.
        d.start = word(answer, 2);
        d.value = word(answer, 4);
        return d;
    default: // the answer did not come whole
        // The port error is asked first, since a failed port also explains missing bytes; only
        // then does an empty answer mean a time-out.
        d.meaning = portError != 0   ? FrameMeaning::PortError
                    : answer.empty() ? FrameMeaning::Timeout
                                     : FrameMeaning::ShortAnswer;
        return d;
    }
}

} // namespace

// Lists the good meanings, so Unknown and any meaning added later count as faults until named
// here.
bool IsFault(FrameMeaning meaning) {
    switch (meaning) {
    case FrameMeaning::ReadRequest:
    case FrameMeaning::WriteRequest:
    case FrameMeaning::ReadAnswer:
    case FrameMeaning::WriteEcho:
        return false;
    default:
        return true;
    }
}

DecodedFrame DecodeRequestFrame(std::span<const uint8_t> request) {
    DecodedFrame d;
    d.received = static_cast<int>(request.size());
    // Leaves the meaning Unknown and the fields at -1. A frame of the right length with another
    // function also stays Unknown, but keeps its slave, function and start.
    if (request.size() != kRequestLength) return d;
    d.slave = request[0];
    d.function = request[1];
    d.start = word(request, 2);
    if (d.function == kFunctionReadHolding) {
        d.meaning = FrameMeaning::ReadRequest;
        d.count = word(request, 4);
    } else if (d.function == kFunctionWriteSingle) {
        d.meaning = FrameMeaning::WriteRequest;
        d.value = word(request, 4);
    }
    return d;
}

namespace {

DecodedFrame decodeAnswer(std::span<const uint8_t> request, std::span<const uint8_t> answer,
                          int portError, bool withValues) {
    const DecodedFrame asked = DecodeRequestFrame(request);
    DecodedFrame d;
    d.function = asked.function;
    d.slave = asked.slave;
    d.start = asked.start;
    d.received = static_cast<int>(answer.size());
    // Without a known request there is neither a length nor a rule to check the answer by.
    if (asked.meaning == FrameMeaning::Unknown) return d;
    const bool read = asked.meaning == FrameMeaning::ReadRequest;
    d.expected = read ? ReadAnswerLength(static_cast<unsigned>(asked.count)) : kRequestLength;
    const int received = d.received;
    // The master's own checks, in its order: a whole exception reply first, then the answer.
    int result = received == kExceptionReplyLength
                     ? CheckExceptionReply(answer, received, request[0], request[1])
                     : kMbOk;
    // Also reached when the length is that of an exception reply but the check above found nothing
    // to report.
    if (result == kMbOk) {
        result = read ? CheckReadAnswer(answer, received, d.expected, request[0])
                      : CheckWriteEcho(request.first<kRequestLength>(), answer, received);
    }
    // A port error overrides whichever check failed: kMbWrongLength leads failedAnswer to its
    // default branch, where portError decides. An answer that passed every check stays good
    // despite a port error.
    if (portError != 0 && result != kMbOk)
        return failedAnswer(d, answer, kMbWrongLength, portError);
    if (result != kMbOk) return failedAnswer(d, answer, result, 0);
    if (read) {
        d.meaning = FrameMeaning::ReadAnswer;
        d.count = asked.count;
        // Classifying needs no registers, so it is spared the allocation.
        if (!withValues) return d;
        d.values.reserve(static_cast<size_t>(asked.count));
        for (int k = 0; k < asked.count; ++k)
            d.values.push_back(AnswerRegister(answer, static_cast<unsigned>(k)));
    } else {
        d.meaning = FrameMeaning::WriteEcho;
        d.value = asked.value;
    }
    return d;
}

} // namespace

DecodedFrame DecodeAnswer(std::span<const uint8_t> request, std::span<const uint8_t> answer,
                          int portError) {
    return decodeAnswer(request, answer, portError, true);
}

FrameMeaning ClassifyAnswer(std::span<const uint8_t> request, std::span<const uint8_t> answer,
                            int portError) {
    return decodeAnswer(request, answer, portError, false).meaning;
}

DecodedFrame DecodeFrame(const FrameRecord& record) {
    if (record.direction == FrameDirection::Sent) return DecodeRequestFrame(record.bytes);
    // A received record carries its own request, so it can be decoded after the sent frame has
    // left the ring.
    return DecodeAnswer(record.request, record.bytes, record.portError);
}
