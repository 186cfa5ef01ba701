/*
 * Tests the whole reading path: bytes or a file go into an IniText, and the getters then look
 * items up by section and name. Most tests parse a few lines and ask for a text through textOf;
 * the others check the integer and flag getters and their result codes. The groups follow the
 * order of the work: finding names, decoding values, joining items that were split over several
 * lines, and reading from disk. Throughout, a getter returns 1 for found and 0 for missing, and a
 * malformed number has a code of its own.
 */
#include "localization/ini_text.h"

#include "localization/flag_string.h"
#include "localization/localize_errors.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Several callers pass a temporary string that is gone before the first lookup, so these tests
// rely on the IniText staying usable after its input has been destroyed.
IniText parsed(std::string_view bytes) {
    IniText ini;
    ini.parse(bytes);
    return ini;
}

// Keeps a missing item (nullopt) apart from an item whose text is empty. Any result other than 1
// counts as missing here.
std::optional<std::string> textOf(const IniText& ini, std::string_view section,
                                  std::string_view item) {
    std::string text;
    if (Ini_GetPointerToString(ini, section, item, &text) != 1) return std::nullopt;
    return text;
}

// ---- names --------------------------------------------------------------------------------

struct NameCase {
    const char* section;
    const char* item;
    bool sectionFound;
    bool itemFound;

    friend void PrintTo(const NameCase& c, std::ostream* os) {
        *os << c.section << " / " << c.item;
    }
};

class IniNamesTest : public testing::TestWithParam<NameCase> {};

TEST_P(IniNamesTest, IgnoresCaseAndSurroundingWhitespace) {
    // The header has blanks inside its brackets and the lookup names may have blanks around them,
    // so both sides must be trimmed before they are compared without regard to case.
    const IniText ini = parsed("[ Panel_Connect ]\n  Label = Verbinden\n");
    const NameCase& c = GetParam();
    EXPECT_EQ(Ini_SectionExists(ini, c.section), c.sectionFound) << c.section;
    EXPECT_EQ(textOf(ini, c.section, c.item).has_value(), c.itemFound)
        << c.section << "/" << c.item;
}

// Blanks and underscores inside a name count, and a name must match in full: neither the shorter
// "Panel" nor the longer "Labels" finds anything.
INSTANTIATE_TEST_SUITE_P(Lookups, IniNamesTest,
                         testing::Values(NameCase{"Panel_Connect", "Label", true, true},
                                         NameCase{"PANEL_CONNECT", "LABEL", true, true},
                                         NameCase{"panel_connect", "label", true, true},
                                         NameCase{"  Panel_Connect\t", " Label ", true, true},
                                         NameCase{"Panel Connect", "Label", false, false},
                                         NameCase{"Panel", "Label", false, false},
                                         NameCase{"Panel_Connect", "Lab el", true, false},
                                         NameCase{"Panel_Connect", "Labels", true, false}));

