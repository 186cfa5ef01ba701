// The sections and items of a language file, read once per use, and the lookups on them.
// Section and item names are found regardless of letter case and surrounding whitespace; of
// two equal names the first in the file counts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class IniText {
public:
    // Replaces the content with the sections and items the bytes of a file hold.
    void parse(std::string_view bytes);
    void clear();

    bool hasSection(std::string_view section) const;
    // The item's value with its " Line" parts joined and its quotes removed, not yet decoded;
    // nullptr when the section or the item is missing.
    const std::string* findValue(std::string_view section, std::string_view item) const;
    // The names of all sections in file order, repeated names included.
    std::vector<std::string> sectionNames() const;

private:
    struct Item {
        std::string name;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Item> items;
        std::unordered_map<std::string, std::size_t> index; // normalized name -> first item
    };

    const Section* findSection(std::string_view section) const;
    void finishSection(Section* section);

    std::vector<Section> m_sections;
    std::unordered_map<std::string, std::size_t> m_index; // normalized name -> first section
};

// The key under which a name is found: ASCII lower case, surrounding whitespace removed.
std::string NormalizeIniName(std::string_view name);

// Reads a language file into ini (emptied first). Returns 0, LOCE_NO_PATH, LOCE_CANNOT_OPEN,
// LOCE_CANNOT_READ or LOCE_OUT_OF_MEMORY; on error ini stays empty.
int Ini_ReadFromFile(IniText& ini, const char* path);
bool Ini_SectionExists(const IniText& ini, std::string_view section);
// 1 and *value when the item holds an integer; 0 when it is missing or blank;
// LOCE_MALFORMED_NUMBER when it holds anything else (*value untouched).
int Ini_GetInt(const IniText& ini, std::string_view section, std::string_view item, int* value);
// 1 and the decoded text when the item exists; 0 when it is missing.
int Ini_GetPointerToString(const IniText& ini, std::string_view section, std::string_view item,
                           std::string* text);
// 1 and the decoded flag bytes when the item exists; 0 when it is missing.
int Ini_GetData(const IniText& ini, std::string_view section, std::string_view item,
                std::vector<uint8_t>* data);
