// The sizes of a Modbus transaction's buffers: the request and the answer.
#pragma once

inline constexpr int kRequestLength = 8;
inline constexpr int kRxBufferSize = 400;
