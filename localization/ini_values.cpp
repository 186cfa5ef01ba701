#include "localization/ini_values.h"

#include "localization/ini_lines.h"

#include <limits>

std::string_view StripIniQuotes(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

bool IsIniBlank(std::string_view value) {
    return TrimIni(value).empty();
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// 0..15 for a hex digit, -1 otherwise.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes the escape whose backslash is at text[pos]; returns the index after it.
std::size_t decodeEscape(std::string_view text, std::size_t pos, std::string* out) {
    if (pos + 1 >= text.size()) return text.size(); // lone backslash at the end
    const char c = text[pos + 1];
    switch (c) {
    case 'n':
        out->push_back('\n');
        return pos + 2;
    case 'r':
        out->push_back('\r');
        return pos + 2;
    case 't':
        out->push_back('\t');
        return pos + 2;
    case 'x':
        if (pos + 3 < text.size() && hexDigit(text[pos + 2]) >= 0 && hexDigit(text[pos + 3]) >= 0) {
            out->push_back(
                static_cast<char>(hexDigit(text[pos + 2]) * 16 + hexDigit(text[pos + 3])));
            return pos + 4;
        }
        out->push_back('x');
        return pos + 2;
    default:
        out->push_back(c);
        return pos + 2;
    }
}

} // namespace

std::optional<int32_t> ParseIniInt(std::string_view value) {
    std::string_view text = TrimIni(value);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (char c : text) {
        if (!isDigit(c)) return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) return std::nullopt;
    }
    const int64_t result = negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(result);
}

std::string DecodeIniText(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    std::size_t pos = 0;
    while (pos < value.size()) {
        if (value[pos] == '\\') {
            pos = decodeEscape(value, pos, &out);
        } else {
            out.push_back(value[pos]);
            ++pos;
        }
    }
    return out;
}

std::string EncodeIniText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                out += "\\x";
                out.push_back(kHex[byte >> 4]);
                out.push_back(kHex[byte & 15]);
            } else {
                out.push_back(c);
            }
        }
    }
    return out;
}
