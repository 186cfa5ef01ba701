// The shipped language files against the shipped window definition file: both pass the check,
// the German file carries the layout's own texts, and switching languages round-trips.
#include "app/callback_table.h"
#include "app/program_state.h"
#include "localization/ini_text.h"
#include "localization/language_selection.h"
#include "localization/localize_errors.h"
#include "localization/panel_localizer.h"
#include "localizer_support.h"
#include "platform/ui/resource_path.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/ui_texts.h"
#include "state/control_ids.h"
#include "state/diagnose_ids.h"
#include "state/event_log_ids.h"
#include "state/link_flags.h"
#include "state/safety_ids.h"
#include "state/trend_ids.h"
#include "state/window_handles.h"
#include "support/main_window_fixture.h"
#include "temp_dir.h"
#include "tools/lwl-check/lang_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// The folder comes from a compile-time macro. The three paths below are built from this constant
// during start-up, and constants in one source file are initialised top to bottom, so it has to
// stay first.
const std::string kResourceDir = MORVEX_RESOURCE_DIR;
const std::string kLayout = kResourceDir + "/Vortana_Morvex.uir";
const std::string kGerman = kResourceDir + "/Morvex_DE.lwl";
const std::string kEnglish = kResourceDir + "/Morvex_EN.lwl";

// Loads the shipped layout afresh for each test: the main panel with its menu bar, the progress
// panel and six further panels. The main handles go into the program's globals, because the
// language functions under test take no handles for the windows they change.
class ShippedLangFilesTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureUiWithoutCallbacks();
        SetCallbackLookup(ProgramCallbacks());
        ResetLinkFlags();
        PanelHandle = LoadPanel(0, kLayout.c_str(), PANEL);
        // A failed ASSERT here ends SetUp and skips the test body, but TearDown still runs and has
        // to cope with a partly loaded set of panels.
        ASSERT_GT(PanelHandle, 0) << GetLastLoadError();
        MenuBarHandle = LoadMenuBar(PanelHandle, kLayout.c_str(), MENUBAR);
        ASSERT_GT(MenuBarHandle, 0) << GetLastLoadError();
        m_progress = LoadPanel(0, kLayout.c_str(), PROGRESS);
        ASSERT_GT(m_progress, 0) << GetLastLoadError();
        for (int resource : {BACKUPS, COMPARE, DIAG, FINDER, TREND, EVENTS}) {
            m_safety.push_back(LoadPanel(0, kLayout.c_str(), resource));
            ASSERT_GT(m_safety.back(), 0) << GetLastLoadError();
        }
        // ApplyStartupLanguage and the language handlers receive no path, so the folder must be
        // set before a test calls them.
        SetResourceFolder(kResourceDir);
    }
    void TearDown() override {
        SetResourceFolder("");
        // The window handles and the language flag are globals. Without this clean-up, what one
        // test leaves behind would reach the next one in the same process.
        DiscardAllPanels();
        ResetProgramState();
    }

    // Returns one text per problem, so an empty list means the file fits. A file that cannot be
    // read is reported with its path, and the check still goes on with whatever was read.
    std::vector<std::string> check(const std::string& path) const {
        IniText ini;
        EXPECT_EQ(Ini_ReadFromFile(ini, path.c_str()), LOCE_NO_ERROR) << path;
        std::vector<int> panels{PanelHandle, m_progress};
        panels.insert(panels.end(), m_safety.begin(), m_safety.end());
        return CheckLanguageFile(ini, panels, {MenuBarHandle});
    }
    static TextSnapshot snapshot() { return TakeTextSnapshot(PanelHandle, MenuBarHandle); }
    static std::string title() {
        std::string text;
        GetPanelAttribute(PanelHandle, ATTR_TITLE, &text);
        return text;
    }

    int m_progress = 0;
    std::vector<int> m_safety; // the backups, compare, traffic monitor, finder and trend windows
};

TEST_F(ShippedLangFilesTest, BothFilesFitTheLayout) {
    EXPECT_EQ(check(kGerman), std::vector<std::string>{});
    EXPECT_EQ(check(kEnglish), std::vector<std::string>{});
}

