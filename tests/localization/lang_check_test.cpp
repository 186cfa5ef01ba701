// The language-file check and skeleton on the fixture window and its menu bar.
#include "localization/ini_text.h"
#include "localization/localize_errors.h"
#include "localization/panel_localizer.h"
#include "localizer_support.h"
#include "platform/ui/ui_testing.h"
#include "temp_dir.h"
#include "tools/lwl-check/lang_check.h"
#include "tools/lwl-check/lang_skeleton.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Every test loads the fixture window anew, so one that localizes it leaves nothing behind for the
// next. The tests hold a file against this window through check(), which returns one line per
// problem and an empty list for a file that fits.
class LangCheckTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureUiWithoutCallbacks();
        m_window = LoadFixtureWindow();
    }
    void TearDown() override { DiscardAllPanels(); }

    std::vector<std::string> check(const std::string& file) const {
        IniText ini;
        ini.parse(file);
        return CheckLanguageFile(ini, {m_window.panel}, {m_window.menuBar});
    }
    std::string skeleton() const { return WriteLangSkeleton({m_window.panel}, {m_window.menuBar}); }

    FixtureWindow m_window;
};

// The skeleton is written from the texts the window shows at that moment, so localizing with it
// must succeed and still change nothing. A text that was dropped, cut or wrongly quoted on its way
// through the file would make the two snapshots differ.
TEST_F(LangCheckTest, SkeletonPassesTheCheckAndReproducesEveryText) {
    const std::string file = skeleton();
    EXPECT_EQ(check(file), std::vector<std::string>{}) << file;

    const TextSnapshot before = TakeTextSnapshot(m_window.panel, m_window.menuBar);
    TempDir dir;
    ASSERT_EQ(LocalizePanel(m_window.panel, dir.write("skeleton.lwl", file).c_str()),
              LOCE_NO_ERROR);
    EXPECT_EQ(TakeTextSnapshot(m_window.panel, m_window.menuBar), before);
}

TEST_F(LangCheckTest, SkeletonFlagsEveryTextAndWritesTheHeader) {
    const std::string file = skeleton();
    // rfind with position 0 tries only the start of the file, so the result 0 means that the
    // header comes first. A plain find would also accept a header further down.
    EXPECT_EQ(file.rfind("[LWCVI Language Resource File]\nVersion = 102\nMagic = -1395807027\n", 0),
              0u);
    EXPECT_NE(file.find("[MAIN]\nFlags = @f\nTitle = \"Main window\"\n"), std::string::npos);
    EXPECT_NE(file.find("[MAIN_POWER]\nType = 5\nFlags = Efff\nLabel = \"Power\"\nOn = \"On\"\n"
                        "Off = \"Off\"\n"),
              std::string::npos);
    EXPECT_NE(file.find("[MAIN_CHANNEL]\nType = 8\nNumItemLabels = 4\nNumItemValues = 0\n"),
              std::string::npos);
    EXPECT_NE(file.find("[BAR_HELP_MORE_DEEP]\nFlags = @f\nName = \"Deep\"\n"), std::string::npos);
    EXPECT_EQ(file.find("[MAIN_LINE]"), std::string::npos) << "decorations have no section";
}

// This is the baseline for the problem cases below: as the unedited file gives no problem, the one
// line reported after an edit must come from that edit.
TEST_F(LangCheckTest, HandWrittenFixtureFilePassesTheCheck) {
    EXPECT_EQ(check(FullFixtureLangFile()), std::vector<std::string>{});
}

struct ProblemCase {
    const char* what;
    // Takes the whole valid file and returns the damaged one.
    std::function<std::string(const std::string&)> edit;
    const char* problem; // the one problem reported
    // GoogleTest finds this by argument-dependent lookup and prints the case's description instead
    // of the raw bytes of the struct.
    friend void PrintTo(const ProblemCase& c, std::ostream* os) { *os << c.what; }
};

// LangCheckTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LangCheckProblemTest : public LangCheckTest,
                             public testing::WithParamInterface<ProblemCase> {};

// The whole list is compared, so a follow-up report fails the test as much as a missing one. A
// section with the wrong Type, for example, must give the Type line and no complaint about its
// other items.
TEST_P(LangCheckProblemTest, ReportsTheProblemOnOneLine) {
    const ProblemCase& c = GetParam();
    EXPECT_EQ(check(c.edit(FullFixtureLangFile())), std::vector<std::string>{c.problem}) << c.what;
}

