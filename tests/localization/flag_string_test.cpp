/*
 * Checks the text form of flag lists: three bytes take four characters, and a shorter last group
 * takes one character more than it has bytes. A table of pairs is tested in both directions,
 * random bytes go through encoder and decoder together, and odd input goes to the decoder alone.
 */
#include "localization/flag_string.h"

#include <gtest/gtest.h>

#include <ostream>

#include <random>
#include <string>
#include <vector>

namespace {

using Flags = std::vector<uint8_t>;
constexpr uint8_t v = kFlagFromFile;
constexpr uint8_t u = kFlagNotFromFile;

struct FlagCase {
    std::string text;
    Flags flags;

    // Prints the text quoted, so the empty case stays visible.
    friend void PrintTo(const FlagCase& c, std::ostream* os) {
        *os << testing::PrintToString(c.text);
    }
};

class FlagStringTest : public testing::TestWithParam<FlagCase> {};

TEST_P(FlagStringTest, DecodesTheWrittenForm) {
    EXPECT_EQ(DecodeFlagString(GetParam().text), GetParam().flags) << GetParam().text;
}

TEST_P(FlagStringTest, EncodesToTheWrittenForm) {
    EXPECT_EQ(EncodeFlagString(GetParam().flags), GetParam().text);
}

// Both directions use each pair, so only forms the encoder itself writes belong here; a cut-off
// group such as "E" would fail the encoding test.
INSTANTIATE_TEST_SUITE_P(WrittenForms, FlagStringTest,
                         testing::Values(FlagCase{"@f", {v}}, FlagCase{"@e", {u}},
                                         FlagCase{"Dff", {v, v}}, FlagCase{"Dfe", {v, u}},
                                         FlagCase{"Efff", {v, v, v}}, FlagCase{"Effe", {v, v, u}},
                                         FlagCase{"Efff@f", {v, v, v, v}},
                                         FlagCase{"EfffDef", {v, v, v, u, v}}, FlagCase{"", {}},
                                         FlagCase{"0000", {0, 0, 0}},
                                         FlagCase{"oooo", {0xff, 0xff, 0xff}}));

// The first character of a group yields no byte by itself; each further one completes a byte.
TEST(FlagStringTest, IncompleteLastGroupCarriesOnlyWholeBytes) {
    EXPECT_EQ(DecodeFlagString("E"), Flags{});
    EXPECT_EQ(DecodeFlagString("Efff@"), (Flags{v, v, v}));
    EXPECT_EQ(DecodeFlagString("Efff@f"), (Flags{v, v, v, v}));
}

TEST(FlagStringTest, AnyCharactersDecodeWithinTheString) {
    // A flag written as the raw letter is not the encoded form and does not read as v;
    // characters outside the encoding's range still give one byte per character slot.
    EXPECT_EQ(DecodeFlagString("vv").size(), 1u);
    EXPECT_NE(DecodeFlagString("vv")[0], v);
    EXPECT_EQ(DecodeFlagString(" !\"#").size(), 3u);
}

TEST(FlagStringTest, RandomFlagBytesSurviveTheRoundTrip) {
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    // Covers the empty list and all three remainders of a group.
    for (std::size_t length = 0; length <= 12; ++length) {
        for (int round = 0; round < 50; ++round) {
            Flags flags(length);
            for (uint8_t& f : flags)
                f = static_cast<uint8_t>(byte(random));
            const std::string text = EncodeFlagString(flags);
            // Five flags, for example: 5 / 3 * 4 = 4, plus 2 + 1 = 3 for the rest, gives 7
            // characters.
            EXPECT_EQ(text.size(), length / 3 * 4 + (length % 3 ? length % 3 + 1 : 0));
            for (char c : text)
                EXPECT_TRUE(c >= 48 && c < 48 + 64);
            EXPECT_EQ(DecodeFlagString(text), flags);
        }
    }
}

TEST(FlagStringTest, FlagFromFileOnlyWithinTheString) {
    const Flags flags{v, u, 'x'};
    EXPECT_TRUE(IsFlagFromFile(flags, 0));
    EXPECT_FALSE(IsFlagFromFile(flags, 1));
    EXPECT_FALSE(IsFlagFromFile(flags, 2));
    // Index 3 is one past the last flag and must answer false, not read beyond the list.
    EXPECT_FALSE(IsFlagFromFile(flags, 3));
    EXPECT_FALSE(IsFlagFromFile({}, 0));
}

} // namespace