// Since case is ignored, b repeats B and [s] repeats [S]. The repeated section is dropped as a
// whole and not merged: its A = 2 does not replace 1, and even C, which the first section lacks,
// cannot be found.
TEST(IniTextTest, FirstOfEqualNamesCounts) {
    const IniText ini = parsed("[S]\nA=1\nB=first\nb=second\n"
                               "[s]\nA=2\nC=3\n"
                               "[T]\nA=4\n");
    int value = 0;
    EXPECT_EQ(Ini_GetInt(ini, "S", "A", &value), 1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(textOf(ini, "S", "B"), "first");
    EXPECT_EQ(textOf(ini, "S", "C"), std::nullopt) << "the second [s] is never read";
    EXPECT_EQ(Ini_GetInt(ini, "T", "A", &value), 1);
    EXPECT_EQ(value, 4) << "sections after a duplicate are read";
}

// A bad header changes nothing about the current section, so B, C and D all land in S. Items ahead
// of the first good header belong nowhere and are lost; there is no section with an empty name
// that would collect them. The last line has no line end and is still read.
TEST(IniTextTest, ItemsBeforeTheFirstSectionAndBadHeadersAreIgnored) {
    const IniText ini = parsed("Early = 1\n[S]\nA = 1\n[broken\nB = 2\n[]\nC = 3\n[S2] x\nD = 4");
    EXPECT_FALSE(Ini_SectionExists(ini, ""));
    EXPECT_EQ(textOf(ini, "S", "Early"), std::nullopt);
    EXPECT_EQ(textOf(ini, "S", "A"), "1");
    EXPECT_EQ(textOf(ini, "S", "B"), "2") << "an ignored header does not open a section";
    EXPECT_EQ(textOf(ini, "S", "C"), "3");
    EXPECT_EQ(textOf(ini, "S", "D"), "4");
    EXPECT_FALSE(Ini_SectionExists(ini, "broken"));
    EXPECT_FALSE(Ini_SectionExists(ini, "S2"));
}

// The blank lines that arise between two line ends must not close the current section, otherwise D
// and E would be lost. The s suffix keeps the text behind the zero byte.
TEST(IniTextTest, EveryKindOfLineEndSeparatesLines) {
    const IniText ini = parsed("[S]\rA=1\0B=2\n\rC=3\r\n\r\nD=4\n\n[T]\r\rE=5"s);
    for (const char* item : {"A", "B", "C", "D"})
        EXPECT_TRUE(textOf(ini, "S", item)) << item;
    EXPECT_EQ(textOf(ini, "T", "E"), "5");
}

TEST(IniTextTest, LongLinesKeepTheirFirst255Characters) {
    const std::string value(294, 'x'); // "Label=" + 294 = 300 characters
    // With its brackets this header has 262 characters. The cut at 255 leaves '[' and 254 letters
    // without a closing bracket, so it opens no section and Lost still belongs to S.
    const std::string longHeader = "[" + std::string(260, 'H') + "]";
    const IniText ini = parsed("[S]\nLabel=" + value + "\nNext=ok\n" + longHeader + "\nLost=1\n");
    // "Label=" takes 6 of the 255 characters that are kept, which leaves 249 for the value.
    EXPECT_EQ(textOf(ini, "S", "Label"), std::string(249, 'x'));
    EXPECT_EQ(textOf(ini, "S", "Next"), "ok") << "the cut drops only the rest of that line";
    EXPECT_EQ(textOf(ini, "S", "Lost"), "1") << "a header cut before its ']' is ignored";
}

// ---- values -------------------------------------------------------------------------------

struct ValueCase {
    const char* what;
    std::string line;
    std::optional<std::string> text; // decoded text of item "Label", nullopt = missing

    friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.what; }
};

class IniValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(IniValueTest, ReadsTheText) {
    const IniText ini = parsed("[S]\n" + GetParam().line + "\n");
    EXPECT_EQ(textOf(ini, "S", "Label"), GetParam().text) << GetParam().what;
}

// Blanks are trimmed from the raw value before the quotes come off, so quotes are what protects
// leading and trailing blanks: "  a  " in quotes keeps all of them. Removing quotes takes two of
// them, one at each end, so a single quote character is text.
INSTANTIATE_TEST_SUITE_P(
    EmptyAndQuoted, IniValueTest,
    testing::Values(ValueCase{"nothing after the equal sign", "Label =", std::nullopt},
                    ValueCase{"only whitespace", "Label =   ", std::nullopt},
                    ValueCase{"two quotes: empty text", "Label = \"\"", ""},
                    ValueCase{"quotes removed", "Label = \"Baud rate\"", "Baud rate"},
                    ValueCase{"single quote kept", "Label = \"", "\""},
                    ValueCase{"only one pair removed", "Label = \"\"x\"\"", "\"x\""},
                    ValueCase{"inner whitespace kept", "Label = \"  a  \"", "  a  "},
                    ValueCase{"unquoted", "Label = a b", "a b"},
                    ValueCase{"escaped quote at the end", "Label = \"say \\\"hi\\\"\"",
                              "say \"hi\""}));

INSTANTIATE_TEST_SUITE_P(
    Escapes, IniValueTest,
    testing::Values(ValueCase{"line feed and tab", "Label = \"a\\nb\\tc\"", "a\nb\tc"},
                    ValueCase{"hex byte", "Label = \"\\x41\\x62\"", "Ab"},
                    ValueCase{"lone \\x at the end", "Label = \"abc\\x\"", "abcx"},
                    ValueCase{"lone \\x at the end, unquoted", "Label = abc\\x", "abcx"},
                    ValueCase{"\\x with one digit at the end", "Label = abc\\xF", "abcxF"},
                    ValueCase{"lone backslash at the end", "Label = abc\\", "abc"},
                    ValueCase{"UTF-8", "Label = \"Übertragungsrate\"", "Übertragungsrate"}));

struct IntItemCase {
    std::string value;
    int result;
    // What the caller's variable holds afterwards; 12345 means that it was not written.
    int number;

    friend void PrintTo(const IntItemCase& c, std::ostream* os) {
        *os << testing::PrintToString(c.value);
    }
};

class IniGetIntTest : public testing::TestWithParam<IntItemCase> {};

TEST_P(IniGetIntTest, ReportsFoundMissingOrMalformed) {
    const IniText ini = parsed("[S]\nN = " + GetParam().value + "\n");
    int number = 12345;
    EXPECT_EQ(Ini_GetInt(ini, "S", "N", &number), GetParam().result) << GetParam().value;
    EXPECT_EQ(number, GetParam().number) << GetParam().value;
}

