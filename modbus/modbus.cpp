#include "modbus/modbus.h"

#include "modbus/frame_tap.h"

#include "platform/events/event_wait.h"
#include "platform/serial/serial_port.h"
#include "state/link_flags.h"
#include "state/modbus_buffers.h"
#include "state/register_image.h"

#include <QLoggingCategory>

#include <algorithm>

// Every frame on the wire, for chasing wiring faults: QT_LOGGING_RULES="morvex.modbus.frames=true"
Q_LOGGING_CATEGORY(lcFrames, "morvex.modbus.frames", QtWarningMsg)

namespace {

void trace(const char* direction, const uint8_t* bytes, int count) {
    if (!lcFrames().isDebugEnabled()) return;
    const QByteArray raw(reinterpret_cast<const char*>(bytes), count < 0 ? 0 : count);
    qCDebug(lcFrames) << direction << raw.toHex(' ').constData();
}

// One frame gap of silence at the line speed: 3.5 characters of 10 bits, at least 2 ms.
int frameGapMs() {
    return BaudRate > 0 ? std::max(2, (35000 + BaudRate - 1) / BaudRate) : 2;
}

void sendRequest() {
    if (DrainBeforeNextRequest) {
        // What is left of a failed answer must not pass as the answer to this request.
        DrainInQ(ComPort, frameGapMs());
        DrainBeforeNextRequest = false;
    }
    trace("tx", TXBuffer.data(), kRequestLength);
    ComWrt(ComPort, TXBuffer.data(), kRequestLength);
    TapFrame(FrameDirection::Sent, TXBuffer);
}

// Whether registers start..start+count-1 exist in MB_Data and their answer fits RXBuffer.
// Written so that no sum can wrap around: start and count come unchecked from callers.
bool fitsImageAndBuffer(unsigned start, unsigned count) {
    constexpr unsigned maxCount = (kRxBufferSize - 5) / 2;
    return count != 0 && count <= maxCount && start < kRegisterCount &&
           count <= kRegisterCount - start;
}

// Whether the bytes so far are a whole exception reply to the request in flight: then the drive
// refused it, and the read ends at once instead of after the time-out.
bool refusedReply(const unsigned char* bytes, int stored, const void*) {
    return stored == kExceptionReplyLength &&
           CheckExceptionReply({bytes, kExceptionReplyLength}, stored, TXBuffer[0], TXBuffer[1]) !=
               kMbOk;
}

// Reads the answer. Returns kMbOk, or the exception result when the drive refused the request.
int receive(int expected) {
    ResponseLen = ComRd(ComPort, RXBuffer.data(), expected, refusedReply);
    trace("rx", RXBuffer.data(), ResponseLen);
    return ResponseLen == kExceptionReplyLength
               ? CheckExceptionReply(RXBuffer, ResponseLen, TXBuffer[0], TXBuffer[1])
               : kMbOk;
}

int finish(int result, int expected) {
    DrainBeforeNextRequest = result != kMbOk || ResponseLen != expected;
    if (frame_tap::observer) {
        const int stored = std::clamp(ResponseLen, 0, kRxBufferSize);
        TapFrame(FrameDirection::Received, std::span<const uint8_t>(RXBuffer.data(), stored),
                 TXBuffer, result, ResponseLen < 0 ? ResponseLen : 0);
    }
    return result;
}

} // namespace

int MB_WriteSigle(int slave, int reg, int value) {
    BuildWriteRequest(TXBuffer, slave, reg, value);
    sendRequest();
    DelayWithEventProcessing(0.01);
    const int refused = receive(kRequestLength);
    if (refused != kMbOk) return finish(refused, kRequestLength);
    return finish(CheckWriteEcho(TXBuffer, RXBuffer, ResponseLen), kRequestLength);
}

int MB_Read(int slave, unsigned start, unsigned count) {
    if (!fitsImageAndBuffer(start, count)) return kMbBadRequest;
    const int expected = ReadAnswerLength(count);
    BuildReadRequest(TXBuffer, slave, start, count);
    sendRequest();
    const int refused = receive(expected);
    if (refused != kMbOk) return finish(refused, expected);
    const int result =
        finish(CheckReadAnswer(RXBuffer, ResponseLen, expected, TXBuffer[0]), expected);
    if (result != kMbOk) return result;
    for (unsigned k = 0; k < count; ++k)
        MB_Data[start + k] = AnswerRegister(RXBuffer, k);
    return kMbOk;
}
