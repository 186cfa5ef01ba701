// The sections a language file holds for a set of windows and menu bars, taken from the
// windows as the UI layer has them: the common ground of the language-file tools.
#pragma once

#include "localization/control_section.h"

#include <optional>
#include <string>
#include <vector>

struct ExpectedSection {
    enum class Kind { Window, Control, Menu };
    Kind kind = Kind::Window;
    std::string name;
    int handle = 0;                      // the panel (windows, controls) or the menu bar (menus)
    int id = 0;                          // control id or menu item id
    std::string text;                    // a window's title, a menu's or item's name
    std::optional<SectionSchema> schema; // controls
};

// Every window with its child windows and controls, then every menu bar's menus and items,
// depth first. Controls without a section (category 1) are left out.
std::vector<ExpectedSection> ExpectedLangSections(const std::vector<int>& panels,
                                                  const std::vector<int>& menuBars, int version);
