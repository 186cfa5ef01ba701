#include "localization/control_section.h"

#include "localization/flag_string.h"
#include "localization/localize_errors.h"

#include <algorithm>
#include <cstdint>

namespace {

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

    // Takes numbered texts "<prefix><i>" for i < min(the control's count, limit), flag of
    // item i at firstFlag + i.
    void takeItems(int64_t firstFlag, const char* prefix, TextSlot slot, int64_t limit) {
        const int64_t n = std::min<int64_t>(m_ctrl.count(slot), limit);
        for (int i = 0; i < n; ++i)
            take(firstFlag + i, prefix + std::to_string(i), slot, i);
    }

    std::vector<TextChange> changes() && { return std::move(m_changes); }

private:
    const IniText& m_ini;
    const std::string& m_section;
    const CtrlStock& m_ctrl;
    std::vector<uint8_t> m_flags;
    std::vector<TextChange> m_changes;
};

using Changes = std::optional<std::vector<TextChange>>;

// Categories 2 to 5: a fixed list of texts, one flag each, in this order.
struct FixedText {
    const char* item;
    TextSlot slot;
};

Changes readFixed(SectionReader reader, std::initializer_list<FixedText> texts) {
    if (reader.flagCount() != texts.size()) return std::nullopt;
    int64_t flag = 0;
    for (const FixedText& t : texts)
        reader.take(flag++, t.item, t.slot);
    return std::move(reader).changes();
}

Changes readRing(SectionReader reader) {
    int64_t labels = 0;
    int64_t values = 0;
    if (!reader.count("NumItemLabels", &labels) || !reader.count("NumItemValues", &values))
        return std::nullopt;
    reader.take(0, "Label", TextSlot::Label);
    reader.takeItems(1, "ItemLabel_", TextSlot::ItemLabel, labels);
    reader.takeItems(1 + labels, "ItemVal_", TextSlot::ItemValue, values);
    return std::move(reader).changes();
}

Changes readTab(SectionReader reader) {
    int64_t labels = 0;
    if (!reader.count("NumTabLabels", &labels)) return std::nullopt;
    reader.takeItems(0, "TabLabel_", TextSlot::TabLabel, labels);
    return std::move(reader).changes();
}

// An axis or annotation list of a graph: the section's count item, the text prefix, the slot.
struct GraphItems {
    const char* countItem;
    const char* prefix;
    TextSlot slot;
};

// Graph names come first in the flags, then the items of each list in order; item flags sit
// where the graph's own item counts put them, and the flags are cut to the names plus the
// section's counts.
Changes readGraphLayout(SectionReader reader, std::initializer_list<FixedText> names,
                        std::initializer_list<GraphItems> lists, const CtrlStock& ctrl) {
    std::vector<int64_t> counts;
    int64_t total = 0;
    for (const GraphItems& list : lists) {
        int64_t n = 0;
        if (!reader.count(list.countItem, &n)) return std::nullopt;
        counts.push_back(n);
        total += n;
    }
    reader.cutFlags(static_cast<int64_t>(names.size()) + total);
    int64_t flag = 0;
    for (const FixedText& name : names)
        reader.take(flag++, name.item, name.slot);
    for (const GraphItems& list : lists) {
        reader.takeItems(flag, list.prefix, list.slot, ctrl.count(list.slot));
        flag += ctrl.count(list.slot);
    }
    return std::move(reader).changes();
}

Changes readGraph(SectionReader reader, const CtrlStock& ctrl, int version) {
    if (version <= 100) {
        return readGraphLayout(std::move(reader),
                               {{"Label", TextSlot::Label},
                                {"Xname", TextSlot::BottomXName},
                                {"LYname", TextSlot::LeftYName},
                                {"RYname", TextSlot::RightYName}},
                               {{"Xitems", "Xitem_", TextSlot::BottomXItem},
                                {"LYitems", "LYitem_", TextSlot::LeftYItem},
                                {"RYitems", "RYitem_", TextSlot::RightYItem}},
                               ctrl);
    }
    const std::initializer_list<FixedText> names = {{"Label", TextSlot::Label},
                                                    {"BXname", TextSlot::BottomXName},
                                                    {"TXname", TextSlot::TopXName},
                                                    {"LYname", TextSlot::LeftYName},
                                                    {"RYname", TextSlot::RightYName}};
    const GraphItems bx{"BXitems", "BXitem_", TextSlot::BottomXItem};
    const GraphItems tx{"TXitems", "TXitem_", TextSlot::TopXItem};
    const GraphItems ly{"LYitems", "LYitem_", TextSlot::LeftYItem};
    const GraphItems ry{"RYitems", "RYitem_", TextSlot::RightYItem};
    if (version == 101) return readGraphLayout(std::move(reader), names, {bx, tx, ly, ry}, ctrl);
    return readGraphLayout(std::move(reader), names,
                           {bx, tx, ly, ry, {"ANNOitems", "ANNOitem_", TextSlot::Annotation}},
                           ctrl);
}

bool typeMatches(const IniText& ini, const std::string& section, int category) {
    int type = 0;
    return Ini_GetInt(ini, section, "Type", &type) == 1 && type == category;
}

} // namespace

std::optional<std::vector<TextChange>> ReadControlSection(const IniText& ini,
                                                          const std::string& section,
                                                          const CtrlStock& ctrl, int version) {
    if (!typeMatches(ini, section, ctrl.category)) return std::nullopt;
    SectionReader reader(ini, section, ctrl);
    switch (ctrl.category) {
    case CTRL_CAT_LABEL:
        return readFixed(std::move(reader), {{"Label", TextSlot::Label}});
    case CTRL_CAT_TEXT:
        return readFixed(std::move(reader),
                         {{"Label", TextSlot::Label}, {"Default", TextSlot::Default}});
    case CTRL_CAT_MESSAGE:
        return readFixed(std::move(reader), {{"Default", TextSlot::Default}});
    case CTRL_CAT_ON_OFF:
        return readFixed(
            std::move(reader),
            {{"Label", TextSlot::Label}, {"On", TextSlot::OnText}, {"Off", TextSlot::OffText}});
    case CTRL_CAT_GRAPH:
        return readGraph(std::move(reader), ctrl, version);
    case CTRL_CAT_RING:
        return readRing(std::move(reader));
    case CTRL_CAT_TAB:
        return readTab(std::move(reader));
    default:
        // No texts (category 1); strip charts, tables and trees do not occur in our layouts
        // and the UI layer has no texts for them: they keep what they show.
        return std::nullopt;
    }
}
