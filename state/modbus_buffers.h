// The buffers of the one Modbus transaction in flight: the request, the answer and what the
// last serial read returned.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kRequestLength = 8;
inline constexpr int kRxBufferSize = 400;

extern std::array<uint8_t, kRequestLength> TXBuffer; // the request being sent
extern std::array<uint8_t, kRxBufferSize> RXBuffer;  // the answer being received
extern int ResponseLen; // what the last serial read returned: bytes received or an error code

// Set when a transaction failed or came back short: bytes of its answer may still arrive, so
// the input is drained before the next request.
extern bool DrainBeforeNextRequest;

// Clears both buffers, ResponseLen and the drain flag.
void ResetModbusBuffers();
