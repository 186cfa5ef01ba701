/*
 * Checks the functions that turn the raw text behind an equal sign into a value and, for texts,
 * back again. Each works on a single string with no state between calls, so the tests are tables
 * of input and result. Removing quotes, decoding escapes and parsing integers are separate steps
 * that do not do each other's work, and callers have to combine them. The encoder is checked
 * against the decoder for all byte values.
 */
#include "localization/ini_values.h"

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>

using namespace std::string_literals;

namespace {

struct IntCase {
    std::string value;
    // nullopt means that the value must be refused.
    std::optional<int32_t> expected;

    friend void PrintTo(const IntCase& c, std::ostream* os) {
        *os << testing::PrintToString(c.value);
    }
};

class ParseIniIntTest : public testing::TestWithParam<IntCase> {};

TEST_P(ParseIniIntTest, AcceptsOnlyWellFormedInt32) {
    EXPECT_EQ(ParseIniInt(GetParam().value), GetParam().expected) << GetParam().value;
}

// Blanks around the number, one leading sign and leading zeros are allowed. The smallest int32 is
// written as a subtraction because the literal 2147483648 does not fit into an int and the minus
// applies only afterwards.
INSTANTIATE_TEST_SUITE_P(WellFormed, ParseIniIntTest,
                         testing::Values(IntCase{"0", 0}, IntCase{"102", 102},
                                         IntCase{" \t42 \t", 42}, IntCase{"+7", 7},
                                         IntCase{"-5", -5}, IntCase{"-1395807027", -1395807027},
                                         IntCase{"2147483647", 2147483647},
                                         IntCase{"-2147483648", -2147483647 - 1},
                                         IntCase{"000123", 123}));

// The limits are exact: one step beyond either end is refused, and so is a number far too long for
// any integer type. A sign must be followed directly by a digit. Quotes are not removed here, so
// "5" in quotes fails although Ini_GetInt accepts quoted numbers; empty input is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Malformed, ParseIniIntTest,
    testing::Values(IntCase{"2899160269", std::nullopt}, IntCase{"2147483648", std::nullopt},
                    IntCase{"-2147483649", std::nullopt},
                    IntCase{"99999999999999999999999", std::nullopt}, IntCase{"12a", std::nullopt},
                    IntCase{"1 2", std::nullopt}, IntCase{"- 1", std::nullopt},
                    IntCase{"+-1", std::nullopt}, IntCase{"0x10", std::nullopt},
                    IntCase{"1.0", std::nullopt}, IntCase{"+", std::nullopt},
                    IntCase{"", std::nullopt}, IntCase{"\"5\"", std::nullopt}));

struct TextCase {
    const char* what;
    std::string value;
    std::string text;

    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }
};

class DecodeIniTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(DecodeIniTextTest, DecodesEscapes) {
    EXPECT_EQ(DecodeIniText(GetParam().value), GetParam().text) << GetParam().what;
}

// \x needs two hex digits, and \x4a becomes the byte 0x4a, J. With fewer, only the backslash goes
// and the rest stays as text, so \x4g gives x4g. The same holds for unknown letters, and case
// matters: \N is N and no line feed. \x00 yields a real zero byte inside the text, so the result
// must be handled by its length.
INSTANTIATE_TEST_SUITE_P(
    Escapes, DecodeIniTextTest,
    testing::Values(
        TextCase{"plain", "Drehzahl", "Drehzahl"},
        TextCase{"UTF-8 untouched", "Größe µs", "Größe µs"}, TextCase{"line feed", "a\\nb", "a\nb"},
        TextCase{"carriage return", "a\\rb", "a\rb"}, TextCase{"tab", "a\\tb", "a\tb"},
        TextCase{"hex lower case", "\\x4a", "J"}, TextCase{"hex upper case", "\\x4A", "J"},
        TextCase{"hex high byte", "\\xc3\\xa4", "ä"}, TextCase{"hex zero", "a\\x00b", "a\0b"s},
        TextCase{"backslash", "a\\\\b", "a\\b"}, TextCase{"double quote", "\\\"x\\\"", "\"x\""},
        TextCase{"other character", "\\q\\N", "qN"},
        TextCase{"lone x at the end", "abc\\x", "abcx"},
        TextCase{"x with one hex digit at the end", "abc\\x4", "abcx4"},
        TextCase{"x with one hex digit", "\\x4g", "x4g"},
        TextCase{"x without hex digits", "\\xyz", "xyz"},
        TextCase{"lone backslash at the end", "abc\\", "abc"},
        TextCase{"only a backslash", "\\", ""}, TextCase{"empty", "", ""}));

TEST(EncodeIniTextTest, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::string encoded = EncodeIniText(all);
    EXPECT_EQ(DecodeIniText(encoded), all);
    // No control character may be left in the encoded text, since a raw CR, LF or zero byte would
    // end the line when it is read. The cast is needed where char is signed: bytes from 0x80 up
    // would be negative and fail the comparison.
    for (char c : encoded) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte >= 0x20 && byte != 0x7f) << "control character " << int(byte);
    }
}

TEST(EncodeIniTextTest, WritesTheEscapesLanguageFilesUse) {
    // Control characters without a letter of their own are written as \x and two digits, here
    // \x01. Bytes of UTF-8 letters are left as they are.
    EXPECT_EQ(EncodeIniText("a\tb\nc\rd\"e\\f\x01g"), "a\\tb\\nc\\rd\\\"e\\\\f\\x01g");
    EXPECT_EQ(EncodeIniText("Geschwindigkeit ä"), "Geschwindigkeit ä");
}

struct QuoteCase {
    std::string value;
    std::string stripped;

    friend void PrintTo(const QuoteCase& c, std::ostream* os) {
        *os << testing::PrintToString(c.value);
    }
};

class StripIniQuotesTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(StripIniQuotesTest, RemovesOnePairOfSurroundingQuotes) {
    EXPECT_EQ(std::string(StripIniQuotes(GetParam().value)), GetParam().stripped);
}

// Both ends need a quote of their own, so a lone quote stays. Only the outer pair goes, and quotes
// within the text are kept.
INSTANTIATE_TEST_SUITE_P(Quotes, StripIniQuotesTest,
                         testing::Values(QuoteCase{"\"abc\"", "abc"}, QuoteCase{"\"\"", ""},
                                         QuoteCase{"\"", "\""}, QuoteCase{"\"abc", "\"abc"},
                                         QuoteCase{"abc\"", "abc\""},
                                         QuoteCase{"\"\"x\"\"", "\"x\""},
                                         QuoteCase{"a\"b\"c", "a\"b\"c"}, QuoteCase{"", ""}));

} // namespace
