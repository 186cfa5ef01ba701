/*
 * Lists the sections a language file should have by walking the live windows and menu bars. Each
 * panel gives its own section, then those of its controls, then its child panels; each menu node
 * is followed by its children. Both walks are recursive and append to one list, so parents come
 * before what they contain.
 */
#include "tools/lwl-check/lang_layout.h"

#include "localization/window_stock.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_texts.h"

namespace {

using Sections = std::vector<ExpectedSection>;

void addPanel(int panel, int version, Sections* sections) {
    ExpectedSection window;
    window.kind = ExpectedSection::Kind::Window;
    window.handle = panel;
    GetPanelConstantName(panel, &window.name);
    GetPanelAttribute(panel, ATTR_TITLE, &window.text);
    // Copied before the move below takes the name out of window; the control names are built from
    // it.
    const std::string panelName = window.name;
    sections->push_back(std::move(window));

    for (int ctrl : GetPanelControls(panel)) {
        const CtrlStock stock = TakeCtrlStock(panel, ctrl);
        std::optional<SectionSchema> schema = ControlSectionSchema(stock, version);
        // A control without a schema for this version gets no section.
        if (!schema) continue;
        ExpectedSection control;
        control.kind = ExpectedSection::Kind::Control;
        control.name = ChildSectionName(panelName, stock.constantName);
        // A control is identified by its panel and its id together, so both are kept.
        control.handle = panel;
        control.id = ctrl;
        control.schema = std::move(schema);
        sections->push_back(std::move(control));
    }
    for (int child : GetChildPanels(panel))
        addPanel(child, version, sections);
}

void addMenuNodes(int menuBar, const std::string& parent, const std::vector<MenuNode>& nodes,
                  Sections* sections) {
    for (const MenuNode& node : nodes) {
        ExpectedSection menu;
        menu.kind = ExpectedSection::Kind::Menu;
        menu.name = ChildSectionName(parent, node.constantName);
        menu.handle = menuBar;
        menu.id = node.id;
        menu.text = node.name;
        // Kept for the recursion, since menu is moved from next.
        const std::string name = menu.name;
        sections->push_back(std::move(menu));
        addMenuNodes(menuBar, name, node.children, sections);
    }
}

} // namespace

std::vector<ExpectedSection> ExpectedLangSections(const std::vector<int>& panels,
                                                  const std::vector<int>& menuBars, int version) {
    Sections sections;
    for (int panel : panels)
        addPanel(panel, version, &sections);
    for (int menuBar : menuBars) {
        // The bar gets no section of its own; its name only serves as the parent name for its top
        // menus.
        std::string barName;
        GetMenuBarConstantName(menuBar, &barName);
        addMenuNodes(menuBar, barName, GetMenuBarTree(menuBar), &sections);
    }
    return sections;
}
