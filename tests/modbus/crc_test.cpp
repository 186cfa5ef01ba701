// CRC-16/MODBUS of the master against published vectors, against the simulated drive's
// independent table-driven CRC, and against a plain bit-by-bit reference.
#include "modbus/rtu_frame.h"
#include "sim/crc16.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct CrcVector {
    const char* name;
    std::vector<uint8_t> bytes;
    unsigned crc;
};

const CrcVector kVectors[] = {
    {"CheckValue123456789", {'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0x4B37},
    {"Empty", {}, 0xFFFF},
    {"SingleZero", {0x00}, 0x40BF},
    {"SingleFF", {0xFF}, 0x00FF},
    {"ReadIdentification", {0x01, 0x03, 0x00, 0x00, 0x00, 0x02}, 0x0BC4},
    {"ReadParameters", {0x01, 0x03, 0x00, 0x02, 0x00, 0x5A}, 0x3164},
    {"WriteClearCounter", {0x01, 0x06, 0x00, 0x17, 0x00, 0x01}, 0x0EF8},
    {"IdentificationAnswer", {0x01, 0x03, 0x04, 0x08, 0x01, 0x00, 0x64}, 0x78A8},
    {"ProtocolGuideExample", {0x11, 0x03, 0x00, 0x6B, 0x00, 0x03}, 0x8776},
    {"WriteMinusOne", {0x01, 0x06, 0x00, 0x0B, 0xFF, 0xFF}, 0xB8F9},
    {"WriteMinusFive", {0x01, 0x06, 0x00, 0x0B, 0xFF, 0xFB}, 0x7BF8},
};

class CrcVectors : public ::testing::TestWithParam<CrcVector> {};

TEST_P(CrcVectors, MasterCrcMatchesVector) {
    const CrcVector& v = GetParam();
    EXPECT_EQ(Funct_CRC16(v.bytes.data(), static_cast<unsigned>(v.bytes.size())), v.crc);
}

TEST_P(CrcVectors, DriveCrcMatchesVector) {
    const CrcVector& v = GetParam();
    EXPECT_EQ(sim::Crc16(v.bytes), v.crc);
}

INSTANTIATE_TEST_SUITE_P(Modbus, CrcVectors, ::testing::ValuesIn(kVectors),
                         [](const auto& info) { return std::string(info.param.name); });

// A frame with its CRC appended low byte first has the CRC 0, whatever its contents.
TEST(Crc, FrameWithItsCrcAppendedChecksToZero) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> frame(1 + random() % 300);
        for (auto& byte : frame)
            byte = static_cast<uint8_t>(random());
        const unsigned crc = Funct_CRC16(frame.data(), static_cast<unsigned>(frame.size()));
        EXPECT_EQ(crc >> 16, 0u);
        EXPECT_EQ(crc, sim::Crc16(frame));
        frame.push_back(static_cast<uint8_t>(crc & 0xFF));
        frame.push_back(static_cast<uint8_t>(crc >> 8));
        EXPECT_EQ(Funct_CRC16(frame.data(), static_cast<unsigned>(frame.size())), 0u);
    }
}

// The textbook form: shift each bit out, xor the reflected polynomial when a one drops off.
unsigned BitwiseCrc16(const std::vector<uint8_t>& bytes) {
    unsigned crc = 0xFFFF;
    for (uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xA001u : crc >> 1;
    }
    return crc;
}

// Random data of every length 0..256: each remainder of the unrolled loop, every table entry
// many times over.
TEST(Crc, MatchesBitwiseReferenceForEveryLengthUpTo256) {
    std::mt19937 random(7051);
    for (unsigned length = 0; length <= 256; ++length) {
        std::vector<uint8_t> bytes(length);
        for (auto& byte : bytes)
            byte = static_cast<uint8_t>(random());
        ASSERT_EQ(Funct_CRC16(bytes.data(), length), BitwiseCrc16(bytes)) << "length " << length;
    }
}

} // namespace
