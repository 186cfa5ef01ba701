/*
 * Checks how values are written to language files so that the reader gets them back unchanged.
 * QuoteIniText escapes a text and puts quotes around it, and FormatIniItem then writes it as one
 * line or as numbered parts. SplitIniValue decides where the parts end.
 */
#include "tools/lwl-check/ini_writer.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace {

TEST(IniWriterTest, ShortValuesStayOnOneLine) {
    EXPECT_EQ(FormatIniItem("Label", QuoteIniText("Baud rate")), "Label = \"Baud rate\"\n");
    EXPECT_EQ(FormatIniItem("Label", QuoteIniText("")), "Label = \"\"\n");
    EXPECT_EQ(QuoteIniText("a\"b\tc"), "\"a\\\"b\\tc\"");
    // The limit is inclusive: 80 characters still fit on one line without a part number.
    const std::string exactly80(80, 'a');
    EXPECT_EQ(FormatIniItem("Title", exactly80), "Title = " + exactly80 + "\n");
}

TEST(IniWriterTest, LongValuesAreCutInto80CharacterParts) {
    const std::string value = std::string(100, 'a') + std::string(70, 'b');
    // 170 characters give parts of 80, 80 and 10. The first cut falls inside the a's, so part two
    // holds the last 20 of them and 60 b's.
    EXPECT_EQ(FormatIniItem("Label", value), "Label Line0001 = " + std::string(80, 'a') + "\n" +
                                                 "Label Line0002 = " + std::string(20, 'a') +
                                                 std::string(60, 'b') + "\n" +
                                                 "Label Line0003 = " + std::string(10, 'b') + "\n");
}

struct CutCase {
    const char* what;
    std::string value;
    std::vector<std::string> parts;

    friend void PrintTo(const CutCase& c, std::ostream* os) { *os << c.what; }
};

class SplitIniValueTest : public testing::TestWithParam<CutCase> {};

TEST_P(SplitIniValueTest, CutsWhereReadingLosesNothing) {
    EXPECT_EQ(SplitIniValue(GetParam().value), GetParam().parts) << GetParam().what;
}

// A cut moves back when it would split an escape: with 79 letters before \n, the escape goes to
// the next part whole. Reading trims blanks at both ends of a part, so a space there is written as
// \x20. After 76 letters that just fits, 76 + 4 = 80. After 79 it would take 83, so the space
// opens the next part instead, again as \x20.
INSTANTIATE_TEST_SUITE_P(Cuts, SplitIniValueTest,
                         testing::Values(CutCase{"escape not split",
                                                 std::string(79, 'a') + "\\nb",
                                                 {std::string(79, 'a'), "\\nb"}},
                                         CutCase{"hex escape not split",
                                                 std::string(78, 'a') + "\\x41b",
                                                 {std::string(78, 'a'), "\\x41b"}},
                                         CutCase{"space ending a part",
                                                 std::string(76, 'a') + " \\x41b",
                                                 {std::string(76, 'a') + "\\x20", "\\x41b"}},
                                         CutCase{"space that would end a part moves on",
                                                 std::string(79, 'a') + " b",
                                                 {std::string(79, 'a'), "\\x20b"}},
                                         CutCase{"space starting a part",
                                                 std::string(80, 'a') + " b",
                                                 {std::string(80, 'a'), "\\x20b"}}));

} // namespace
