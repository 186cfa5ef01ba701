/*
 * Collects the tooltips of a panel's controls as pairs of control id and text, and sets them in a
 * separate step, so a caller can finish its reading before it changes the window.
 */
#include "localization/tooltip_texts.h"

#include "localization/window_stock.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_texts.h"

std::vector<std::pair<int, std::string>> ReadTooltips(int panel, const std::string& panelName,
                                                      const IniText& ini) {
    std::vector<std::pair<int, std::string>> tooltips;
    for (int ctrl : GetPanelControls(panel)) {
        std::string name;
        // Without its constant name a control has no section to look up, so it is skipped.
        if (GetCtrlAttribute(panel, ctrl, ATTR_CONSTANT_NAME, &name) < 0) continue;
        std::string text;
        if (Ini_GetPointerToString(ini, ChildSectionName(panelName, name), kTooltipItem, &text) ==
            1) {
            tooltips.emplace_back(ctrl, std::move(text));
        }
    }
    return tooltips;
}

void ApplyTooltips(int panel, const std::vector<std::pair<int, std::string>>& tooltips) {
    for (const auto& [ctrl, text] : tooltips)
        SetCtrlAttribute(panel, ctrl, ATTR_TOOLTIP_TEXT, text.c_str());
}
