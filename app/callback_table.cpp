#include "app/callback_table.h"

#include "app/vortana_morvex.h"
#include "link/connection.h"
#include "localization/language_selection.h"

#include <map>
#include <string>

namespace {

template <typename Fn>
std::function<Fn(const std::string&)> lookupIn(const std::map<std::string, Fn>& table) {
    return [&table](const std::string& name) -> Fn {
        auto it = table.find(name);
        return it == table.end() ? nullptr : it->second;
    };
}

const std::map<std::string, CtrlCallbackPtr> kControlCallbacks{
    {"quitCB", quitCB},
    {"HelpCB", HelpCB},
    {"connect_CB", connect_CB},
};

const std::map<std::string, PanelCallbackPtr> kPanelCallbacks{
    {"panelCB", panelCB},
};

const std::map<std::string, MenuCallbackPtr> kMenuCallbacks{
    {"SetLanguageEN", SetLanguageEN},
    {"SetLanguageDE", SetLanguageDE},
    {"Openwebsite", Openwebsite},
};

} // namespace

CallbackLookup ProgramCallbacks() {
    return {lookupIn(kControlCallbacks), lookupIn(kPanelCallbacks), lookupIn(kMenuCallbacks)};
}
