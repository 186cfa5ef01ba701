/*
 * Checks the two lowest steps of reading a language file: cutting raw bytes into lines, then
 * sorting each line into section header, item or ignored. Both steps are driven by tables, where a
 * row holds the input and the exact result, and one test body per step compares them. The steps
 * are tested apart, so the line rows contain no line ends and the split rows say nothing about
 * syntax. Quotes and escapes are still untouched at this level.
 */
#include "localization/ini_lines.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

struct SplitCase {
    const char* what;
    // Rows with a zero byte need the s suffix on their literal; without it the string would end at
    // that byte.
    std::string bytes;
    std::vector<std::string> lines;

    // GoogleTest finds this function by argument lookup and shows the label instead of a dump of
    // the object's bytes.
    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.what; }
};

class SplitIniLinesTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitIniLinesTest, SplitsAtEveryLineEnd) {
    const SplitCase& c = GetParam();
    std::vector<std::string> lines;
    for (std::string_view line : SplitIniLines(c.bytes))
        lines.emplace_back(line);
    EXPECT_EQ(lines, c.lines) << c.what;
}

// CR and LF pair up in either order, but two equal ones do not. In "a\n\r\nb" the LF CR pair is
// the first end and the remaining LF the second, which leaves one empty line between a and b. A
// zero byte ends a line without ever pairing. A line end at the very end opens no further line.
// After a cut at 255 characters reading goes on behind the line end, so the other 45 of 300 are
// dropped and do not become a line.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, SplitIniLinesTest,
    testing::Values(SplitCase{"LF", "a\nb", {"a", "b"}}, SplitCase{"CR", "a\rb", {"a", "b"}},
                    SplitCase{"zero byte", "a\0b"s, {"a", "b"}},
                    SplitCase{"CR LF is one end", "a\r\nb", {"a", "b"}},
                    SplitCase{"LF CR is one end", "a\n\rb", {"a", "b"}},
                    SplitCase{"LF LF is two ends", "a\n\nb", {"a", "", "b"}},
                    SplitCase{"CR CR is two ends", "a\r\rb", {"a", "", "b"}},
                    SplitCase{"CR LF CR LF is two ends", "a\r\n\r\nb", {"a", "", "b"}},
                    SplitCase{"LF CR LF: one pair and one end", "a\n\r\nb", {"a", "", "b"}},
                    SplitCase{"zero byte does not pair", "a\0\nb"s, {"a", "", "b"}},
                    SplitCase{"final line end", "a\n", {"a"}},
                    SplitCase{"no line end", "abc", {"abc"}}, SplitCase{"empty file", "", {}},
                    SplitCase{"only a line end", "\n", {""}},
                    SplitCase{"line of 300 characters keeps 255",
                              std::string(300, 'x') + "\nnext",
                              {std::string(255, 'x'), "next"}},
                    SplitCase{"line of exactly 255 characters",
                              std::string(255, 'y'),
                              {std::string(255, 'y')}}));

struct LineCase {
    const char* what;
    std::string line;
    IniLineKind kind;
    std::string name;
    // Stays empty for headers; for ignored lines both name and value are empty.
    std::string value;

    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.what; }
};

class ParseIniLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ParseIniLineTest, ClassifiesTheLine) {
    const LineCase& c = GetParam();
    const IniLine line = ParseIniLine(c.line);
    EXPECT_EQ(line.kind, c.kind) << c.what;
    EXPECT_EQ(std::string(line.name), c.name) << c.what;
    EXPECT_EQ(std::string(line.value), c.value) << c.what;
}

constexpr auto kSection = IniLineKind::Section;
constexpr auto kItem = IniLineKind::Item;
constexpr auto kIgnored = IniLineKind::Ignored;

// Once outer blanks are gone, a header must start with '[' and end with ']'. The name is what lies
// between, trimmed again, so "[a]b]" yields "a]b". A line that starts with '[' but fails this is
// ignored and is not tried as an item, even with an equal sign in it.
INSTANTIATE_TEST_SUITE_P(
    SectionHeaders, ParseIniLineTest,
    testing::Values(LineCase{"plain", "[Panel]", kSection, "Panel", ""},
                    LineCase{"spaces inside and around", "  [ Panel One ]\t ", kSection,
                             "Panel One", ""},
                    LineCase{"name runs to the last bracket", "[a]b]", kSection, "a]b", ""},
                    LineCase{"opening bracket inside", "[a[b]", kSection, "a[b", ""},
                    LineCase{"text after the last bracket", "[Panel] x", kIgnored, "", ""},
                    LineCase{"looks like an item", "[Panel] = 1", kIgnored, "", ""},
                    LineCase{"no closing bracket", "[Panel", kIgnored, "", ""},
                    LineCase{"empty name", "[]", kIgnored, "", ""},
                    LineCase{"blank name", "[  \t ]", kIgnored, "", ""}));

// The first equal sign splits the line, so "a = b=c" has the value "b=c". A name or value that is
// blank after trimming makes the whole line ignored; an empty text therefore has to be written as
// two quotes.
INSTANTIATE_TEST_SUITE_P(
    Items, ParseIniLineTest,
    testing::Values(LineCase{"plain", "Label=Text", kItem, "Label", "Text"},
                    LineCase{"whitespace trimmed", "  Label \t=  some text \t", kItem, "Label",
                             "some text"},
                    LineCase{"quotes are kept here", "Label = \"a b\"", kItem, "Label", "\"a b\""},
                    LineCase{"value holds further equal signs", "a = b=c", kItem, "a", "b=c"},
                    LineCase{"bracket later in the name", "x [y] = 1", kItem, "x [y]", "1"},
                    LineCase{"empty value", "Label =", kIgnored, "", ""},
                    LineCase{"blank value", "Label =  \t", kIgnored, "", ""},
                    LineCase{"empty name", "= value", kIgnored, "", ""},
                    LineCase{"blank name", "   = value", kIgnored, "", ""},
                    LineCase{"no equal sign", "just text", kIgnored, "", ""}));

// A semicolon starts a comment only as the first character that is not blank. Vertical tab and
// form feed count as blanks too.
INSTANTIATE_TEST_SUITE_P(
    CommentsAndBlanks, ParseIniLineTest,
    testing::Values(LineCase{"comment", "; Label = x", kIgnored, "", ""},
                    LineCase{"indented comment", " \t; [Panel]", kIgnored, "", ""},
                    LineCase{"empty", "", kIgnored, "", ""},
                    LineCase{"blank", " \t\v\f ", kIgnored, "", ""},
                    LineCase{"semicolon later is no comment", "a = b ; c", kItem, "a", "b ; c"}));

} // namespace
