/*
 * Defines the request and answer buffers with their bookkeeping, and clears them all in one call.
 */
#include "state/modbus_buffers.h"

std::array<uint8_t, kRequestLength> TXBuffer{};
std::array<uint8_t, kRxBufferSize> RXBuffer{};
int ResponseLen = 0;
bool DrainBeforeNextRequest = false;

void ResetModbusBuffers() {
    TXBuffer.fill(0);
    RXBuffer.fill(0);
    ResponseLen = 0;
    DrainBeforeNextRequest = false;
}
