/*
 * Collects the problems of a language file as lines of text and goes on to the next section after
 * each one, so a single run covers the whole layout. The header comes first because its version
 * decides which sections ExpectedLangSections lists. Each of these is then looked up in the file,
 * and last the file's own sections are held against the same list to find extra and repeated ones.
 * The checks share only the problem list, which is passed through them.
 */
#include "tools/lwl-check/lang_check.h"

#include "localization/flag_string.h"
#include "localization/lang_file.h"
#include "localization/localize_errors.h"
#include "tools/lwl-check/lang_layout.h"

#include <set>

namespace {

using Problems = std::vector<std::string>;

std::string where(const std::string& section) {
    return "[" + section + "] ";
}

// An integer item: 1 and *value, 0 when missing, < 0 when malformed (reported).
int checkedInt(const IniText& ini, const std::string& section, const char* item, int* value,
               Problems* problems) {
    // Only a malformed number is reported here. A missing one is left to the caller, since it is a
    // problem for "Magic" but not for "CharSet".
    const int result = Ini_GetInt(ini, section, item, value);
    if (result < 0)
        problems->push_back(where(section) + "\"" + item + "\" is not a 32-bit integer");
    return result;
}

// The header's problems; *version is the file's "Version", or the current one when absent.
void checkHeader(const IniText& ini, int* version, Problems* problems) {
    const std::string header = kLangHeaderSection;
    if (!Ini_SectionExists(ini, header)) {
        problems->push_back(where(header) + "missing");
        *version = kLangVersion;
        return;
    }
    const int hasVersion = checkedInt(ini, header, "Version", version, problems);
    if (hasVersion == 0) problems->push_back(where(header) + "\"Version\" missing");
    // Covers missing and malformed alike: the expected sections can only be listed for a definite
    // version.
    if (hasVersion != 1) *version = kLangVersion;
    int magic = 0;
    const int found = checkedInt(ini, header, "Magic", &magic, problems);
    if (found == 0)
        problems->push_back(where(header) + "\"Magic\" missing");
    else if (found == 1 && magic != kLangMagic)
        problems->push_back(where(header) + "\"Magic\" is not " + std::to_string(kLangMagic));
    // The result is ignored: "CharSet" may be missing and may hold any number, but if present it
    // must be an integer.
    int charSet = 0;
    checkedInt(ini, header, "CharSet", &charSet, problems);
}

// "Flags" of exactly `expected` bytes; returns the flags.
std::vector<uint8_t> checkFlags(const IniText& ini, const std::string& section,
                                std::size_t expected, Problems* problems) {
    std::vector<uint8_t> flags;
    if (Ini_GetData(ini, section, "Flags", &flags) != 1) {
        problems->push_back(where(section) + "\"Flags\" missing");
    } else if (flags.size() != expected) {
        // A list of the wrong length is still returned, so the texts are checked against the flags
        // there are.
        problems->push_back(where(section) + "\"Flags\" holds " + std::to_string(flags.size()) +
                            " flags, " + std::to_string(expected) + " expected");
    }
    return flags;
}

void checkFlaggedText(const IniText& ini, const std::string& section,
                      const std::vector<uint8_t>& flags, std::size_t flag, const std::string& item,
                      Problems* problems) {
    // Without the flag a missing text is no problem; a text that is present but not flagged is not
    // reported either.
    if (IsFlagFromFile(flags, flag) && !ini.findValue(section, item))
        problems->push_back(where(section) + "\"" + item + "\" missing but flagged");
}

void checkControl(const IniText& ini, const ExpectedSection& expected, Problems* problems) {
    const std::string& section = expected.name;
    // Requires a schema: addPanel lists a control only when it has one.
    const SectionSchema& schema = *expected.schema;
    int type = 0;
    const int found = checkedInt(ini, section, "Type", &type, problems);
    if (found == 0)
        problems->push_back(where(section) + "\"Type\" missing");
    else if (found == 1 && type != schema.type)
        problems->push_back(where(section) + "\"Type\" is " + std::to_string(type) + ", " +
                            std::to_string(schema.type) + " expected");
    for (const auto& [item, count] : schema.counts) {
        int value = 0;
        const int hasCount = checkedInt(ini, section, item.c_str(), &value, problems);
        // A missing count passes only where 0 is expected: if 3 is expected, both a 2 and a
        // missing item are reported. A malformed one already has its line from checkedInt.
        if ((hasCount == 1 && value != count) || (hasCount == 0 && count != 0))
            problems->push_back(where(section) + "\"" + item + "\" should be " +
                                std::to_string(count));
    }
    // Flag i belongs to text i, so the order of schema.texts must match the order of the flags in
    // the file.
    const std::vector<uint8_t> flags = checkFlags(ini, section, schema.texts.size(), problems);
    for (std::size_t i = 0; i < schema.texts.size(); ++i)
        checkFlaggedText(ini, section, flags, i, schema.texts[i].item, problems);
}

void checkSection(const IniText& ini, const ExpectedSection& expected, Problems* problems) {
    if (!Ini_SectionExists(ini, expected.name)) {
        problems->push_back(where(expected.name) + "missing");
        return;
    }
    if (expected.kind == ExpectedSection::Kind::Control) {
        checkControl(ini, expected, problems);
        return;
    }
    // A window or menu has one text and thus one flag.
    const std::vector<uint8_t> flags = checkFlags(ini, expected.name, 1, problems);
    const char* textItem = expected.kind == ExpectedSection::Kind::Window ? "Title" : "Name";
    checkFlaggedText(ini, expected.name, flags, 0, textItem, problems);
}

// Sections that belong to nothing, and repeated sections (only the first is ever read).
void checkSurplusSections(const IniText& ini, const std::vector<ExpectedSection>& expected,
                          Problems* problems) {
    // The header is not among the expected sections, so without this start it would be reported as
    // belonging to nothing.
    std::set<std::string> known{NormalizeIniName(kLangHeaderSection)};
    for (const ExpectedSection& section : expected)
        known.insert(NormalizeIniName(section.name));
    std::set<std::string> seen;
    for (const std::string& name : ini.sectionNames()) {
        const std::string key = NormalizeIniName(name);
        // The first appearance is tested for being known, a later one is only reported as a
        // repeat; a stray section present twice therefore gives two different lines.
        if (!seen.insert(key).second)
            problems->push_back(where(name) + "appears more than once; only the first is read");
        else if (!known.count(key))
            problems->push_back(where(name) + "belongs to no window, control or menu");
    }
}

} // namespace

std::vector<std::string> CheckLanguageFile(const IniText& ini, const std::vector<int>& panels,
                                           const std::vector<int>& menuBars) {
    Problems problems;
    int version = kLangVersion;
    checkHeader(ini, &version, &problems);
    const std::vector<ExpectedSection> expected = ExpectedLangSections(panels, menuBars, version);
    for (const ExpectedSection& section : expected)
        checkSection(ini, section, &problems);
    checkSurplusSections(ini, expected, &problems);
    return problems;
}
