#include "localization/language_selection.h"

#include "localization/menu_localizer.h"
#include "localization/panel_localizer.h"
#include "platform/ui/resource_path.h"
#include "platform/ui/toolkit_language.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/window_handles.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<void (*)()>& followers() {
    static std::vector<void (*)()> list;
    return list;
}

void markMenuItem(int item, bool chosen) {
    SetMenuBarAttribute(MenuBarHandle, item, ATTR_CHECKED, chosen ? 1 : 0);
    SetMenuBarAttribute(MenuBarHandle, item, ATTR_BOLD, chosen ? 1 : 0);
}

// A missing or broken file leaves the texts as they are; the marks and the message language
// follow the choice all the same, so the results of localizing are not examined.
void chooseLanguage(bool english) {
    const std::string path = ResolveResourcePath(english ? kEnglishLangFile : kGermanLangFile);
    LocalizePanel(PanelHandle, path.c_str());
    LocalizeMenuBar(MenuBarHandle, path.c_str());
    markMenuItem(english ? MENU_GERMAN : MENU_ENGLISH, false);
    markMenuItem(english ? MENU_ENGLISH : MENU_GERMAN, true);
    LangEnglish = english ? 1 : 0;
    SetToolkitLanguage(LangEnglish);
    for (void (*follower)() : std::vector(followers())) // a follower may add another
        follower();
}

} // namespace

void SetLanguageEN(int, int, void*, int) {
    chooseLanguage(true);
}

void SetLanguageDE(int, int, void*, int) {
    chooseLanguage(false);
}

void ApplyStartupLanguage() {
    chooseLanguage(false);
}

void LocalizeInCurrentLanguage(int panel) {
    const std::string path =
        ResolveResourcePath(LangEnglish == 1 ? kEnglishLangFile : kGermanLangFile);
    LocalizePanel(panel, path.c_str());
}

void AddLanguageFollower(void (*follower)()) {
    if (follower && std::ranges::find(followers(), follower) == followers().end())
        followers().push_back(follower);
}
