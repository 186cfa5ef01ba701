#include "localization/ini_text.h"

#include "localization/flag_string.h"
#include "localization/ini_lines.h"
#include "localization/ini_values.h"
#include "localization/localize_errors.h"

#include <cstdio>
#include <memory>
#include <new>
#include <optional>

namespace {

constexpr std::string_view kPartMarker = " Line";

struct LinePart {
    std::string_view baseName;
    int32_t number = 0;
};

// A name like "Label Line0002": base name before the first " Line", digits only after it,
// fitting an int32.
std::optional<LinePart> parseLinePart(std::string_view name) {
    const std::size_t marker = name.find(kPartMarker);
    if (marker == std::string_view::npos) return std::nullopt;
    const std::string_view digits = name.substr(marker + kPartMarker.size());
    if (digits.empty()) return std::nullopt;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    const std::optional<int32_t> number = ParseIniInt(digits);
    if (!number) return std::nullopt;
    return LinePart{name.substr(0, marker), *number};
}

struct RawItem {
    std::string name;
    std::string value;
};

} // namespace

std::string NormalizeIniName(std::string_view name) {
    std::string key(TrimIni(name));
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

void IniText::clear() {
    m_sections.clear();
    m_index.clear();
}

void IniText::parse(std::string_view bytes) {
    clear();
    for (std::string_view text : SplitIniLines(bytes)) {
        const IniLine line = ParseIniLine(text);
        if (line.kind == IniLineKind::Section) {
            if (!m_sections.empty()) finishSection(&m_sections.back());
            m_sections.push_back(Section{std::string(line.name), {}, {}});
        } else if (line.kind == IniLineKind::Item && !m_sections.empty()) {
            m_sections.back().items.push_back(
                Item{std::string(line.name), std::string(line.value)});
        }
    }
    if (!m_sections.empty()) finishSection(&m_sections.back());
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        m_index.emplace(NormalizeIniName(m_sections[i].name), i);
}

// Joins each part numbered 1 with the parts right after it that carry other numbers, removes
// the quotes of the resulting values and indexes the items.
void IniText::finishSection(Section* section) {
    std::vector<Item> joined;
    joined.reserve(section->items.size());
    const std::vector<Item>& items = section->items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::optional<LinePart> part = parseLinePart(items[i].name);
        if (!part || part->number != 1) {
            joined.push_back(items[i]);
            continue;
        }
        Item item{std::string(part->baseName), items[i].value};
        while (i + 1 < items.size()) {
            const std::optional<LinePart> next = parseLinePart(items[i + 1].name);
            if (!next || next->number == 1) break;
            item.value += items[++i].value;
        }
        joined.push_back(std::move(item));
    }
    for (Item& item : joined)
        item.value = std::string(StripIniQuotes(item.value));
    section->items = std::move(joined);
    for (std::size_t i = 0; i < section->items.size(); ++i)
        section->index.emplace(NormalizeIniName(section->items[i].name), i);
}

const IniText::Section* IniText::findSection(std::string_view section) const {
    const auto it = m_index.find(NormalizeIniName(section));
    return it == m_index.end() ? nullptr : &m_sections[it->second];
}

bool IniText::hasSection(std::string_view section) const {
    return findSection(section);
}

const std::string* IniText::findValue(std::string_view section, std::string_view item) const {
    const Section* found = findSection(section);
    if (!found) return nullptr;
    const auto it = found->index.find(NormalizeIniName(item));
    return it == found->index.end() ? nullptr : &found->items[it->second].value;
}

std::vector<std::string> IniText::sectionNames() const {
    std::vector<std::string> names;
    names.reserve(m_sections.size());
    for (const Section& section : m_sections)
        names.push_back(section.name);
    return names;
}

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole file as bytes, or a LOCE_ error.
int readAllBytes(const char* path, std::string* bytes) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file) return LOCE_CANNOT_OPEN;
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes->append(buffer, count);
    return std::ferror(file.get()) ? LOCE_CANNOT_READ : LOCE_NO_ERROR;
}

} // namespace

int Ini_ReadFromFile(IniText& ini, const char* path) {
    ini.clear();
    if (!path || !*path) return LOCE_NO_PATH;
    try {
        std::string bytes;
        const int result = readAllBytes(path, &bytes);
        if (result != LOCE_NO_ERROR) return result;
        ini.parse(bytes);
    } catch (const std::bad_alloc&) {
        ini.clear();
        return LOCE_OUT_OF_MEMORY;
    }
    return LOCE_NO_ERROR;
}

bool Ini_SectionExists(const IniText& ini, std::string_view section) {
    return ini.hasSection(section);
}

int Ini_GetInt(const IniText& ini, std::string_view section, std::string_view item, int* value) {
    const std::string* raw = ini.findValue(section, item);
    if (!raw || IsIniBlank(*raw)) return 0;
    const std::optional<int32_t> number = ParseIniInt(*raw);
    if (!number) return LOCE_MALFORMED_NUMBER;
    *value = *number;
    return 1;
}

int Ini_GetPointerToString(const IniText& ini, std::string_view section, std::string_view item,
                           std::string* text) {
    const std::string* raw = ini.findValue(section, item);
    if (!raw) return 0;
    *text = DecodeIniText(*raw);
    return 1;
}

int Ini_GetData(const IniText& ini, std::string_view section, std::string_view item,
                std::vector<uint8_t>* data) {
    const std::string* raw = ini.findValue(section, item);
    if (!raw) return 0;
    *data = DecodeFlagString(*raw);
    return 1;
}
