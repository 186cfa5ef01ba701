// Decoding the values of language-file items: quotes, integers and texts with escapes. Every
// function looks only at the value it is given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A value of at least two characters that begins and ends with a double quote loses that pair.
std::string_view StripIniQuotes(std::string_view value);

// Whether the value is empty or whitespace only (an integer item that gives no number).
bool IsIniBlank(std::string_view value);

// Integer: optional whitespace, optional sign, decimal digits, optional whitespace, within
// int32. Anything else (including a blank value) gives nullopt.
std::optional<int32_t> ParseIniInt(std::string_view value);

// Decodes backslash escapes: \n \r \t, \xHH (either case), a backslash before any other
// character gives that character. "\x" without two hex digits gives "x"; a lone backslash at
// the end gives nothing.
std::string DecodeIniText(std::string_view value);

// The inverse for writing language files: TAB, LF, CR, double quote and backslash as their
// escapes, other control characters as \x with two lower-case hex digits. No quotes added.
std::string EncodeIniText(std::string_view text);
