// Localizing a menu bar from a language file: the names of its menus and items, all or none.
#pragma once

#include "localization/ini_text.h"
#include "localization/lang_file.h"

// Reads the file at path and renames the menus and items of menuBar. Returns 0 or a LOCE_
// code; on any error no name changes.
int LocalizeMenuBar(int menuBar, const char* path);

// The same with a file already read and checked (used for a window's menu bar).
int LocalizeMenuBarWith(int menuBar, const IniText& ini, const LangHeader& header);
