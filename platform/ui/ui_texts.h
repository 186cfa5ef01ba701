// What the localizer needs of the windows: constant names, control categories, every text of
// a control by slot and index, the child windows and the menu bar tree.
#pragma once

#include <string>
#include <vector>

// Control categories as the language files number them.
enum CtrlCategory : int {
    CTRL_CAT_NO_TEXT = 1, // decorations, pictures, LEDs without label
    CTRL_CAT_LABEL = 2,   // numerics, command buttons, timers, LEDs, group boxes, progress bars
    CTRL_CAT_TEXT = 3,    // text entry fields and text boxes
    CTRL_CAT_MESSAGE = 4, // text messages
    CTRL_CAT_ON_OFF = 5,  // switches
    CTRL_CAT_GRAPH = 6,
    CTRL_CAT_STRIP = 7,
    CTRL_CAT_RING = 8, // rings and list boxes
    CTRL_CAT_TABLE = 9,
    CTRL_CAT_TREE = 10,
    CTRL_CAT_TAB = 11,
};

enum class TextSlot {
    Label,   // control label
    Default, // text field contents / text message text
    OnText,
    OffText,
    ItemLabel, // ring and list items, by index
    ItemValue, // text values of ring items, by index (none in our layout: count 0)
    TabLabel,  // tab page labels, by index
    BottomXName,
    TopXName,
    LeftYName,
    RightYName,
    BottomXItem, // axis label items, by index (count 0 where an axis has none)
    TopXItem,
    LeftYItem,
    RightYItem,
    Annotation, // annotation captions, by index
};

// Controls of a panel in the order of the window definition file (ids).
std::vector<int> GetPanelControls(int panel);
// CtrlCategory of a control, or < 0 for a bad handle or id.
int GetCtrlCategory(int panel, int ctrl);
// How many texts a control has in a slot: 1 or 0 for single texts, the item count otherwise.
int GetCtrlTextCount(int panel, int ctrl, TextSlot slot);
// A text of a control (UTF-8); false when the control has no such text.
bool GetCtrlText(int panel, int ctrl, TextSlot slot, int index, std::string* text);
bool SetCtrlText(int panel, int ctrl, TextSlot slot, int index, const std::string& text);

// Child windows of a panel in order (the pages of its tab controls).
std::vector<int> GetChildPanels(int panel);
// The menu bar attached to a panel, or 0.
int GetPanelMenuBar(int panel);

struct MenuNode {
    int id = 0; // for ATTR_ITEM_NAME with SetMenuBarAttribute
    std::string constantName;
    std::string name;
    std::vector<MenuNode> children; // items of a menu, or of the submenu an item opens
};
// The menus of a menu bar, each with its items, in order; separators are left out.
std::vector<MenuNode> GetMenuBarTree(int menuBar);
