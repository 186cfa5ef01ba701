// Window definitions as read from the layout file: plain data, checked by the layout reader and
// used by the panel and menu-bar builders.
#pragma once

#include "platform/ui/ui_runtime.h"

#include <QJsonObject>
#include <QString>
#include <vector>

namespace ui {

enum class CtrlKind {
    Numeric,
    Ring,
    Switch,
    Led,
    Button,
    Message,
    String,
    Timer,
    Graph,
    Tab,
    Group,
    Progress,
    Decoration,
};

struct PanelDef;

struct ControlDef {
    int id = 0;
    CtrlKind kind = CtrlKind::Decoration;
    QString constantName;
    QString label;
    QString callbackName;
    QString tooltip;
    int row = -1; // -1: below the cells placed so far
    int col = 0;
    int rowSpan = 1;
    int colSpan = 1;
    bool dimmed = false;
    bool visible = true;
    QJsonObject settings;             // the kind's own keys, type-checked by the reader
    std::vector<ControlDef> children; // group: controls in the group's grid
    std::vector<PanelDef> pages;      // tab: one panel per page
    CtrlCallbackPtr callback = nullptr;
};

struct PanelDef {
    int resource = 0; // 0 for tab pages
    QString constantName;
    QString title;
    QString callbackName;
    std::vector<ControlDef> controls;
    std::vector<int> columnStretch;
    std::vector<int> rowStretch;
    int minWidth = 0;
    int minHeight = 0;
    int width = 0; // the size it opens at (0: its layout's own)
    int height = 0;
    PanelCallbackPtr callback = nullptr;
};

// A menu of the bar or an item of a menu; an item with items of its own opens a submenu.
struct MenuItemDef {
    int id = 0;
    bool separator = false;
    QString constantName;
    QString name;
    QString callbackName;
    bool checked = false;
    bool bold = false;
    QString shortcut; // a key that triggers the item from every window of the program ("F1")
    std::vector<MenuItemDef> items;
    MenuCallbackPtr callback = nullptr;
};

struct MenuBarDef {
    int resource = 0;
    QString constantName;
    std::vector<MenuItemDef> menus;
};

struct LayoutDocument {
    std::vector<PanelDef> panels;
    std::vector<MenuBarDef> menuBars;
};

} // namespace ui
