// Flag strings of language files: flag bytes written as printable characters. Each group of
// three bytes becomes four characters; a last single byte becomes two, a last pair three.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The flag byte that says "the file supplies this text"; language files write 'u' otherwise.
inline constexpr uint8_t kFlagFromFile = 'v';
inline constexpr uint8_t kFlagNotFromFile = 'u';

// Decodes the characters back into bytes. A single character left over after the complete
// groups carries no whole byte and is ignored; only the given characters are read.
std::vector<uint8_t> DecodeFlagString(std::string_view text);

// Encodes bytes into their characters (the inverse of DecodeFlagString).
std::string EncodeFlagString(const std::vector<uint8_t>& flags);

// Whether flag `index` exists and is kFlagFromFile.
bool IsFlagFromFile(const std::vector<uint8_t>& flags, std::size_t index);
