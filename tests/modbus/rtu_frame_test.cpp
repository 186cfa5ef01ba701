// Request frames byte for byte and the ordered answer checks, without a port.
#include "modbus/rtu_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Frame = std::array<uint8_t, kRequestLength>;
using Bytes = std::vector<uint8_t>;

// One request and the eight bytes it must produce. For a write, regOrStart and valueOrCount are
// the register and its value; for a read, the first register and the count. They are signed
// because negative values are written too.
struct RequestCase {
    const char* name;
    bool write;
    int slave;
    int regOrStart;
    int valueOrCount;
    Frame expected;
};

const RequestCase kRequests[] = {
    {"ReadIdentification", false, 1, 0, 2, {0x01, 0x03, 0x00, 0x00, 0x00, 0x02, 0xC4, 0x0B}},
    {"ReadParameters", false, 1, 2, 90, {0x01, 0x03, 0x00, 0x02, 0x00, 0x5A, 0x64, 0x31}},
    {"ReadProtocolGuide", false, 0x11, 0x6B, 3, {0x11, 0x03, 0x00, 0x6B, 0x00, 0x03, 0x76, 0x87}},
    {"WriteClearCounter", true, 1, 23, 1, {0x01, 0x06, 0x00, 0x17, 0x00, 0x01, 0xF8, 0x0E}},
    {"WriteMinusOne", true, 1, 11, -1, {0x01, 0x06, 0x00, 0x0B, 0xFF, 0xFF, 0xF9, 0xB8}},
    {"WriteMinusFive", true, 1, 11, -5, {0x01, 0x06, 0x00, 0x0B, 0xFF, 0xFB, 0xF8, 0x7B}},
    // Only the low 16 bits of a value go out: 70000 is sent as 4464 (0x1170).
    {"WriteLow16Bits", true, 1, 11, 70000, {0x01, 0x06, 0x00, 0x0B, 0x11, 0x70, 0x00, 0x00}},
};

class RequestFrames : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestFrames, AreByteExact) {
    const RequestCase& c = GetParam();
    Frame expected = c.expected;
    // Two zero CRC bytes mark a row whose CRC is not written out, so SealRequest fills it in. Such
    // a row pins only its first six bytes independently; the rows with a literal CRC pin the
    // checksum itself.
    if (expected[6] == 0 && expected[7] == 0) SealRequest(expected); // CRC left to the table
    Frame frame{};
    if (c.write)
        BuildWriteRequest(frame, c.slave, c.regOrStart, c.valueOrCount);
    else
        BuildReadRequest(frame, c.slave, static_cast<unsigned>(c.regOrStart),
                         static_cast<unsigned>(c.valueOrCount));
    EXPECT_EQ(frame, expected);
}

INSTANTIATE_TEST_SUITE_P(Modbus, RequestFrames, ::testing::ValuesIn(kRequests),
                         [](const auto& info) { return std::string(info.param.name); });

// Slave address, function code, byte count and two CRC bytes make the five; each register adds
// two, so 90 registers give 5 + 180 = 185.
TEST(ReadAnswerLength, IsTwiceTheCountPlusFive) {
    EXPECT_EQ(ReadAnswerLength(2), 9);
    EXPECT_EQ(ReadAnswerLength(90), 185);
    EXPECT_EQ(ReadAnswerLength(100), 205);
}

// The identification answer as a drive 2049, version 10.0 sends it.
const Bytes kIdentAnswer{0x01, 0x03, 0x04, 0x08, 0x01, 0x00, 0x64, 0xA8, 0x78};

// Takes its bytes by value, so the shared constant stays intact and calls can be nested to change
// two bytes. The index must lie inside the vector, since operator[] does not check it.
Bytes changed(Bytes bytes, size_t at, uint8_t value) {
    bytes[at] = value;
    return bytes;
}

// The received count is kept apart from the size of the answer. The vector stays nine bytes long
// even in the rows where received is 8, 0 or -8, so the count alone must decide those.
struct AnswerCase {
    const char* name;
    Bytes answer;
    int received;
    int expected;
};

