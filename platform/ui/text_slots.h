// The texts of a control by kind and slot, and the menu bar as a tree: the terms in which the
// controls and menu bars tell the localizer their texts.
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

struct MenuNode {
    int id = 0; // for ATTR_ITEM_NAME with SetMenuBarAttribute
    std::string constantName;
    std::string name;
    std::vector<MenuNode> children; // items of a menu, or of the submenu an item opens
};
