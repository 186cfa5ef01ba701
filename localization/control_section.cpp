#include "localization/control_section.h"

#include "localization/flag_string.h"

#include <algorithm>
#include <cstdint>

namespace {

// A single text of a section: its item name and the control's text it replaces.
struct FixedText {
    const char* item;
    TextSlot slot;
};

// A numbered list of texts: the count item, the text item prefix ("ItemLabel_") and the slot.
struct ItemList {
    const char* countItem;
    const char* prefix;
    TextSlot slot;
};

// Where the flags of list items sit and how long the flag string must be.
enum class FlagRule {
    Exact,         // categories 2 to 5: exactly one flag per fixed text
    SectionCounts, // rings, tabs: lists placed by the section's counts
    GraphCounts,   // graphs: lists placed by the graph's own counts, flags cut to the section's
};

// The layout of a category's section: the fixed texts, then the lists, in flag order.
struct SectionLayout {
    std::vector<FixedText> texts;
    std::vector<ItemList> lists;
    FlagRule rule = FlagRule::Exact;
};

SectionLayout graphLayout(int version) {
    if (version <= 100) {
        return {{{"Label", TextSlot::Label},
                 {"Xname", TextSlot::BottomXName},
                 {"LYname", TextSlot::LeftYName},
                 {"RYname", TextSlot::RightYName}},
                {{"Xitems", "Xitem_", TextSlot::BottomXItem},
                 {"LYitems", "LYitem_", TextSlot::LeftYItem},
                 {"RYitems", "RYitem_", TextSlot::RightYItem}},
                FlagRule::GraphCounts};
    }
    SectionLayout layout{{{"Label", TextSlot::Label},
                          {"BXname", TextSlot::BottomXName},
                          {"TXname", TextSlot::TopXName},
                          {"LYname", TextSlot::LeftYName},
                          {"RYname", TextSlot::RightYName}},
                         {{"BXitems", "BXitem_", TextSlot::BottomXItem},
                          {"TXitems", "TXitem_", TextSlot::TopXItem},
                          {"LYitems", "LYitem_", TextSlot::LeftYItem},
                          {"RYitems", "RYitem_", TextSlot::RightYItem}},
                         FlagRule::GraphCounts};
    if (version >= 102) layout.lists.push_back({"ANNOitems", "ANNOitem_", TextSlot::Annotation});
    return layout;
}

// The section layout of a category; nullopt when no section is read. Strip charts, tables and
// trees do not occur in our layouts and the UI layer has no texts for them.
std::optional<SectionLayout> sectionLayout(int category, int version) {
    switch (category) {
    case CTRL_CAT_LABEL:
        return SectionLayout{{{"Label", TextSlot::Label}}, {}, FlagRule::Exact};
    case CTRL_CAT_TEXT:
        return SectionLayout{
            {{"Label", TextSlot::Label}, {"Default", TextSlot::Default}}, {}, FlagRule::Exact};
    case CTRL_CAT_MESSAGE:
        return SectionLayout{{{"Default", TextSlot::Default}}, {}, FlagRule::Exact};
    case CTRL_CAT_ON_OFF:
        return SectionLayout{
            {{"Label", TextSlot::Label}, {"On", TextSlot::OnText}, {"Off", TextSlot::OffText}},
            {},
            FlagRule::Exact};
    case CTRL_CAT_GRAPH:
        return graphLayout(version);
    case CTRL_CAT_RING:
        return SectionLayout{{{"Label", TextSlot::Label}},
                             {{"NumItemLabels", "ItemLabel_", TextSlot::ItemLabel},
                              {"NumItemValues", "ItemVal_", TextSlot::ItemValue}},
                             FlagRule::SectionCounts};
    case CTRL_CAT_TAB:
        return SectionLayout{
            {}, {{"NumTabLabels", "TabLabel_", TextSlot::TabLabel}}, FlagRule::SectionCounts};
    default:
        return std::nullopt;
    }
}

// One control section with the control it belongs to; collects the changes it gives.
class SectionReader {
public:
    SectionReader(const IniText& ini, const std::string& section, const CtrlStock& ctrl)
        : m_ini(ini), m_section(section), m_ctrl(ctrl) {
        Ini_GetData(ini, section, "Flags", &m_flags);
    }