// 2899160269 has the same 32 bits as -1395807027 (4294967296 - 1395807027), yet it is refused and
// not wrapped to the negative number. Quotes are removed first and blanks inside them are then
// skipped, so " -3 " in quotes is -3. If nothing is left after that, the item counts as missing
// and not as malformed.
INSTANTIATE_TEST_SUITE_P(Integers, IniGetIntTest,
                         testing::Values(IntItemCase{"-1395807027", 1, -1395807027},
                                         IntItemCase{"2899160269", LOCE_MALFORMED_NUMBER, 12345},
                                         IntItemCase{"102", 1, 102}, IntItemCase{"\" -3 \"", 1, -3},
                                         IntItemCase{"12abc", LOCE_MALFORMED_NUMBER, 12345},
                                         IntItemCase{"\"\"", 0, 12345},
                                         IntItemCase{"\"  \"", 0, 12345},
                                         IntItemCase{"", 0, 12345}));

TEST(IniTextTest, MissingSectionOrItemReadsAsMissing) {
    const IniText ini = parsed("[S]\nA = 1\n");
    int number = 0;
    std::string text = "kept";
    std::vector<uint8_t> data{1};
    // The first pair lacks the item in an existing section. The second asks a missing section for
    // an item that exists in S, so a lookup must not fall back to another section.
    for (auto [section, item] : {std::pair{"S", "B"}, std::pair{"T", "A"}}) {
        EXPECT_EQ(Ini_GetInt(ini, section, item, &number), 0);
        EXPECT_EQ(Ini_GetPointerToString(ini, section, item, &text), 0);
        EXPECT_EQ(Ini_GetData(ini, section, item, &data), 0);
    }
    // Callers may put a default into the variable first: a missing item leaves text and data as
    // they were.
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(data, std::vector<uint8_t>{1});
}

struct DataCase {
    std::string value;
    std::vector<uint8_t> flags;

    friend void PrintTo(const DataCase& c, std::ostream* os) {
        *os << testing::PrintToString(c.value);
    }
};

class IniGetDataTest : public testing::TestWithParam<DataCase> {};

// Flags go through the same removal of quotes as texts, but the characters are then taken
// literally.
TEST_P(IniGetDataTest, DecodesFlagStringsWithoutEscapes) {
    const IniText ini = parsed("[S]\nFlags = " + GetParam().value + "\n");
    std::vector<uint8_t> flags;
    EXPECT_EQ(Ini_GetData(ini, "S", "Flags", &flags), 1);
    EXPECT_EQ(flags, GetParam().flags) << GetParam().value;
}

constexpr uint8_t v = kFlagFromFile;
constexpr uint8_t u = kFlagNotFromFile;

// Groups of four characters give three bytes and shorter groups fewer: "Efff@e" is a full group
// with three bytes followed by a two-character group with one. Had \x41 been decoded as an escape
// first, only the single character A would remain, too short for even one byte.
INSTANTIATE_TEST_SUITE_P(FlagStrings, IniGetDataTest,
                         testing::Values(DataCase{"@f", {v}}, DataCase{"@e", {u}},
                                         DataCase{"Dff", {v, v}}, DataCase{"Efff", {v, v, v}},
                                         DataCase{"\"@f\"", {v}}, DataCase{"Efff@e", {v, v, v, u}},
                                         // no escape decoding: four characters, three bytes
                                         DataCase{"\\x41", {0x88, 0xc4, 0x01}}));

// ---- " Line" parts --------------------------------------------------------------------------

struct PartCase {
    const char* what;
    std::string items;
    // Pairs of item name and decoded text; nullopt means that the name must not be found.
    std::vector<std::pair<std::string, std::optional<std::string>>> expected;

    friend void PrintTo(const PartCase& c, std::ostream* os) { *os << c.what; }
};

class IniLinePartsTest : public testing::TestWithParam<PartCase> {};

TEST_P(IniLinePartsTest, JoinsPartsFollowingPartOne) {
    const PartCase& c = GetParam();
    const IniText ini = parsed("[S]\n" + c.items);
    for (const auto& [item, text] : c.expected)
        EXPECT_EQ(textOf(ini, "S", item), text) << c.what << ": " << item;
}

