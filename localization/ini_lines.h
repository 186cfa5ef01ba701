// Line syntax of language files: splitting the bytes into lines and telling section headers,
// items and ignored lines apart. Works on views into the file's bytes and never looks past a
// line's end.
#pragma once

#include <string_view>
#include <vector>

// Only this many characters of a line count; the rest of the line is dropped.
inline constexpr std::size_t kIniMaxLineLength = 255;

// Whitespace as the file syntax knows it: space, TAB, LF, VT, FF, CR.
bool IsIniSpace(char c);
std::string_view TrimIniLeft(std::string_view text);
std::string_view TrimIniRight(std::string_view text);
std::string_view TrimIni(std::string_view text);

// Splits bytes into lines. A line ends at CR, LF or a zero byte; CR LF and LF CR are one line
// end, two equal end characters are two. Each line is cut to kIniMaxLineLength characters.
std::vector<std::string_view> SplitIniLines(std::string_view bytes);

enum class IniLineKind { Ignored, Section, Item };

struct IniLine {
    IniLineKind kind = IniLineKind::Ignored;
    std::string_view name;  // section or item name, trimmed
    std::string_view value; // item value, trimmed, quotes still in place
};

// Classifies one line (as given by SplitIniLines): comments, blank lines, malformed section
// headers and items with an empty name or value are Ignored.
IniLine ParseIniLine(std::string_view line);
