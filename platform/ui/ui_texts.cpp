// What the localizer reads and writes: controls by category and text slot, child windows and
// the menu bar tree.
#include "platform/ui/ui_texts.h"

#include "platform/ui/control.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/ui_registry.h"

using namespace ui;

std::vector<int> GetPanelControls(int panel) {
    std::vector<int> ids;
    if (const PanelRecord* record = findPanel(panel)) {
        // Controls inside a group are listed too, right after their group, because the record
        // keeps them in one flat list in file order.
        for (const Control* ctrl : record->controls)
            ids.push_back(ctrl->id());
    }
    return ids;
}

int GetCtrlCategory(int panel, int ctrl) {
    Control* control = nullptr;
    const int error = findControl(panel, ctrl, &control);
    // The category and the error share the return value, so a caller must test for a negative
    // result before using it as a category.
    return error != UIE_NO_ERROR ? error : control->category();
}

int GetCtrlTextCount(int panel, int ctrl, TextSlot slot) {
    Control* control = nullptr;
    // A failed lookup counts as zero texts, so a loop over the count simply does nothing for a bad
    // handle or id.
    return findControl(panel, ctrl, &control) == UIE_NO_ERROR ? control->textCount(slot) : 0;
}

bool GetCtrlText(int panel, int ctrl, TextSlot slot, int index, std::string* text) {
    Control* control = nullptr;
    QString value;
    // The order matters: control is set only once findControl has succeeded, and *text is written
    // only after every test has passed, so a failure leaves the caller's string as it was.
    if (!text || findControl(panel, ctrl, &control) != UIE_NO_ERROR ||
        !control->text(slot, index, &value)) {
        return false;
    }
    *text = value.toStdString();
    return true;
}

bool SetCtrlText(int panel, int ctrl, TextSlot slot, int index, const std::string& text) {
    Control* control = nullptr;
    return findControl(panel, ctrl, &control) == UIE_NO_ERROR &&
           control->setText(slot, index, QString::fromStdString(text));
}

std::vector<int> GetChildPanels(int panel) {
    const PanelRecord* record = findPanel(panel);
    // The caller gets a copy of the list, so it can load or discard panels while walking through
    // it.
    return record ? record->children : std::vector<int>{};
}

int GetPanelMenuBar(int panel) {
    const PanelRecord* record = findPanel(panel);
    // The result is 0 both for an unknown panel and for a panel without a menu bar.
    return record ? record->menuBar : 0;
}

std::vector<MenuNode> GetMenuBarTree(int menuBar) {
    const MenuBarRecord* record = findMenuBar(menuBar);
    return record ? record->model->tree() : std::vector<MenuNode>{};
}
