// LocalizeMenuBar on the fixture's real menu bar: all names or none.
#include "localization/localize_errors.h"
#include "localization/menu_localizer.h"
#include "localizer_support.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_testing.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace {

struct MenuCase {
    const char* what;
    const char* section;
    // A null pointer chooses DropSection and leaves `to` unused.
    const char* from; // line to replace in section; nullptr: drop the section
    const char* to;
    // Preset because nearly all cases end this way; only the row for the unsigned Magic names
    // another result.
    int result = LOCE_INVALID_FILE;

    friend void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.what; }
};

// The parameter is there for the TEST_P below. The TEST_F tests share the fixture but have no
// parameter and must not call GetParam.
class MenuLocalizerTest : public testing::TestWithParam<MenuCase> {
protected:
    void SetUp() override {
        EnsureUiWithoutCallbacks();
        m_window = LoadFixtureWindow();
        // Taken before anything is localized, so m_before holds the names from the layout file.
        m_before = TakeTextSnapshot(m_window.panel, m_window.menuBar);
    }
    void TearDown() override { DiscardAllPanels(); }

    int localize(const std::string& file) {
        return LocalizeMenuBar(m_window.menuBar, m_dir.write("menu.lwl", file).c_str());
    }
    std::string name(int id) const {
        std::string text;
        GetMenuBarAttribute(m_window.menuBar, id, ATTR_ITEM_NAME, &text);
        return text;
    }

    TempDir m_dir;
    FixtureWindow m_window;
    TextSnapshot m_before;
};

TEST_F(MenuLocalizerTest, RenamesMenusItemsAndSubmenuItemsButNoWindow) {
    ASSERT_EQ(localize(FullFixtureLangFile()), LOCE_NO_ERROR);
    EXPECT_EQ(name(2), "Sprache");
    // Flagged u in the file, so the item keeps its own name.
    EXPECT_EQ(name(3), "English");
    EXPECT_EQ(name(4), "Deutsch");
    EXPECT_EQ(name(7), "Mehr");
    EXPECT_EQ(name(8), "Ganz unten");
    // Every key that differs must begin with menu/. The file also has texts for the window, and
    // this shows that LocalizeMenuBar leaves them alone.
    for (const std::string& key :
         ChangedTexts(m_before, TakeTextSnapshot(m_window.panel, m_window.menuBar)))
        EXPECT_EQ(key.rfind("menu/", 0), 0u) << "window text changed: " << key;
}

// The header and the sections of the menu bar are enough; a missing window, page or control
// section is no error here.
TEST_F(MenuLocalizerTest, NeedsNoWindowSections) {
    std::string file = FullFixtureLangFile();
    for (const char* section : {"MAIN", "PAGE1", "PAGE2", "MAIN_SPEED"})
        file = DropSection(file, section);
    ASSERT_EQ(localize(file), LOCE_NO_ERROR);
    EXPECT_EQ(name(5), "Hilfe");
}

// All sections have to be checked before the first name is set. [BAR_HELP_MORE_DEEP] is the last
// in the file, so a localizer that renamed as it read would already have changed the menus before
// it.
TEST_P(MenuLocalizerTest, BadSectionLeavesEveryNameUnchanged) {
    const MenuCase& c = GetParam();
    const std::string file = c.from ? ReplaceLine(FullFixtureLangFile(), c.section, c.from, c.to)
                                    : DropSection(FullFixtureLangFile(), c.section);
    EXPECT_EQ(localize(file), c.result) << c.what;
    EXPECT_EQ(ChangedTexts(m_before, TakeTextSnapshot(m_window.panel, m_window.menuBar)),
              std::vector<std::string>{})
        << c.what;
}

// The unsigned Magic fails as a malformed number because 2899160269 does not fit into a signed 32
// bits; the other rows fail because something required is missing or has the wrong length.
INSTANTIATE_TEST_SUITE_P(
    Sections, MenuLocalizerTest,
    testing::Values(
        MenuCase{"item without a section", "BAR_HELP_WEBSITE", nullptr, nullptr},
        MenuCase{"submenu item without a section", "BAR_HELP_MORE_DEEP", nullptr, nullptr},
        MenuCase{"menu without a section", "BAR_HELP", nullptr, nullptr},
        MenuCase{"item without Flags", "BAR_LANGUAGE_ENGLISH", "Flags = @e", ""},
        MenuCase{"Flags of two bytes", "BAR_LANGUAGE_GERMAN", "Flags = @f", "Flags = Dff"},
        MenuCase{"flagged name missing", "BAR_HELP_MORE", "Name = \"Mehr\"", ""},
        MenuCase{"unsigned Magic", "LWCVI Language Resource File", "Magic = -1395807027",
                 "Magic = 2899160269", LOCE_MALFORMED_NUMBER},
        MenuCase{"no header", "LWCVI Language Resource File", nullptr, nullptr}));

} // namespace
