/*
 * Renames a menu bar's entries in two passes: a recursive walk over the bar's tree collects new
 * names from the language file, then a loop applies them. The file's sections mirror the tree,
 * each found from its parent's section and the node's constant name. Nothing is set until the
 * whole walk has succeeded, so one bad section leaves the bar unchanged.
 */
#include "localization/menu_localizer.h"

#include "localization/flag_string.h"
#include "localization/localize_errors.h"
#include "localization/window_stock.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_texts.h"

#include <string>
#include <vector>

namespace {

struct NameChange {
    int id = 0;
    std::string name;
};

// Reads the section of every node below `parentSection`, depth first. Returns 0 or
// LOCE_INVALID_FILE at the first section that is missing, has no one-byte "Flags" or lacks the
// "Name" its flag asks for.
int readMenuNodes(const IniText& ini, const std::string& parentSection,
                  const std::vector<MenuNode>& nodes, std::vector<NameChange>* changes) {
    for (const MenuNode& node : nodes) {
        const std::string section = ChildSectionName(parentSection, node.constantName);
        std::vector<uint8_t> flags;
        if (Ini_GetData(ini, section, "Flags", &flags) != 1 || flags.size() != 1)
            return LOCE_INVALID_FILE;
        // Any other flag value keeps the present name and needs no "Name" entry; the node's
        // children are still read.
        if (flags[0] == kFlagFromFile) {
            NameChange change{node.id, {}};
            if (Ini_GetPointerToString(ini, section, "Name", &change.name) != 1)
                return LOCE_INVALID_FILE;
            changes->push_back(std::move(change));
        }
        // Changes collected before a failure deeper down stay in the list; the caller returns
        // without applying them.
        const int result = readMenuNodes(ini, section, node.children, changes);
        if (result != LOCE_NO_ERROR) return result;
    }
    return LOCE_NO_ERROR;
}

} // namespace

int LocalizeMenuBarWith(int menuBar, const IniText& ini, const LangHeader& header) {
    std::string barName;
    const int found = GetMenuBarConstantName(menuBar, &barName);
    if (found < 0) return found;
    std::vector<NameChange> changes;
    const int result = readMenuNodes(ini, barName, GetMenuBarTree(menuBar), &changes);
    if (result != LOCE_NO_ERROR) return result;
    for (const NameChange& change : changes)
        SetMenuBarAttribute(menuBar, change.id, ATTR_ITEM_NAME, change.name.c_str());
    // Without a character set in the header the bar keeps its present one, even when names have
    // changed.
    if (header.hasCharSet)
        SetMenuBarAttribute(menuBar, kMenuBarItself, ATTR_CHARSET, header.charSet);
    return LOCE_NO_ERROR;
}

int LocalizeMenuBar(int menuBar, const char* path) {
    return LocalizeFromFile(path, [menuBar](const IniText& ini, const LangHeader& header) {
        return LocalizeMenuBarWith(menuBar, ini, header);
    });
}
