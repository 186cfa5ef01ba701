#include "localization/flag_string.h"

#include <algorithm>

namespace {

constexpr uint8_t kCharBase = 48;

// The six low bits a character carries, and the two high bits of byte `slot` (0..2) that the
// group's first character carries.
uint8_t lowBits(char c) {
    return static_cast<uint8_t>(static_cast<uint8_t>(c) - kCharBase) & 63;
}
uint8_t highBits(char lead, int slot) {
    const auto packed = static_cast<uint8_t>(static_cast<uint8_t>(lead) - kCharBase);
    return static_cast<uint8_t>(((packed >> (4 - 2 * slot)) & 3) << 6);
}

char lowChar(uint8_t byte) {
    return static_cast<char>(kCharBase + (byte & 63));
}

} // namespace

std::vector<uint8_t> DecodeFlagString(std::string_view text) {
    std::vector<uint8_t> flags;
    flags.reserve(text.size() * 3 / 4);
    for (std::size_t pos = 0; pos < text.size(); pos += 4) {
        const std::string_view group = text.substr(pos, 4);
        for (std::size_t i = 1; i < group.size(); ++i)
            flags.push_back(highBits(group[0], static_cast<int>(i) - 1) | lowBits(group[i]));
    }
    return flags;
}

std::string EncodeFlagString(const std::vector<uint8_t>& flags) {
    std::string text;
    for (std::size_t pos = 0; pos < flags.size(); pos += 3) {
        const std::size_t count = std::min<std::size_t>(3, flags.size() - pos);
        uint8_t packed = 0;
        for (std::size_t i = 0; i < count; ++i)
            packed |= static_cast<uint8_t>((flags[pos + i] >> 6) << (4 - 2 * i));
        text.push_back(static_cast<char>(kCharBase + packed));
        for (std::size_t i = 0; i < count; ++i)
            text.push_back(lowChar(flags[pos + i]));
    }
    return text;
}

bool IsFlagFromFile(const std::vector<uint8_t>& flags, std::size_t index) {
    return index < flags.size() && flags[index] == kFlagFromFile;
}
