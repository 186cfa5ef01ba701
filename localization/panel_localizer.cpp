#include "localization/panel_localizer.h"

#include "localization/control_section.h"
#include "localization/flag_string.h"
#include "localization/localize_errors.h"
#include "localization/menu_localizer.h"
#include "localization/tooltip_texts.h"
#include "localization/window_stock.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_texts.h"

#include <optional>
#include <string>
#include <vector>

namespace {

struct CtrlPlan {
    int ctrl = 0;
    std::vector<TextChange> changes;
};

// The window section: "Flags" of exactly one byte, "Title" when that flag is v. Returns 0
// (with the title to set, if any) or LOCE_INVALID_FILE.
int readWindowSection(const IniText& ini, const std::string& section,
                      std::optional<std::string>* title) {
    std::vector<uint8_t> flags;
    // A missing item and a wrong length are both rejected, so flags[0] below exists.
    if (Ini_GetData(ini, section, "Flags", &flags) != 1 || flags.size() != 1)
        return LOCE_INVALID_FILE;
    // Any other flag value is valid too: *title stays empty and the caller leaves the present
    // title alone.
    if (flags[0] != kFlagFromFile) return LOCE_NO_ERROR;
    std::string text;
    if (Ini_GetPointerToString(ini, section, "Title", &text) != 1) return LOCE_INVALID_FILE;
    *title = std::move(text);
    return LOCE_NO_ERROR;
}

std::vector<CtrlPlan> readControls(int panel, const std::string& panelName, const IniText& ini,
                                   int version) {
    std::vector<CtrlPlan> plans;
    for (int ctrl : GetPanelControls(panel)) {
        const CtrlStock stock = TakeCtrlStock(panel, ctrl);
        const std::string section = ChildSectionName(panelName, stock.constantName);
        std::optional<std::vector<TextChange>> changes =
            ReadControlSection(ini, section, stock, version);
        // A control without a usable section, or with nothing to change, gets no plan, and the
        // loop goes on with the next one.
        if (changes && !changes->empty()) plans.push_back({ctrl, std::move(*changes)});
    }
    return plans;
}

void applyControls(int panel, const std::vector<CtrlPlan>& plans) {
    for (const CtrlPlan& plan : plans) {
        for (const TextChange& change : plan.changes)
            SetCtrlText(panel, plan.ctrl, change.slot, change.index, change.text);
    }
}

int localizeChildren(int panel, const IniText& ini, const LangHeader& header) {
    for (int child : GetChildPanels(panel)) {
        // The call starts from the child's handle, so its section is named by its own constant
        // name, without the parent's as a prefix.
        const int result = LocalizePanelWith(child, ini, header);
        if (result != LOCE_NO_ERROR) return result;
    }
    return LOCE_NO_ERROR;
}

} // namespace

int LocalizePanelWith(int panel, const IniText& ini, const LangHeader& header) {
    std::string panelName;
    int result = GetPanelAttribute(panel, ATTR_CONSTANT_NAME, &panelName);
    // Only a negative result is an error here, and it is passed on as it is, not turned into a
    // LOCE_ code.
    if (result < 0) return result;
    std::optional<std::string> title;
    result = readWindowSection(ini, panelName, &title);
    if (result != LOCE_NO_ERROR) return result;
    const std::vector<CtrlPlan> plans = readControls(panel, panelName, ini, header.version);
    const auto tooltips = ReadTooltips(panel, panelName, ini);

    // Everything read: only now does the window change.
    if (title) SetPanelAttribute(panel, ATTR_TITLE, title->c_str());
    applyControls(panel, plans);
    ApplyTooltips(panel, tooltips);
    if (header.hasCharSet) SetPanelAttribute(panel, ATTR_CHARSET, header.charSet);

    result = localizeChildren(panel, ini, header);
    if (result != LOCE_NO_ERROR) return result;
    const int menuBar = GetPanelMenuBar(panel);
    // A handle of 0 or below means there is no menu bar to localize, which counts as success.
    return menuBar > 0 ? LocalizeMenuBarWith(menuBar, ini, header) : LOCE_NO_ERROR;
}

int LocalizePanel(int panel, const char* path) {
    return LocalizeFromFile(path, [panel](const IniText& ini, const LangHeader& header) {
        return LocalizePanelWith(panel, ini, header);
    });
}
