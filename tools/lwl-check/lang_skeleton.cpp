/*
 * Builds a language file as one string: a fixed header section, then a block for each section in
 * the order ExpectedLangSections gives. Window titles and menu names come with the section, while
 * a control's texts are asked from the UI layer by handle and id, so the panels must be loaded
 * when this runs.
 */
#include "tools/lwl-check/lang_skeleton.h"

#include "localization/flag_string.h"
#include "localization/lang_file.h"
#include "platform/ui/ui_texts.h"
#include "tools/lwl-check/ini_writer.h"
#include "tools/lwl-check/lang_layout.h"

namespace {

std::string header() {
    return "[" + std::string(kLangHeaderSection) + "]\nVersion = " + std::to_string(kLangVersion) +
           "\nMagic = " + std::to_string(kLangMagic) + "\n";
}

std::string flagsItem(const std::vector<uint8_t>& flags) {
    return "Flags = " + EncodeFlagString(flags) + "\n";
}

std::string textItem(const std::string& name, const std::string& text) {
    return FormatIniItem(name, QuoteIniText(text));
}

// The Flags line stands before the texts, but its flags are known only once every slot has been
// asked, so both are gathered apart and joined at the end. The section must have a schema, as it
// is dereferenced unchecked.
std::string controlBody(const ExpectedSection& section) {
    const SectionSchema& schema = *section.schema;
    std::string body = "Type = " + std::to_string(schema.type) + "\n";
    for (const auto& [item, count] : schema.counts)
        body += item + " = " + std::to_string(count) + "\n";
    std::vector<uint8_t> flags;
    std::string texts;
    for (const SectionText& t : schema.texts) {
        std::string text;
        const bool has = GetCtrlText(section.handle, section.id, t.slot, t.index, &text);
        // A missing text still gets its flag, so flags stay in step with schema.texts: three texts
        // with the second missing give three flags and two items.
        flags.push_back(has ? kFlagFromFile : kFlagNotFromFile);
        if (has) texts += textItem(t.item, text);
    }
    return body + flagsItem(flags) + texts;
}

std::string sectionText(const ExpectedSection& section) {
    std::string text = "\n[" + section.name + "]\n";
    switch (section.kind) {
    case ExpectedSection::Kind::Window:
        return text + flagsItem({kFlagFromFile}) + textItem("Title", section.text);
    case ExpectedSection::Kind::Menu:
        return text + flagsItem({kFlagFromFile}) + textItem("Name", section.text);
    case ExpectedSection::Kind::Control:
        return text + controlBody(section);
    }
    return text;
}

} // namespace

std::string WriteLangSkeleton(const std::vector<int>& panels, const std::vector<int>& menuBars) {
    std::string file = header();
    for (const ExpectedSection& section : ExpectedLangSections(panels, menuBars, kLangVersion))
        file += sectionText(section);
    return file;
}