INSTANTIATE_TEST_SUITE_P(
    Parts, IniLinePartsTest,
    testing::Values(
        PartCase{"two parts",
                 "Label Line0001 = ab\nLabel Line0002 = cd\n",
                 {{"Label", "abcd"},
                  {"Label Line0001", std::nullopt},
                  {"Label Line0002", std::nullopt}}},
        PartCase{"quotes around the whole joined text",
                 "Label Line0001 = \"ab\\\nLabel Line0002 = nc\"\n",
                 {{"Label", "ab\nc"}}},
        PartCase{"numbers without leading zeros",
                 "Label Line1 = a\nLabel Line2 = b\nLabel Line3 = c\n",
                 {{"Label", "abc"}}},
        PartCase{"following numbers and base names play no part",
                 "Label Line1 = a\nOther Line7 = b\nLabel Line5 = c\n",
                 {{"Label", "abc"}, {"Other", std::nullopt}}},
        PartCase{"a new part 1 starts a new item",
                 "A Line1 = a\nA Line2 = b\nB Line1 = c\nB Line2 = d\n",
                 {{"A", "ab"}, {"B", "cd"}}},
        PartCase{"a part without part 1 keeps its full name",
                 "Label Line0002 = x\n",
                 {{"Label Line0002", "x"}, {"Label", std::nullopt}}},
        PartCase{"another item ends the run",
                 "A Line1 = a\nMiddle = m\nA Line2 = b\n",
                 {{"A", "a"}, {"Middle", "m"}, {"A Line2", "b"}}},
        PartCase{"comments and ignored lines do not end the run",
                 "A Line1 = a\n; note\nA Line9 =\n\nA Line2 = b\n",
                 {{"A", "ab"}}},
        PartCase{"number beyond int32 is no part",
                 "A Line1 = a\nA Line99999999999 = b\n",
                 {{"A", "a"}, {"A Line99999999999", "b"}}},
        PartCase{"no digits is no part", "A Line = a\n", {{"A Line", "a"}, {"A", std::nullopt}}},
        PartCase{"more than digits is no part",
                 "A Line1x = a\nA Line+1 = b\n",
                 {{"A Line1x", "a"}, {"A Line+1", "b"}, {"A", std::nullopt}}},
        PartCase{"the first \" Line\" counts",
                 "A Line B Line1 = a\n",
                 {{"A Line B Line1", "a"}, {"A Line B", std::nullopt}}},
        PartCase{"marker is case sensitive", "A line1 = a\n", {{"A line1", "a"}}},
        PartCase{"joined item and a plain item of the same name: first counts",
                 "Label = plain\nLabel Line1 = a\nLabel Line2 = b\n",
                 {{"Label", "plain"}}}));

// A new header closes the run as well. In T no part 1 has come before, so the part stays an
// ordinary item under its full name.
TEST(IniTextTest, PartsAreJoinedWithinTheirSection) {
    const IniText ini = parsed("[S]\nA Line1 = a\n[T]\nA Line2 = b\n");
    EXPECT_EQ(textOf(ini, "S", "A"), "a");
    EXPECT_EQ(textOf(ini, "T", "A Line2"), "b");
    EXPECT_EQ(textOf(ini, "T", "A"), std::nullopt);
}

// ---- files --------------------------------------------------------------------------------

TEST(IniReadFromFileTest, ReadsAFile) {
    TempDir dir;
    const std::string path = dir.write("a.lwl", "[S]\r\nLabel = \"Größe\"\r\n");
    IniText ini;
    ASSERT_EQ(Ini_ReadFromFile(ini, path.c_str()), LOCE_NO_ERROR);
    EXPECT_EQ(textOf(ini, "S", "Label"), "Größe");
}

// A failed read must empty the object, or a caller would go on with the texts of the file loaded
// before.
TEST(IniReadFromFileTest, FailuresLeaveNothingOfEarlierContent) {
    TempDir dir;
    const struct {
        const char* what;
        // Optional, so that a null pointer can be passed as well as an empty string; both give the
        // same code.
        std::optional<std::string> path;
        int result;
    } cases[] = {
        {"no path", std::nullopt, LOCE_NO_PATH},
        {"empty path", "", LOCE_NO_PATH},
        {"missing file", (dir.path() / "missing.lwl").string(), LOCE_CANNOT_OPEN},
        {"a folder", dir.path().string(), LOCE_CANNOT_READ},
    };
    const std::string good = dir.write("good.lwl", "[S]\nA = 1\n");
    for (const auto& c : cases) {
        IniText ini;
        // The good file comes first in every round. Without it the final check would pass on an
        // IniText that never held anything.
        ASSERT_EQ(Ini_ReadFromFile(ini, good.c_str()), LOCE_NO_ERROR);
        EXPECT_EQ(Ini_ReadFromFile(ini, c.path ? c.path->c_str() : nullptr), c.result) << c.what;
        EXPECT_FALSE(Ini_SectionExists(ini, "S")) << c.what;
    }
}

} // namespace
