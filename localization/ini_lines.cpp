#include "localization/ini_lines.h"

bool IsIniSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view TrimIniLeft(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && IsIniSpace(text[start]))
        ++start;
    return text.substr(start);
}

std::string_view TrimIniRight(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && IsIniSpace(text[end - 1]))
        --end;
    return text.substr(0, end);
}

std::string_view TrimIni(std::string_view text) {
    return TrimIniRight(TrimIniLeft(text));
}

namespace {

bool isLineEnd(char c) {
    return c == '\r' || c == '\n' || c == '\0';
}

// CR LF and LF CR close one line together; any other pair are two line ends.
bool endsTogether(char first, char second) {
    return (first == '\r' && second == '\n') || (first == '\n' && second == '\r');
}

IniLine parseSectionHeader(std::string_view line) {
    // line starts with '['; the name runs to the last ']'.
    const std::size_t close = line.rfind(']');
    if (close == std::string_view::npos || close == 0) return {};
    if (!TrimIniLeft(line.substr(close + 1)).empty()) return {};
    const std::string_view name = TrimIni(line.substr(1, close - 1));
    if (name.empty()) return {};
    return {IniLineKind::Section, name, {}};
}

IniLine parseItem(std::string_view line) {
    const std::size_t equal = line.find('=');
    if (equal == std::string_view::npos) return {};
    const std::string_view name = TrimIniRight(line.substr(0, equal));
    const std::string_view value = TrimIni(line.substr(equal + 1));
    if (name.empty() || value.empty()) return {};
    return {IniLineKind::Item, name, value};
}

} // namespace

std::vector<std::string_view> SplitIniLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = pos;
        while (end < bytes.size() && !isLineEnd(bytes[end]))
            ++end;
        const std::string_view line = bytes.substr(pos, end - pos);
        lines.push_back(line.substr(0, kIniMaxLineLength));
        if (end == bytes.size()) break;
        pos = end + 1;
        if (pos < bytes.size() && endsTogether(bytes[end], bytes[pos])) ++pos;
    }
    return lines;
}

IniLine ParseIniLine(std::string_view line) {
    const std::string_view text = TrimIniLeft(line);
    if (text.empty() || text.front() == ';') return {};
    if (text.front() == '[') return parseSectionHeader(text);
    return parseItem(text);
}
