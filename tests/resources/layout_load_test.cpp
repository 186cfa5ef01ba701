// The real window definition file loaded by the user-interface layer: every control of the file
// becomes a control of its window, found by its id, carrying its constant name and its visible
// label as its accessible name; the menu bar carries the file's menus and items.
#include "layout_document.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/ui_texts.h"
#include "state/control_ids.h"
#include "state/diagnose_ids.h"
#include "state/event_log_ids.h"
#include "state/safety_ids.h"
#include "state/trend_ids.h"
#include "support/ui_app.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <map>
#include <string>

namespace {

int doNothingControl(int, int, int, void*, int, int) {
    return 0;
}
int doNothingPanel(int, int, void*, int, int) {
    return 0;
}
void doNothingMenu(int, int, void*, int) {}

// Finds a function for every callback name the program has, and for no other.
CallbackLookup doNothingLookup() {
    // Names outside the known set give a null pointer, so a callback name in the layout file that
    // the program lacks stays unresolved and is not hidden behind a stub.
    return {[](const std::string& name) -> CtrlCallbackPtr {
                return ControlCallbackNames().count(name) ? doNothingControl : nullptr;
            },
            [](const std::string& name) -> PanelCallbackPtr {
                return PanelCallbackNames().count(name) ? doNothingPanel : nullptr;
            },
            [](const std::string& name) -> MenuCallbackPtr {
                return MenuCallbackNames().count(name) ? doNothingMenu : nullptr;
            }};
}

std::string str(const QJsonValue& v) {
    return v.toString().toStdString();
}

class LayoutLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // A layout that does not parse ends the set-up here, and googletest then skips the test
        // body. The lookup is installed last but still before any test loads a panel.
        ASSERT_EQ(Layout().error, "");
        EnsureUserInterface();
        SetCallbackLookup(doNothingLookup());
    }
    void TearDown() override { DiscardAllPanels(); }

    const std::string path = LayoutPath().toStdString();
};

TEST_F(LayoutLoad, EveryControlIsFoundWithItsNameAndLabel) {
    const int panel = LoadPanel(0, path.c_str(), PANEL);
    ASSERT_GT(panel, 0);
    const int progress = LoadPanel(0, path.c_str(), PROGRESS);
    ASSERT_GT(progress, 0);
    // Keyed by window name so that the handles can be matched with the windows of the file further
    // down.
    std::map<std::string, int> handles{{"PANEL", panel}, {"PROGRESS", progress}};
    for (auto [resource, name] :
         {std::pair{DIAG, "DIAG"}, std::pair{FINDER, "FINDER"}, std::pair{EVENTS, "EVENTS"}}) {
        handles[name] = LoadPanel(0, path.c_str(), resource);
        ASSERT_GT(handles[name], 0) << name;
    }
    for (auto [resource, name] : {std::pair{BACKUPS, "BACKUPS"}, std::pair{COMPARE, "COMPARE"}}) {
        handles[name] = LoadPanel(0, path.c_str(), resource);
        ASSERT_GT(handles[name], 0) << name;
    }
    handles["TREND"] = LoadPanel(0, path.c_str(), TREND);
    ASSERT_GT(handles["TREND"], 0);
    // The tab pages come with the main panel and are fetched by index. Index 0 is the file's
    // window TAB1 and index 5 is TAB6.
    for (int i = 0; i < 6; ++i) {
        int page = 0;
        ASSERT_EQ(GetPanelHandleFromTabPage(panel, PANEL_TAB, i, &page), 0);
        handles["TAB" + std::to_string(i + 1)] = page;
    }
    // Fourteen handles are collected: two panels, three and two from the loops, TREND and six tab
    // pages. A window added to the file but not loaded above makes the sizes differ.
    ASSERT_EQ(handles.size(), Layout().windows.size());

    for (const auto& [window, handle] : handles) {
        std::string name;
        EXPECT_EQ(GetPanelAttribute(handle, ATTR_CONSTANT_NAME, &name), 0);
        EXPECT_EQ(name, window);
        for (const QJsonObject& c : Layout().controls(window)) {
            const int id = c.value("id").toInt();
            // Failures inside this iteration name the control as window, underscore, constant
            // name.
            SCOPED_TRACE(window + "_" + str(c.value("constantName")));
            std::string constantName;
            ASSERT_EQ(GetCtrlAttribute(handle, id, ATTR_CONSTANT_NAME, &constantName), 0);
            EXPECT_EQ(constantName, str(c.value("constantName")));
            // The constant name is already checked at this point, so timers skip the widget part
            // alone.
            if (str(c.value("kind")) == "timer") continue; // no widget to name
            const QWidget* widget = GetCtrlWidget(handle, id);
            ASSERT_NE(widget, nullptr);
            // A text message shows its text, every other control its label.
            const char* shown = str(c.value("kind")) == "message" ? "text" : "label";
            EXPECT_EQ(widget->accessibleName().toStdString(), str(c.value(shown)));
        }
    }
}

TEST_F(LayoutLoad, MenuBarCarriesTheFilesMenusAndItems) {
    const int panel = LoadPanel(0, path.c_str(), PANEL);
    ASSERT_GT(panel, 0);
    const int menuBar = LoadMenuBar(panel, path.c_str(), MENUBAR);
    ASSERT_GT(menuBar, 0);
    // Keyed by id, so the comparison ignores the order of the entries. Two levels are walked here,
    // the menus and their direct children.
    std::map<int, std::pair<std::string, std::string>> loaded; // id: constant name, name
    for (const MenuNode& menu : GetMenuBarTree(menuBar)) {
        loaded[menu.id] = {menu.constantName, menu.name};
        for (const MenuNode& item : menu.children)
            loaded[item.id] = {item.constantName, item.name};
    }
    std::map<int, std::pair<std::string, std::string>> inFile;
    for (const QJsonObject& entry : MenuEntries(Layout().menuBar(MENUBAR))) {
        // Separators are dropped from the file's side, so one that turned up in the loaded tree
        // would show as a difference.
        if (entry.value("separator").toBool()) continue;
        inFile[entry.value("id").toInt()] = {str(entry.value("constantName")),
                                             str(entry.value("name"))};
    }
    EXPECT_EQ(loaded, inFile);
}

} // namespace