    std::size_t flagCount() const { return m_flags.size(); }
    void cutFlags(int64_t length) {
        if (length >= 0 && static_cast<uint64_t>(length) < m_flags.size())
            m_flags.resize(static_cast<std::size_t>(length));
    }

    // A count item: false when malformed; missing, blank or negative counts are 0.
    bool count(const char* item, int64_t* value) const {
        int number = 0;
        const int result = Ini_GetInt(m_ini, m_section, item, &number);
        if (result < 0) return false;
        *value = result == 1 ? std::max(number, 0) : 0;
        return true;
    }

    // Takes text `item` for the control's text (slot, index) when its flag is v, the control
    // has that text and the file gives it.
    void take(int64_t flag, const std::string& item, TextSlot slot, int index = 0) {
        if (flag < 0 || !IsFlagFromFile(m_flags, static_cast<std::size_t>(flag))) return;
        if (index >= m_ctrl.count(slot)) return;
        std::string text;
        if (Ini_GetPointerToString(m_ini, m_section, item, &text) == 1)
            m_changes.push_back({slot, index, std::move(text)});
    }

    // Takes list items i < min(the control's count, limit), the flag of item i at firstFlag + i.
    void takeItems(int64_t firstFlag, const ItemList& list, int64_t limit) {
        const int64_t n = std::min<int64_t>(m_ctrl.count(list.slot), limit);
        for (int i = 0; i < n; ++i)
            take(firstFlag + i, list.prefix + std::to_string(i), list.slot, i);
    }

    std::vector<TextChange> changes() && { return std::move(m_changes); }

private:
    const IniText& m_ini;
    const std::string& m_section;
    const CtrlStock& m_ctrl;
    std::vector<uint8_t> m_flags;
    std::vector<TextChange> m_changes;
};

bool typeMatches(const IniText& ini, const std::string& section, int category) {
    int type = 0;
    return Ini_GetInt(ini, section, "Type", &type) == 1 && type == category;
}

} // namespace

std::optional<std::vector<TextChange>> ReadControlSection(const IniText& ini,
                                                          const std::string& section,
                                                          const CtrlStock& ctrl, int version) {
    const std::optional<SectionLayout> layout = sectionLayout(ctrl.category, version);
    if (!layout || !typeMatches(ini, section, ctrl.category)) return std::nullopt;
    SectionReader reader(ini, section, ctrl);
    if (layout->rule == FlagRule::Exact && reader.flagCount() != layout->texts.size())
        return std::nullopt;

    std::vector<int64_t> counts;
    int64_t countSum = 0;
    for (const ItemList& list : layout->lists) {
        int64_t n = 0;
        if (!reader.count(list.countItem, &n)) return std::nullopt;
        counts.push_back(n);
        countSum += n;
    }
    const auto fixedCount = static_cast<int64_t>(layout->texts.size());
    if (layout->rule == FlagRule::GraphCounts) reader.cutFlags(fixedCount + countSum);

    int64_t flag = 0;
    for (const FixedText& text : layout->texts)
        reader.take(flag++, text.item, text.slot);
    for (std::size_t i = 0; i < layout->lists.size(); ++i) {
        const ItemList& list = layout->lists[i];
        const bool byGraph = layout->rule == FlagRule::GraphCounts;
        reader.takeItems(flag, list, byGraph ? ctrl.count(list.slot) : counts[i]);
        flag += byGraph ? ctrl.count(list.slot) : counts[i];
    }
    return std::move(reader).changes();
}

std::optional<SectionSchema> ControlSectionSchema(const CtrlStock& ctrl, int version) {
    const std::optional<SectionLayout> layout = sectionLayout(ctrl.category, version);
    if (!layout) return std::nullopt;
    SectionSchema schema;
    schema.type = ctrl.category;
    for (const FixedText& text : layout->texts)
        schema.texts.push_back({text.item, text.slot, 0});
    for (const ItemList& list : layout->lists) {
        const int n = ctrl.count(list.slot);
        schema.counts.emplace_back(list.countItem, n);
        for (int i = 0; i < n; ++i)
            schema.texts.push_back({list.prefix + std::to_string(i), list.slot, i});
    }
    return schema;
}
