// Localizing a window from a language file: its title, the texts of its controls, then its
// child windows and its menu bar.
#pragma once

#include "localization/ini_text.h"
#include "localization/lang_file.h"

// Reads the file at path and localizes panel, its child windows (in order, stopping at the
// first that fails) and its menu bar. A bad header or window section changes nothing of the
// window; a bad control section leaves only that control as it was. Returns the first error
// met (a LOCE_ code, or a UI layer error for a bad handle), or 0.
int LocalizePanel(int panel, const char* path);

// The same with a file already read and checked.
int LocalizePanelWith(int panel, const IniText& ini, const LangHeader& header);
