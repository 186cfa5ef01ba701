// Language selection on the fixture window: menu marks, LangEnglish and the window texts, with
// language files in a folder of the test's own.
#include "app/program_state.h"
#include "localization/language_selection.h"
#include "localizer_support.h"
#include "platform/ui/resource_path.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/ui_texts.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/window_handles.h"
#include "support/main_window_fixture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr int SPEED = 2; // fixture control

// Only three lines are turned into English and the rest stays German, so the tests can tell the
// two languages apart by the window title, the speed label and the help menu, and by no other
// text.
std::string englishFile() {
    std::string file = FullFixtureLangFile();
    file = ReplaceLine(file, "MAIN", "Title = \"Hauptfenster\"", "Title = \"Main window\"");
    file =
        ReplaceLine(file, "MAIN_SPEED", "Label = \"Drehzahl (U/min)\"", "Label = \"Speed (rpm)\"");
    file = ReplaceLine(file, "BAR_HELP", "Name = \"Hilfe\"", "Name = \"Help\"");
    return file;
}

// The language functions find their window, menu bar and files through process-wide state, so
// SetUp points all of it at this test's own window and folder, and TearDown puts it back for the
// tests that follow.
class LanguageSelectionTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureUiWithoutCallbacks();
        ResetLinkFlags();
        const FixtureWindow window = LoadFixtureWindow();
        PanelHandle = window.panel;
        MenuBarHandle = window.menuBar;
        // Must name the temporary folder before a language is chosen, because the two file names
        // are bare and are looked up in the resource folder.
        SetResourceFolder(m_dir.path().string());
        m_dir.write(kGermanLangFile, FullFixtureLangFile());
        m_dir.write(kEnglishLangFile, englishFile());
    }
    void TearDown() override {
        // The empty name brings back the default, the folder of the executable.
        SetResourceFolder("");
        DiscardAllPanels();
        ResetProgramState();
    }

    static int mark(int item, int attribute) {
        // Starts at -1 so that a read which leaves the value alone matches neither 0 nor 1.
        int value = -1;
        GetMenuBarAttribute(MenuBarHandle, item, attribute, &value);
        return value;
    }
    // Checks both items, since setting the marks of the new language without clearing those of the
    // old one would leave two languages marked.
    static void expectMarked(int chosen, int other) {
        EXPECT_EQ(mark(chosen, ATTR_CHECKED), 1);
        EXPECT_EQ(mark(chosen, ATTR_BOLD), 1);
        EXPECT_EQ(mark(other, ATTR_CHECKED), 0);
        EXPECT_EQ(mark(other, ATTR_BOLD), 0);
    }
    static std::string title() {
        std::string text;
        GetPanelAttribute(PanelHandle, ATTR_TITLE, &text);
        return text;
    }
    static std::string speedLabel() {
        std::string text;
        GetCtrlText(PanelHandle, SPEED, TextSlot::Label, 0, &text);
        return text;
    }
    static std::string helpMenu() {
        std::string text;
        // Item 5 is the help menu, BAR_HELP in the language files.
        GetMenuBarAttribute(MenuBarHandle, 5, ATTR_ITEM_NAME, &text);
        return text;
    }

    TempDir m_dir;
};

TEST_F(LanguageSelectionTest, StartUpIsGermanAndReplacesTheErrorTitle) {
    // Everything is first set to the opposite of the expected result: a foreign title, the English
    // item checked and LangEnglish at 1. The German state at the end can then come only from
    // ApplyStartupLanguage.
    SetPanelAttribute(PanelHandle, ATTR_TITLE, "Fehler");
    SetMenuBarAttribute(MenuBarHandle, MENU_ENGLISH, ATTR_CHECKED, 1);
    LangEnglish = 1;
    ApplyStartupLanguage();
    EXPECT_EQ(LangEnglish, 0);
    expectMarked(MENU_GERMAN, MENU_ENGLISH);
    EXPECT_EQ(title(), "Hauptfenster");
    EXPECT_EQ(speedLabel(), "Drehzahl (U/min)");
    EXPECT_EQ(helpMenu(), "Hilfe");
}

// The way back matters as much as the way there: the German texts have to be read from their file
// again, as the English ones have overwritten them in the window.
TEST_F(LanguageSelectionTest, SwitchingBackAndForth) {
    ApplyStartupLanguage();
    SetLanguageEN(MenuBarHandle, MENU_ENGLISH, nullptr, PanelHandle);
    EXPECT_EQ(LangEnglish, 1);
    expectMarked(MENU_ENGLISH, MENU_GERMAN);
    EXPECT_EQ(title(), "Main window");
    EXPECT_EQ(speedLabel(), "Speed (rpm)");
    EXPECT_EQ(helpMenu(), "Help");

    SetLanguageDE(MenuBarHandle, MENU_GERMAN, nullptr, PanelHandle);
    EXPECT_EQ(LangEnglish, 0);
    expectMarked(MENU_GERMAN, MENU_ENGLISH);
    EXPECT_EQ(speedLabel(), "Drehzahl (U/min)");
}