TEST_F(ShippedLangFilesTest, GermanFileCarriesTheLayoutsTextsAndAProperTitle) {
    const TextSnapshot layout = snapshot();
    const TextSnapshot progress = TakeTextSnapshot(m_progress, 0);
    // Overwritten after the layout snapshot, so the title asserted below can only have come from
    // the language file.
    SetPanelAttribute(PanelHandle, ATTR_TITLE, "Fehler");
    ApplyStartupLanguage();
    // The title is the one text where the German file departs from the layout; any other entry in
    // this list means the two have drifted apart.
    EXPECT_EQ(ChangedTexts(layout, snapshot()), std::vector<std::string>{"panel/title"});
    EXPECT_EQ(title(), "Vortana Morvex – Servicewerkzeug");
    EXPECT_EQ(LocalizePanel(m_progress, kGerman.c_str()), LOCE_NO_ERROR);
    EXPECT_EQ(TakeTextSnapshot(m_progress, 0), progress);
}

TEST_F(ShippedLangFilesTest, EnglishAndBackToGermanRestoresEveryText) {
    ApplyStartupLanguage();
    // The baseline is taken after the German file is applied, not from the bare layout, whose
    // title differs.
    const TextSnapshot german = snapshot();
    // Called directly like a plain function, with zeros and a null pointer in place of the event's
    // arguments.
    SetLanguageEN(0, 0, nullptr, 0);
    const TextSnapshot english = snapshot();
    EXPECT_EQ(LangEnglish, 1);
    EXPECT_EQ(title(), "Vortana Morvex – Service Tool");
    std::string tab;
    GetCtrlText(PanelHandle, PANEL_TAB, TextSlot::TabLabel, 0, &tab);
    EXPECT_EQ(tab, "General");
    EXPECT_GT(ChangedTexts(german, english).size(), german.size() / 2)
        << "most texts differ between the languages";
    SetLanguageDE(0, 0, nullptr, 0);
    EXPECT_EQ(snapshot(), german);
}

// ---- the command-line tool ------------------------------------------------------------------

struct ToolRun {
    // Stays -1 when the tool could not be started or was ended by a signal; a real exit status
    // lies between 0 and 255.
    int exitCode = -1;
    std::string output;
};

// The shell splits the arguments at spaces, so paths passed in must contain none. Error output is
// discarded, which leaves only standard output to compare.
ToolRun runTool(const std::string& arguments) {
    const std::string command =
        std::string(MORVEX_BINARY_DIR) + "/lwl-check " + arguments + " 2>/dev/null";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::size_t n = 0;
    // Reads to the end of the stream before pclose, so output longer than one buffer is kept whole
    // and the tool is not cut off while writing.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(LwlCheckToolTest, ShippedFilesPass) {
    for (const std::string& file : {kGerman, kEnglish}) {
        const ToolRun run = runTool("check " + kLayout + " " + file);
        EXPECT_EQ(run.exitCode, 0) << file;
        EXPECT_EQ(run.output, "") << file;
    }
}

TEST(LwlCheckToolTest, ReportsEachProblemOnALineAndFails) {
    TempDir dir;
    // Two independent problems go into one file, a changed type and a dropped section, to show
    // that the tool carries on after the first one.
    std::string file =
        DropSection(ReplaceLine(FullFixtureLangFile(), "MAIN_MODE", "Type = 5", "Type = 4"),
                    "BAR_HELP_WEBSITE");
    const std::string path = dir.write("broken.lwl", file);
    const ToolRun run = runTool("check " + FixturePath("localizer.uir") + " " + path);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, path + ": [MAIN_MODE] \"Type\" is 4, 5 expected\n" + path +
                              ": [BAR_HELP_WEBSITE] missing\n");
}

// Round trip: what the tool generates from a layout must satisfy its own check against the same
// layout.
TEST(LwlCheckToolTest, SkeletonOfTheLayoutPassesTheCheck) {
    TempDir dir;
    const ToolRun skeleton = runTool("skeleton " + kLayout);
    ASSERT_EQ(skeleton.exitCode, 0);
    const std::string path = dir.write("skeleton.lwl", skeleton.output);
    const ToolRun check = runTool("check " + kLayout + " " + path);
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.output, "");
}

// Exit status 2 stands for wrong usage or an unreadable layout. An unreadable language file counts
// as a failed check instead: status 1, with the reason on standard output.
TEST(LwlCheckToolTest, UsageAndUnreadableFiles) {
    EXPECT_EQ(runTool("").exitCode, 2);
    EXPECT_EQ(runTool("check " + kLayout).exitCode, 2);
    EXPECT_EQ(runTool("skeleton /nonexistent/layout.uir").exitCode, 2);
    const ToolRun missing = runTool("check " + kLayout + " /nonexistent/x.lwl");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.output, "/nonexistent/x.lwl: The file cannot be opened\n");
}

} // namespace
