// Writing items of language files in the form the reader accepts: texts quoted and escaped,
// values over 80 characters cut into " Line%04d" parts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kIniMaxPartLength = 80;

// A text as a value: escaped (EncodeIniText) and between double quotes.
std::string QuoteIniText(std::string_view text);

// Cuts a value into parts of at most kIniMaxPartLength characters. A cut never splits an
// escape, and a space that would end or start a part (and be trimmed away) is written "\x20".
std::vector<std::string> SplitIniValue(std::string_view value);

// "name = value" lines (LF-terminated); a long value as "name Line0001 = ..." and so on.
std::string FormatIniItem(std::string_view name, std::string_view value);