const AnswerCase kAnswers[] = {
    {"Complete", kIdentAnswer, 9, kMbOk},
    {"OtherSlave", changed(kIdentAnswer, 0, 0x02), 9, kMbWrongSlave},
    {"CrcHighByteWrong", changed(kIdentAnswer, 8, 0x79), 9, kMbCrcMismatch},
    {"CrcLowByteWrong", changed(kIdentAnswer, 7, 0xA9), 9, kMbCrcMismatch},
    {"DataByteWrong", changed(kIdentAnswer, 4, 0x02), 9, kMbCrcMismatch},
    // The address is tested before the CRC, which this change also breaks.
    {"OtherSlaveAlsoBreaksCrc", changed(changed(kIdentAnswer, 0, 0x02), 8, 0), 9, kMbWrongSlave},
    {"EightOfNineBytes", kIdentAnswer, 8, kMbWrongLength},
    {"NothingArrived", kIdentAnswer, 0, kMbWrongLength},
    {"SerialError", kIdentAnswer, -8, kMbWrongLength},
    // The function code and byte count are not examined.
    {"FunctionCodeIgnored", {0x01, 0x04, 0x04, 0x08, 0x01, 0x00, 0x64, 0x00, 0x00}, 9, kMbOk},
};

class ReadAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ReadAnswers, GiveTheirResultCode) {
    const AnswerCase& c = GetParam();
    Bytes answer = c.answer;
    // Both bytes must be zero: OtherSlaveAlsoBreaksCrc clears only byte 8, keeps 0xA8 in byte 7
    // and so is checked with its CRC still broken. The CRC covers the seven bytes before it and is
    // stored low byte first.
    if (answer[7] == 0 && answer[8] == 0) { // reseal an answer whose CRC the table left open
        const unsigned crc = Funct_CRC16(answer.data(), 7);
        answer[7] = static_cast<uint8_t>(crc & 0xFF);
        answer[8] = static_cast<uint8_t>(crc >> 8);
    }
    EXPECT_EQ(CheckReadAnswer(answer, c.received, 9, 0x01), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Modbus, ReadAnswers, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

// Register 0 comes from bytes 3 and 4, register 1 from bytes 5 and 6: 0x08 0x01 is 8 * 256 + 1 =
// 2049. The literal answers below can end in zero CRC bytes because the checksum plays no part in
// decoding.
TEST(AnswerRegisters, AreHighByteFirstAndUnsigned) {
    EXPECT_EQ(AnswerRegister(kIdentAnswer, 0), 2049);
    EXPECT_EQ(AnswerRegister(kIdentAnswer, 1), 100);
    const Bytes allOnes{0x01, 0x03, 0x02, 0xFF, 0xFF, 0x00, 0x00};
    EXPECT_EQ(AnswerRegister(allOnes, 0), 65535);
    const Bytes signBit{0x01, 0x03, 0x02, 0x80, 0x00, 0x00, 0x00};
    EXPECT_EQ(AnswerRegister(signBit, 0), 32768);
}

const Frame kWriteRequest{0x01, 0x06, 0x00, 0x17, 0x00, 0x01, 0xF8, 0x0E};

struct EchoCase {
    const char* name;
    Bytes echo;
    int received;
    int expected;
};

Bytes echoOf(const Frame& frame) {
    return {frame.begin(), frame.end()};
}

// The echo has to match the request in full, so a different slave address gives kMbEchoDiffers
// here, where a read answer gives kMbWrongSlave. The last three rows carry an identical echo, so
// only the received count can fail them.
const EchoCase kEchoes[] = {
    {"Identical", echoOf(kWriteRequest), 8, kMbOk},
    {"CrcDiffers", changed(echoOf(kWriteRequest), 7, 0x0F), 8, kMbEchoDiffers},
    {"ValueDiffers", changed(echoOf(kWriteRequest), 5, 0x02), 8, kMbEchoDiffers},
    {"SlaveDiffers", changed(echoOf(kWriteRequest), 0, 0x02), 8, kMbEchoDiffers},
    {"SevenBytes", echoOf(kWriteRequest), 7, kMbEchoLength},
    {"NothingArrived", echoOf(kWriteRequest), 0, kMbEchoLength},
    {"SerialError", echoOf(kWriteRequest), -8, kMbEchoLength},
};

class WriteEchoes : public ::testing::TestWithParam<EchoCase> {};

TEST_P(WriteEchoes, GiveTheirResultCode) {
    const EchoCase& c = GetParam();
    EXPECT_EQ(CheckWriteEcho(kWriteRequest, c.echo, c.received), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Modbus, WriteEchoes, ::testing::ValuesIn(kEchoes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
