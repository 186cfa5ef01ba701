// Taking stock of windows, controls and menu bars through the UI layer: constant names,
// categories and text counts, as the localizer and the language-file tools see them.
#pragma once

#include "localization/control_section.h"

#include <string>

// The item id that addresses a menu bar itself rather than one of its menus or items.
inline constexpr int kMenuBarItself = 0;

// A control's constant name, category and text counts; category < 0 for a bad control.
CtrlStock TakeCtrlStock(int panel, int ctrl);

// The constant name of a panel or a menu bar into *name. Returns 0 or the UI layer's error.
int GetPanelConstantName(int panel, std::string* name);
int GetMenuBarConstantName(int menuBar, std::string* name);

// The section name of a control ("<window>_<control>"), a menu ("<menu bar>_<menu>") or an
// item ("<menu section>_<item>").
std::string ChildSectionName(const std::string& parentSection, const std::string& constantName);
