// Reading the section of one control: which of its texts the language file replaces, by the
// control's category. Pure: works on what the localizer took stock of, touches no window.
#pragma once

#include "localization/ini_text.h"
#include "platform/ui/ui_texts.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

inline constexpr int kTextSlotCount = static_cast<int>(TextSlot::Annotation) + 1;

// A control as found before localizing: its category and how many texts each slot holds.
struct CtrlStock {
    int id = 0;
    std::string constantName;
    int category = CTRL_CAT_NO_TEXT;
    std::array<int, kTextSlotCount> counts{};

    int count(TextSlot slot) const { return counts[static_cast<int>(slot)]; }
    void setCount(TextSlot slot, int n) { counts[static_cast<int>(slot)] = n; }
};

struct TextChange {
    TextSlot slot = TextSlot::Label;
    int index = 0;
    std::string text;

    bool operator==(const TextChange&) const = default;
};

// A text of a control section as written for the control: its item name and its place.
struct SectionText {
    std::string item;
    TextSlot slot = TextSlot::Label;
    int index = 0;
};

// The section a language file holds for a control when written for it: "Type", the count
// items with the control's own numbers, and one text per flag, in flag order.
struct SectionSchema {
    int type = 0;
    std::vector<std::pair<std::string, int>> counts;
    std::vector<SectionText> texts;
};

// The schema for a control; nullopt for controls that have no section (category 1, and the
// categories whose texts the UI layer does not have).
std::optional<SectionSchema> ControlSectionSchema(const CtrlStock& ctrl, int version);

// The texts the control's section `section` replaces. nullopt when the control keeps all its
// texts: section missing, "Type" missing or not the control's category, "Flags" of another
// length than categories 2 to 5 require, or a malformed number. A flagged text whose item is
// missing keeps its current text. `version` is the header's "Version" (graph layout).
std::optional<std::vector<TextChange>> ReadControlSection(const IniText& ini,
                                                          const std::string& section,
                                                          const CtrlStock& ctrl, int version);