// Compares complete snapshots, so a second choice of the same language may not alter any text,
// including those that englishFile() leaves in German.
TEST_F(LanguageSelectionTest, ChoosingTwiceEqualsChoosingOnce) {
    SetLanguageEN(0, 0, nullptr, 0);
    const TextSnapshot once = TakeTextSnapshot(PanelHandle, MenuBarHandle);
    SetLanguageEN(0, 0, nullptr, 0);
    EXPECT_EQ(TakeTextSnapshot(PanelHandle, MenuBarHandle), once);
    EXPECT_EQ(LangEnglish, 1);
    expectMarked(MENU_ENGLISH, MENU_GERMAN);
}

// The handles and item numbers passed here belong to nothing. The switch works all the same
// because the callbacks go by PanelHandle and MenuBarHandle, and data staying 0 shows that the
// pointer is not written through.
TEST_F(LanguageSelectionTest, CallbacksIgnoreTheirArguments) {
    int data = 0;
    SetLanguageEN(12345, 99, &data, -7);
    EXPECT_EQ(speedLabel(), "Speed (rpm)");
    SetLanguageDE(-1, -1, &data, 12345);
    EXPECT_EQ(speedLabel(), "Drehzahl (U/min)");
    EXPECT_EQ(data, 0);
}

TEST_F(LanguageSelectionTest, MissingEnglishFileStillSwitchesMessagesAndMarks) {
    ApplyStartupLanguage();
    std::filesystem::remove(m_dir.path() / kEnglishLangFile);
    // Taken after the start-up language is applied, so the comparison is with the German texts and
    // not with those of the layout file. LangEnglish and the marks change although no window text
    // does.
    const TextSnapshot german = TakeTextSnapshot(PanelHandle, MenuBarHandle);
    SetLanguageEN(0, 0, nullptr, 0);
    EXPECT_EQ(TakeTextSnapshot(PanelHandle, MenuBarHandle), german);
    EXPECT_EQ(LangEnglish, 1);
    expectMarked(MENU_ENGLISH, MENU_GERMAN);
}

// The title is set to the error text before each switch, as the first switch has already replaced
// it.
TEST_F(LanguageSelectionTest, ErrorTitleGivesWayToEitherLanguage) {
    ApplyStartupLanguage();
    SetPanelAttribute(PanelHandle, ATTR_TITLE, "Fehler");
    SetLanguageEN(0, 0, nullptr, 0);
    EXPECT_EQ(title(), "Main window");
    SetPanelAttribute(PanelHandle, ATTR_TITLE, "Fehler");
    SetLanguageDE(0, 0, nullptr, 0);
    EXPECT_EQ(title(), "Hauptfenster");
}

TEST_F(LanguageSelectionTest, MenuBarIsLocalizedWhenTheWindowFailsPartWay) {
    // Without [PAGE2] the localizing of the window stops at its second page, after the title is
    // set and before its own menu bar step. An English help menu therefore proves that the menu
    // bar is localized separately, whatever the window returned.
    m_dir.write(kEnglishLangFile, DropSection(englishFile(), "PAGE2"));
    SetLanguageEN(0, 0, nullptr, 0);
    EXPECT_EQ(title(), "Main window");
    EXPECT_EQ(helpMenu(), "Help") << "LocalizeMenuBar runs after the failed LocalizePanel";
}

// A name with a slash in it is returned as it is, whether relative or absolute; the resource
// folder is put only before a bare name.
TEST(ResourcePathTest, BareNamesLieInTheResourceFolder) {
    SetResourceFolder("/opt/morvex");
    EXPECT_EQ(ResolveResourcePath("Morvex_DE.lwl"), "/opt/morvex/Morvex_DE.lwl");
    EXPECT_EQ(ResolveResourcePath("lang/Morvex_DE.lwl"), "lang/Morvex_DE.lwl");
    EXPECT_EQ(ResolveResourcePath("/tmp/x.lwl"), "/tmp/x.lwl");
    SetResourceFolder("");
}

TEST(ResourcePathTest, DefaultFolderIsTheExecutablesFolder) {
    EnsureUiWithoutCallbacks();
    SetResourceFolder("");
    const std::filesystem::path resolved = ResolveResourcePath("Morvex_EN.lwl");
    EXPECT_EQ(resolved.filename(), "Morvex_EN.lwl");
    // On Linux this link leads to the running executable, which gives the expected folder without
    // asking the code under test.
    EXPECT_EQ(resolved.parent_path(),
              std::filesystem::read_symlink("/proc/self/exe").parent_path());
}

} // namespace
