// What the localizer needs of the windows: constant names, control categories, every text of
// a control by slot and index, the child windows and the menu bar tree.
#pragma once

#include "platform/ui/text_slots.h"

#include <string>
#include <vector>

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

// The menus of a menu bar, each with its items, in order; separators are left out.
std::vector<MenuNode> GetMenuBarTree(int menuBar);
