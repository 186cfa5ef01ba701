// The one way a field is written into CSV: in double quotes, a quote inside doubled, wherever a
// comma, a quote, a carriage return or a line feed would otherwise break the row.
#pragma once

#include <string>
#include <string_view>

// The field in double quotes, each quote inside doubled.
std::string CsvQuoted(std::string_view field);
// The field as it is, or quoted (CsvQuoted) when it holds a comma, a quote, '\r' or '\n'.
std::string CsvField(std::string_view field);
