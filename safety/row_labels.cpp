#include "safety/row_labels.h"

#include "platform/ui/ui_runtime.h"
#include "state/window_handles.h"

namespace {

std::string fieldLabel(int page, int ctrl) {
    const int panel = page == 0 ? PanelHandle : TabPage(page);
    std::string label;
    if (panel <= 0 || GetCtrlAttribute(panel, ctrl, ATTR_LABEL_TEXT, &label) != 0) return {};
    return label;
}

} // namespace

std::string RowLabel(const RegisterRow& row) {
    std::string label;
    if (row.view == RowView::Bits) {
        for (const RowBits& b : row.bits) {
            if (!label.empty()) label += " | ";
            label += fieldLabel(row.field.page, b.ctrl);
        }
    } else if (row.field.page >= 0) {
        label = fieldLabel(row.field.page, row.field.ctrl);
    }
    return label.empty() || label == " | " ? RowRegisterName(row) : label;
}
