/*
 * Finds a row's label by asking the control that shows the register, and falls back to the
 * register map's texts when that gives nothing.
 */
#include "safety/row_labels.h"

#include "localization/message_texts.h"
#include "platform/ui/ui_runtime.h"
#include "state/window_handles.h"

namespace {

// Returns an empty string when the panel has no valid handle or the attribute cannot be read;
// RowLabel then uses its fallback if no other field gives a label.
std::string fieldLabel(int page, int ctrl) {
    const int panel = page == 0 ? PanelHandle : TabPage(page);
    std::string label;
    if (panel <= 0 || GetCtrlAttribute(panel, ctrl, ATTR_LABEL_TEXT, &label) != 0) return {};
    return label;
}

// What the register map says of a register no field shows, or its number in words.
std::string unlabelled(const RegisterRow& row) {
    for (const texts::RegisterRole& role : texts::kRegisterRoles)
        if (role.reg == row.reg) return Tr(role.name);
    std::string number = std::to_string(row.reg);
    if (row.count == 2) number += "/" + std::to_string(row.reg + 1);
    const std::string text = Tr(texts::kRegisterNumbered);
    // Only the first %1 is replaced; a text without it is returned as it stands, without the
    // number.
    const size_t at = text.find("%1");
    return at == std::string::npos ? text : text.substr(0, at) + number + text.substr(at + 2);
}

} // namespace

std::string RowLabel(const RegisterRow& row) {
    std::string label;
    if (row.view == RowView::Bits) {
        for (const RowBits& b : row.bits) {
            // Nothing is added while label is empty, so leading fields without a label leave no
            // stray separator.
            if (!label.empty()) label += " | ";
            label += fieldLabel(row.field.page, b.ctrl);
        }
    } else if (row.field.page >= 0) {
        label = fieldLabel(row.field.page, row.field.ctrl);
    }
    return label.empty() || label == " | " ? unlabelled(row) : label;
}
