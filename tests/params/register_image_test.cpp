// Views, pair split and bit-field insert of the register image.
#include "state/register_image.h"

#include <gtest/gtest.h>

namespace {

// Checks the register image's arithmetic against tables of literal inputs and results: single
// entries read as signed or scaled numbers, two 16-bit words joined into a 32-bit value and split
// again, and bit fields read and inserted. The conversion tests pass their inputs as arguments,
// while the last test writes the globals MB_Data, Reg9Cache and Reg10Cache and expects
// ResetRegisterImage to zero them. A failing table row names itself through its label or its input
// values.
struct ViewCase {
    const char* what;
    int32_t entry;
    int32_t signed16;
    double scaled100;
};

TEST(RegisterImage, Signed16AndScaledViews) {
    const ViewCase cases[] = {
        {"all ones reads -1 signed, 655.35 scaled", 65535, -1, 655.35},
        {"0x8000 is the most negative", 32768, -32768, 327.68},
        {"plain positive", 1000, 1000, 10.0},
        {"one hundredth", 1, 1, 0.01},
        {"file value -1 is unsigned 32 bits when scaled", -1, -1, 42949672.95},
        {"file value 70000 keeps its low 16 bits signed", 70000, 4464, 700.0},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The two views treat a wide entry differently: 70000 gives 70000 - 65536 = 4464 here, but
        // 70000 / 100 = 700.0 in the scaled view, which keeps the upper bits.
        EXPECT_EQ(Signed16View(c.entry), c.signed16);
        EXPECT_DOUBLE_EQ(ScaledView(c.entry, 100.0), c.scaled100);
    }
}

TEST(RegisterImage, PairViewWrapsIn32Bits) {
    struct {
        int32_t low, high, value;
    } const cases[] = {
        {4660, 1, 70196},      {65535, 65535, -1},        {1, 2, 131073},
        {0, 32768, INT32_MIN}, {65535, 32767, INT32_MAX},
    };
    // The high word counts 65536 each: 1 * 65536 + 4660 = 70196. A high word of 32768 sets the
    // sign bit, hence INT32_MIN.
    for (const auto& c : cases)
        EXPECT_EQ(PairView(c.low, c.high), c.value) << c.low << "/" << c.high;
}

TEST(RegisterImage, SplitPairSendsLowWordThenHighWord) {
    struct {
        int32_t value;
        uint16_t low, high;
    } const cases[] = {
        {-1, 65535, 65535}, {65536, 0, 1}, {100000, 34464, 1}, {-2, 65534, 65535}, {70196, 4660, 1},
    };
    for (const auto& c : cases) {
        const PairWords words = SplitPair(c.value);
        EXPECT_EQ(words.low, c.low) << c.value;
        EXPECT_EQ(words.high, c.high) << c.value;
        // Joining the words again must restore the value, so both functions have to agree on word
        // order and sign.
        EXPECT_EQ(PairView(words.low, words.high), c.value);
    }
}

TEST(RegisterImage, BitFieldsOfRegisters9And10) {
    // Register 9 = 0x00A5 and register 10 = 0x0A3A, field by field.
    struct {
        int32_t value;
        int position, width, field;
    } const cases[] = {
        {0x00A5, 0, 3, 5}, {0x00A5, 3, 1, 0}, {0x00A5, 4, 3, 2},
        {0x00A5, 7, 1, 1}, {0x0A3A, 1, 1, 1}, {0x0A3A, 3, 1, 1},
        {0x0A3A, 4, 2, 3}, {0x0A3A, 8, 2, 2}, {0x0A3A, 11, 1, 1},
    };
    // Positions count from the lowest bit: 0x0A3A has binary 1010 in bits 8..11, so two bits from
    // position 8 read 10, which is 2.
    for (const auto& c : cases)
        EXPECT_EQ(BitFieldView(c.value, c.position, c.width), c.field)
            << std::hex << c.value << " bits " << std::dec << c.position << "+" << c.width;
}

TEST(RegisterImage, InsertBitFieldCutsToWidthAndKeepsOtherBits) {
    struct {
        int32_t value;
        int position, width;
        int32_t field, result;
    } const cases[] = {
        {165, 3, 1, 1, 173},       // bit 3 set on 0x00A5
        {165, 0, 3, 9, 161},       // 9 cut to 3 bits stores 1 in bits 0..2
        {165, 4, 3, 9, 0x0095},    // bits 4..6 := 1, others kept
        {0xFF00, 4, 2, 0, 0xFF00}, // bits outside the field untouched
        {0xFFFF, 8, 2, 0, 0xFCFF}, // clearing a field
        {0, 11, 1, 5, 0x0800},     // 5 cut to 1 bit
    };
    // Worked for 165 (0xA5) at position 4, width 3: clearing bits 4..6 leaves 0x85, 9 cut to three
    // bits is 1, and 0x85 + 0x10 = 0x95.
    for (const auto& c : cases)
        EXPECT_EQ(InsertBitField(c.value, c.position, c.width, c.field), c.result)
            << c.value << " at " << c.position << " := " << c.field;
}

TEST(RegisterImage, ResetClearsImageAndCaches) {
    // Non-zero values go in first, because the zeros expected below would prove nothing on an
    // image that was already zero.
    MB_Data[0] = 7;
    MB_Data[899] = -3;
    Reg9Cache = 1;
    Reg10Cache = 2;
    ResetRegisterImage();
    EXPECT_EQ(MB_Data[0], 0);
    EXPECT_EQ(MB_Data[899], 0);
    EXPECT_EQ(Reg9Cache, 0);
    EXPECT_EQ(Reg10Cache, 0);
}

} // namespace
