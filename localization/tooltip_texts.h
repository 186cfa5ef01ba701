// Tooltips in the language files: a control's section may carry the item "Tooltip", which the
// window-text rules of the format do not know and its other readers pass over. The tooltip then
// follows the language in force like the control's other texts.
#pragma once

#include "localization/ini_text.h"

#include <string>
#include <utility>
#include <vector>

inline constexpr const char* kTooltipItem = "Tooltip";

// The tooltips the file gives for the controls of a panel (not its child windows), as
// (control id, text) in control order.
std::vector<std::pair<int, std::string>> ReadTooltips(int panel, const std::string& panelName,
                                                      const IniText& ini);
// Sets them on the panel's controls.
void ApplyTooltips(int panel, const std::vector<std::pair<int, std::string>>& tooltips);