std::function<std::string(const std::string&)> replace(const char* section, const char* from,
                                                       const char* to) {
    // The capture copies the pointers and not the text, so the arguments must outlive the test
    // cases. String literals do.
    return [=](const std::string& file) { return ReplaceLine(file, section, from, to); };
}
std::function<std::string(const std::string&)> drop(const char* section) {
    return [=](const std::string& file) { return DropSection(file, section); };
}
std::function<std::string(const std::string&)> append(const char* text) {
    return [=](const std::string& file) { return file + text; };
}

const char* const kHeader = "LWCVI Language Resource File";

// MAIN_MODE has three texts and needs three flags, hence "2 flags, 3 expected" for the two in Dff.
// The unsigned Magic 2899160269 is -1395807027 + 2^32: the same 32 bits, but above 2147483647, so
// it is reported as no 32-bit integer, while Magic = 1 is read and then found to be the wrong
// value. The appended [main_speed] counts as a repeat of [MAIN_SPEED], so section names are
// matched without regard to case.
INSTANTIATE_TEST_SUITE_P(
    Problems, LangCheckProblemTest,
    testing::Values(
        ProblemCase{"control section missing", drop("MAIN_SPEED"), "[MAIN_SPEED] missing"},
        ProblemCase{"page section missing", drop("PAGE2"), "[PAGE2] missing"},
        ProblemCase{"submenu item missing", drop("BAR_HELP_MORE_DEEP"),
                    "[BAR_HELP_MORE_DEEP] missing"},
        ProblemCase{"wrong type", replace("MAIN_MODE", "Type = 5", "Type = 2"),
                    "[MAIN_MODE] \"Type\" is 2, 5 expected"},
        ProblemCase{"type missing", replace("MAIN_MODE", "Type = 5", ""),
                    "[MAIN_MODE] \"Type\" missing"},
        ProblemCase{"too few flags", replace("MAIN_MODE", "Flags = Efff", "Flags = Dff"),
                    "[MAIN_MODE] \"Flags\" holds 2 flags, 3 expected"},
        ProblemCase{"window flags of two bytes", replace("MAIN", "Flags = @f", "Flags = Dff"),
                    "[MAIN] \"Flags\" holds 2 flags, 1 expected"},
        ProblemCase{"ring count differs",
                    replace("MAIN_CHANNEL", "NumItemLabels = 4", "NumItemLabels = 3"),
                    "[MAIN_CHANNEL] \"NumItemLabels\" should be 4"},
        ProblemCase{"flagged item missing", replace("MAIN_CHANNEL", "ItemLabel_2 = \"drei\"", ""),
                    "[MAIN_CHANNEL] \"ItemLabel_2\" missing but flagged"},
        ProblemCase{"flagged title missing", replace("MAIN", "Title = \"Hauptfenster\"", ""),
                    "[MAIN] \"Title\" missing but flagged"},
        ProblemCase{"flagged menu name missing", replace("BAR_HELP", "Name = \"Hilfe\"", ""),
                    "[BAR_HELP] \"Name\" missing but flagged"},
        ProblemCase{"malformed count",
                    replace("PAGE2_UNIT", "NumItemLabels = 2", "NumItemLabels = 2x"),
                    "[PAGE2_UNIT] \"NumItemLabels\" is not a 32-bit integer"},
        ProblemCase{"unsigned magic", replace(kHeader, "Magic = -1395807027", "Magic = 2899160269"),
                    "[LWCVI Language Resource File] \"Magic\" is not a 32-bit integer"},
        ProblemCase{"wrong magic", replace(kHeader, "Magic = -1395807027", "Magic = 1"),
                    "[LWCVI Language Resource File] \"Magic\" is not -1395807027"},
        ProblemCase{"version missing", replace(kHeader, "Version = 102", ""),
                    "[LWCVI Language Resource File] \"Version\" missing"},
        ProblemCase{"no header", drop(kHeader), "[LWCVI Language Resource File] missing"},
        ProblemCase{"section of nothing", append("\n[MAIN_GONE]\nType = 2\n"),
                    "[MAIN_GONE] belongs to no window, control or menu"},
        ProblemCase{"repeated section", append("\n[main_speed]\nType = 2\n"),
                    "[main_speed] appears more than once; only the first is read"}));

} // namespace
