#include "modbus/modbus.h"

#include "platform/events/event_wait.h"
#include "platform/serial/serial_port.h"
#include "state/link_flags.h"
#include "state/modbus_buffers.h"
#include "state/register_image.h"

#include <QLoggingCategory>

// Every frame on the wire, for chasing wiring faults: QT_LOGGING_RULES="morvex.modbus.frames=true"
Q_LOGGING_CATEGORY(lcFrames, "morvex.modbus.frames", QtWarningMsg)

namespace {

void trace(const char* direction, const uint8_t* bytes, int count) {
    if (!lcFrames().isDebugEnabled()) return;
    const QByteArray raw(reinterpret_cast<const char*>(bytes), count < 0 ? 0 : count);
    qCDebug(lcFrames) << direction << raw.toHex(' ').constData();
}

void sendRequest() {
    trace("tx", TXBuffer.data(), kRequestLength);
    ComWrt(ComPort, TXBuffer.data(), kRequestLength);
}

// Whether registers start..start+count-1 exist in MB_Data and their answer fits RXBuffer.
// Written so that no sum can wrap around: start and count come unchecked from callers.
bool fitsImageAndBuffer(unsigned start, unsigned count) {
    constexpr unsigned maxCount = (kRxBufferSize - 5) / 2;
    return count != 0 && count <= maxCount && start < kRegisterCount &&
           count <= kRegisterCount - start;
}

void receive(int expected) {
    ResponseLen = ComRd(ComPort, RXBuffer.data(), expected);
    trace("rx", RXBuffer.data(), ResponseLen);
}

} // namespace

int MB_WriteSigle(int slave, int reg, int value) {
    BuildWriteRequest(TXBuffer, slave, reg, value);
    sendRequest();
    DelayWithEventProcessing(0.01);
    receive(kRequestLength);
    return CheckWriteEcho(TXBuffer, RXBuffer, ResponseLen);
}

int MB_Read(int slave, unsigned start, unsigned count) {
    if (!fitsImageAndBuffer(start, count)) return kMbBadRequest;
    const int expected = ReadAnswerLength(count);
    BuildReadRequest(TXBuffer, slave, start, count);
    sendRequest();
    receive(expected);
    const int result = CheckReadAnswer(RXBuffer, ResponseLen, expected, TXBuffer[0]);
    if (result != kMbOk) return result;
    for (unsigned k = 0; k < count; ++k)
        MB_Data[start + k] = AnswerRegister(RXBuffer, k);
    return kMbOk;
}
