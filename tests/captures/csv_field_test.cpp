// The one CSV field writer: a field that would break its row is quoted, a carriage return as
// well as a line feed, and quotes inside are doubled.
#include "captures/csv_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FieldCase {
    std::string field;
    std::string written;
};

TEST(CsvField, QuotesWhatWouldBreakTheRowAndNothingElse) {
    const std::vector<FieldCase> cases{
        {"", ""},
        {"R12", "R12"},
        {"0.5 A; 3 ms", "0.5 A; 3 ms"},
        {"1,5", "\"1,5\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"carriage\rreturn", "\"carriage\rreturn\""},
        {"\r", "\"\r\""},
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(CsvField(c.field), c.written) << c.field;
}

TEST(CsvField, QuotedAlwaysQuotes) {
    EXPECT_EQ(CsvQuoted("ms"), "\"ms\"");
    EXPECT_EQ(CsvQuoted(""), "\"\"");
    EXPECT_EQ(CsvQuoted("a\"b"), "\"a\"\"b\"");
}

} // namespace
