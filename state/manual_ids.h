// Menu item of the user manual in the help menu (menus and items share one id space).
#pragma once

inline constexpr int MENU_MANUAL = 7; // the user manual, also F1
