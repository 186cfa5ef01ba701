/*
 * Turns a name and a value into the lines of a language file item. FormatIniItem gets the parts
 * from SplitIniValue, which breaks the value into units, packs as many as fit into each part and
 * lets joinPart spell out spaces at the cuts. No state is kept, and a text must go through
 * QuoteIniText first, since the other functions add no quotes.
 */
#include "tools/lwl-check/ini_writer.h"

#include "localization/ini_values.h"

#include <algorithm>
#include <cstdio>

std::string QuoteIniText(std::string_view text) {
    return '"' + EncodeIniText(text) + '"';
}

namespace {

// The value in units a cut must not split: escapes ("\x41", "\n") and single characters.
std::vector<std::string_view> escapeUnits(std::string_view value) {
    std::vector<std::string_view> units;
    std::size_t pos = 0;
    while (pos < value.size()) {
        std::size_t length = 1;
        // A "\x" escape takes its two digits along, four characters in all; at the end of the
        // value it takes what is left, and a lone final backslash counts as one character.
        if (value[pos] == '\\' && pos + 1 < value.size())
            length = value[pos + 1] == 'x' ? std::min<std::size_t>(4, value.size() - pos) : 2;
        units.push_back(value.substr(pos, length));
        pos += length;
    }
    return units;
}

std::string joinPart(const std::vector<std::string_view>& units, std::size_t begin, std::size_t end,
                     bool protectStart, bool protectEnd) {
    std::string part;
    for (std::size_t i = begin; i < end; ++i) {
        const bool edge = (i == begin && protectStart) || (i + 1 == end && protectEnd);
        part += edge && units[i] == " " ? std::string("\\x20") : std::string(units[i]);
    }
    return part;
}

} // namespace

std::vector<std::string> SplitIniValue(std::string_view value) {
    // Also catches the empty value, for which the loop below would return no part at all.
    if (value.size() <= kIniMaxPartLength) return {std::string(value)};
    const std::vector<std::string_view> units = escapeUnits(value);
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (begin < units.size()) {
        std::size_t end = begin;
        std::size_t length = 0;
        while (end < units.size() && length + units[end].size() <= kIniMaxPartLength)
            length += units[end++].size();
        std::string part;
        for (;;) {
            part = joinPart(units, begin, end, begin > 0, end < units.size());
            // A protected space grows by three characters: 80 single characters ending in a space,
            // with more to follow, become 83, so the space moves on and 79 remain. At least one
            // unit stays, so each pass advances.
            if (part.size() <= kIniMaxPartLength || end == begin + 1) break;
            --end; // the protected form grew too long: hand a unit to the next part
        }
        parts.push_back(std::move(part));
        begin = end;
    }
    return parts;
}

std::string FormatIniItem(std::string_view name, std::string_view value) {
    const std::vector<std::string> parts = SplitIniValue(value);
    if (parts.size() == 1) return std::string(name) + " = " + parts.front() + "\n";
    std::string lines;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        char number[32];
        std::snprintf(number, sizeof number, " Line%04zu", i + 1);
        lines += std::string(name) + number + " = " + parts[i] + "\n";
    }
    return lines;
}
