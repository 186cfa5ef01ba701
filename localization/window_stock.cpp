/*
 * Queries the UI layer for names, categories and text counts, and joins parent and child names
 * into section names.
 */
#include "localization/window_stock.h"

#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_texts.h"

#include <algorithm>

CtrlStock TakeCtrlStock(int panel, int ctrl) {
    CtrlStock stock;
    stock.id = ctrl;
    GetCtrlAttribute(panel, ctrl, ATTR_CONSTANT_NAME, &stock.constantName);
    stock.category = GetCtrlCategory(panel, ctrl);
    // A negative count is stored as 0, so counts never go below zero.
    for (int slot = 0; slot < kTextSlotCount; ++slot)
        stock.counts[slot] =
            std::max(0, GetCtrlTextCount(panel, ctrl, static_cast<TextSlot>(slot)));
    return stock;
}

int GetPanelConstantName(int panel, std::string* name) {
    // Negative errors pass through and positive results become 0: -5 stays -5, 3 gives 0.
    return std::min(0, GetPanelAttribute(panel, ATTR_CONSTANT_NAME, name));
}

int GetMenuBarConstantName(int menuBar, std::string* name) {
    return std::min(0, GetMenuBarAttribute(menuBar, kMenuBarItself, ATTR_CONSTANT_NAME, name));
}

std::string ChildSectionName(const std::string& parentSection, const std::string& constantName) {
    return parentSection + "_" + constantName;
}
