// The 360-byte parameter file: byte layout, short and long files.
#include "params/parameter_file_format.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// Checks the conversion between register entries and the bytes of a parameter file in both
// directions, without a window or a drive. numbered() supplies consecutive values, so an entry
// that lands in the wrong place shows by its number. The tests fix the byte order, an exact round
// trip and how many entries a file of a given length sets.
FileRegisters numbered(int32_t first) {
    FileRegisters entries{};
    std::iota(entries.begin(), entries.end(), first);
    return entries;
}

// Entry i starts at byte 4 * i: entry 36 at 144, entry 38 at 152. 70000 is 0x00011170 and is
// stored as 70 11 01 00, so more than 16 bits survive. Offset 4 belongs to an entry that was not
// set and must be zero.
TEST(ParameterFileFormat, ValuesAreSigned32BitLittleEndianAtFourTimesTheRegister) {
    FileRegisters entries{};
    entries[0] = 0x12345678;
    entries[36] = 2;
    entries[37] = -1;
    entries[38] = 70000;
    entries[89] = INT32_MIN;
    const ParameterFileBytes bytes = EncodeParameterFile(entries);
    struct {
        int offset;
        std::array<uint8_t, 4> expected;
    } const cases[] = {
        {0, {0x78, 0x56, 0x34, 0x12}},   {144, {0x02, 0x00, 0x00, 0x00}},
        {148, {0xFF, 0xFF, 0xFF, 0xFF}}, {152, {0x70, 0x11, 0x01, 0x00}},
        {356, {0x00, 0x00, 0x00, 0x80}}, {4, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(bytes[c.offset + b], c.expected[b]) << "offset " << c.offset + b;
}

TEST(ParameterFileFormat, RoundTripKeepsEveryValueExactly) {
    // Runs from -45 to 44, so both signs occur.
    FileRegisters entries = numbered(-45);
    entries[10] = INT32_MAX;
    // A decoder that treated entries as signed 16-bit numbers would return -1 here.
    entries[11] = 65535;
    const ParameterFileBytes bytes = EncodeParameterFile(entries);
    FileRegisters back{};
    EXPECT_EQ(DecodeParameterFile(bytes, back), kFileRegisterCount);
    EXPECT_EQ(back, entries);
}

// A file of n bytes sets the entries its whole values cover and leaves the rest as they were.
TEST(ParameterFileFormat, ShortAndLongFilesSetOnlyWholeValues) {
    const ParameterFileBytes full = EncodeParameterFile(numbered(1000));
    // covered is size / 4, at most 90: 102 bytes give 25 entries with 2 bytes left over, 359 give
    // 89 with 3 left over.
    struct {
        size_t size;
        int covered;
    } const cases[] = {
        {0, 0}, {3, 0}, {4, 1}, {100, 25}, {102, 25}, {359, 89}, {360, 90}, {400, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes");
        std::vector<uint8_t> file(full.begin(), full.end());
        file.resize(c.size, 0xAB); // bytes past 360 must not be looked at
        // The negative start values cannot be confused with the file's 1000 and up, so an entry
        // overwritten by mistake is noticed.
        FileRegisters entries = numbered(-500);
        EXPECT_EQ(DecodeParameterFile(file, entries), c.covered);
        for (int i = 0; i < kFileRegisterCount; ++i)
            ASSERT_EQ(entries[i], i < c.covered ? 1000 + i : -500 + i) << "entry " << i;
    }
}

} // namespace
