// Modbus RTU framing for function codes 3 and 6: building requests and checking answers,
// as pure functions over byte spans. The port layer only moves the bytes.
#pragma once

#include "state/modbus_buffers.h"

#include <cstdint>
#include <span>

inline constexpr uint8_t kFunctionReadHolding = 3;
inline constexpr uint8_t kFunctionWriteSingle = 6;

// Result codes of a transaction. Reads and writes use disjoint values.
enum ModbusResult : int {
    kMbOk = 0,
    kMbWrongSlave = 2,   // read: first answer byte is not the slave that was asked
    kMbCrcMismatch = 3,  // read: CRC at the end of the answer does not match
    kMbWrongLength = 4,  // read: the answer did not arrive at its full length
    kMbBadRequest = 5,   // read: refused before sending, image or buffer would overflow
    kMbEchoDiffers = -1, // write: 8 bytes arrived but differ from the request
    kMbEchoLength = -2,  // write: the echo did not arrive at 8 bytes
    // Read or write: the drive refused the request with an exception reply; the result is this
    // base plus the exception code (1 illegal function, 2 illegal data address, ...).
    kMbExceptionBase = 0x80,
};

// Length of an exception reply: slave, function + 0x80, exception code, CRC.
inline constexpr int kExceptionReplyLength = 5;

// Whether a result code is a refused request, and its exception code.
constexpr bool IsExceptionResult(int result) {
    return result >= kMbExceptionBase && result <= kMbExceptionBase + 0xFF;
}
constexpr int ExceptionCodeOf(int result) {
    return result - kMbExceptionBase;
}

// CRC-16/MODBUS of length bytes (init 0xFFFF, reflected polynomial 0xA001, no final xor).
unsigned int Funct_CRC16(const unsigned char* bytes, unsigned int length);

// Appends the CRC of bytes 0..5 at bytes 6 and 7, low byte first, as the wire wants it.
void SealRequest(std::span<uint8_t, kRequestLength> frame);
// Read request: slave, 3, start, count (each as its low 16 bits), CRC.
void BuildReadRequest(std::span<uint8_t, kRequestLength> frame, int slave, unsigned start,
                      unsigned count);
// Write-single request: slave, 6, register, value (each as its low 16 bits), CRC.
void BuildWriteRequest(std::span<uint8_t, kRequestLength> frame, int slave, int reg, int value);

// Answer length of a read of count registers: 2 * count + 5.
constexpr int ReadAnswerLength(unsigned count) {
    return static_cast<int>(2 * count + 5);
}

// Checks a read answer of which `received` bytes arrived, expecting `expected`: the length,
// then the slave address, then the CRC (high byte first). Returns kMbOk, 4, 2 or 3.
int CheckReadAnswer(std::span<const uint8_t> answer, int received, int expected, uint8_t slave);
// When the first `received` bytes of answer are an exception reply to function of slave (its CRC
// fitting), kMbExceptionBase + the exception code; otherwise kMbOk.
int CheckExceptionReply(std::span<const uint8_t> answer, int received, uint8_t slave,
                        uint8_t function);
// Checks a write echo: exactly 8 bytes, each equal to the request. Returns kMbOk, -2 or -1.
int CheckWriteEcho(std::span<const uint8_t, kRequestLength> request,
                   std::span<const uint8_t> answer, int received);
// The value of register k of a checked read answer, high byte first: 0..65535. Inline: a read
// decodes up to 197 of them in a row.
inline int32_t AnswerRegister(std::span<const uint8_t> answer, unsigned k) {
    return answer[3 + 2 * k] * 256 + answer[4 + 2 * k];
}
