#include "channel/drive_channel.h"

#include "modbus/frame_tap.h"
#include "modbus/rtu_frame.h"
#include "platform/events/event_wait.h"
#include "platform/serial/serial_port.h"

#include <QLoggingCategory>

#include <algorithm>

// Every frame on the wire, for chasing wiring faults: QT_LOGGING_RULES="morvex.modbus.frames=true"
Q_LOGGING_CATEGORY(lcFrames, "morvex.modbus.frames", QtWarningMsg)

namespace {

constexpr int kQueueSize = 512;

void trace(const char* direction, const uint8_t* bytes, int count) {
    if (!lcFrames().isDebugEnabled()) return;
    const QByteArray raw(reinterpret_cast<const char*>(bytes), count < 0 ? 0 : count);
    qCDebug(lcFrames) << direction << raw.toHex(' ').constData();
}

// One frame gap of silence at the line speed: 3.5 characters of 10 bits, at least 2 ms.
int frameGapMs(int baudRate) {
    return baudRate > 0 ? std::max(2, (35000 + baudRate - 1) / baudRate) : 2;
}

void sendRequest(DriveChannel& ch) {
    if (ch.drainBeforeNextRequest) {
        // What is left of a failed answer must not pass as the answer to this request.
        DrainInQ(ch.port, frameGapMs(ch.baudRate));
        ch.drainBeforeNextRequest = false;
    }
    trace("tx", ch.request.data(), kRequestLength);
    ComWrt(ch.port, ch.request.data(), kRequestLength);
    TapFrame(FrameDirection::Sent, ch.request);
}

// Whether registers start..start+count-1 exist in the image and their answer fits the buffer.
// Written so that no sum can wrap around: start and count come unchecked from callers.
bool fitsImageAndBuffer(unsigned start, unsigned count) {
    constexpr unsigned maxCount = (kRxBufferSize - 5) / 2;
    return count != 0 && count <= maxCount && start < kRegisterCount &&
           count <= kRegisterCount - start;
}

// Whether the bytes so far are a whole exception reply to the request in flight (context: the
// channel): then the drive refused it, and the read ends at once instead of after the time-out.
bool refusedReply(const unsigned char* bytes, int stored, const void* context) {
    const auto& request = static_cast<const DriveChannel*>(context)->request;
    return stored == kExceptionReplyLength &&
           CheckExceptionReply({bytes, kExceptionReplyLength}, stored, request[0], request[1]) !=
               kMbOk;
}

// Reads the answer. Returns kMbOk, or the exception result when the drive refused the request.
int receive(DriveChannel& ch, int expected) {
    ch.answerLength = ComRd(ch.port, ch.answer.data(), expected, refusedReply, &ch);
    trace("rx", ch.answer.data(), ch.answerLength);
    return ch.answerLength == kExceptionReplyLength
               ? CheckExceptionReply(ch.answer, ch.answerLength, ch.request[0], ch.request[1])
               : kMbOk;
}

int finish(DriveChannel& ch, int result, int expected) {
    ch.drainBeforeNextRequest = result != kMbOk || ch.answerLength != expected;
    if (frame_tap::observer) {
        const int stored = std::clamp(ch.answerLength, 0, kRxBufferSize);
        TapFrame(FrameDirection::Received, std::span<const uint8_t>(ch.answer.data(), stored),
                 ch.request, result, ch.answerLength < 0 ? ch.answerLength : 0);
    }
    return result;
}

} // namespace

void DriveChannel::resetBuffers() {
    request.fill(0);
    answer.fill(0);
    answerLength = 0;
    drainBeforeNextRequest = false;
}

int OpenDrivePort(DriveChannel& ch) {
    const int status = OpenComConfig(ch.port, ch.device.c_str(), ch.baudRate, kParityNone, 8, 1,
                                     kQueueSize, kQueueSize);
    if (status != 0) return status;
    SetComTime(ch.port, ch.timeout);
    FlushInQ(ch.port);
    FlushOutQ(ch.port);
    return 0;
}

void CloseDrivePort(DriveChannel& ch) {
    FlushAndCloseCom(ch.port);
}

int ChannelWriteSingle(DriveChannel& ch, int slave, int reg, int value) {
    BuildWriteRequest(ch.request, slave, reg, value);
    sendRequest(ch);
    DelayWithEventProcessing(0.01);
    const int refused = receive(ch, kRequestLength);
    if (refused != kMbOk) return finish(ch, refused, kRequestLength);
    return finish(ch, CheckWriteEcho(ch.request, ch.answer, ch.answerLength), kRequestLength);
}

int ChannelRead(DriveChannel& ch, int slave, unsigned start, unsigned count) {
    if (!fitsImageAndBuffer(start, count)) return kMbBadRequest;
    const int expected = ReadAnswerLength(count);
    BuildReadRequest(ch.request, slave, start, count);
    sendRequest(ch);
    const int refused = receive(ch, expected);
    if (refused != kMbOk) return finish(ch, refused, expected);
    const int result =
        finish(ch, CheckReadAnswer(ch.answer, ch.answerLength, expected, ch.request[0]), expected);
    if (result != kMbOk) return result;
    for (unsigned k = 0; k < count; ++k)
        ch.image[start + k] = AnswerRegister(ch.answer, k);
    return kMbOk;
}
