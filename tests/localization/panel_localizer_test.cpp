// LocalizePanel on real widgets: the fixture window with a tab control of two pages and a
// menu bar, localized from small language files.
#include "localization/localize_errors.h"
#include "localization/panel_localizer.h"
#include "localizer_support.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/ui_texts.h"
#include "temp_dir.h"

#include <QComboBox>
#include <QWidget>
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Fixture ids (tests/localization/fixtures/localizer.uir).
enum : int {
    SPEED = 2,
    POWER = 3,
    MODE = 4,
    CHANNEL = 5,
    NOTE = 6,
    NAME = 7,
    PLOT = 8,
    PAGES = 9,
    READY = 10,
    GO = 11,
    GRP = 13,
    INNER = 14,
    // Has the same number as SPEED, since control ids count within their own panel. It needs the
    // handle of the right page to go with it.
    PAGE_CTRL = 2, // GAIN on page 1, UNIT on page 2
};

std::string ctrlText(int panel, int ctrl, TextSlot slot, int index = 0) {
    std::string text;
    // A failed read is recorded with the control's id, and the caller goes on with an empty
    // string.
    EXPECT_TRUE(GetCtrlText(panel, ctrl, slot, index, &text)) << ctrl;
    return text;
}

std::string panelTitle(int panel) {
    std::string title;
    GetPanelAttribute(panel, ATTR_TITLE, &title);
    return title;
}

std::string menuName(int menuBar, int id) {
    std::string name;
    GetMenuBarAttribute(menuBar, id, ATTR_ITEM_NAME, &name);
    return name;
}

// Loads the window and its two pages for each test and keeps their original texts in m_before,
// against which the tests measure what a call to localize() has changed.
class PanelLocalizerTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureUiWithoutCallbacks();
        m_window = LoadFixtureWindow();
        // A fatal failure in SetUp keeps the test body from running, so no test works with a bad
        // handle or indexes a missing page.
        ASSERT_GT(m_window.panel, 0);
        const std::vector<int> pages = GetChildPanels(m_window.panel);
        ASSERT_EQ(pages.size(), 2u);
        // Relies on GetChildPanels giving the pages in tab order: [PAGE1] belongs to the first and
        // [PAGE2] to the second.
        m_page1 = pages[0];
        m_page2 = pages[1];
        // Has to come after m_window is set, because snapshot() reads its handles.
        m_before = snapshot();
    }
    void TearDown() override { DiscardAllPanels(); }

    // Writes to the same file name on each call, so a second call in one test replaces the earlier
    // file.
    int localize(const std::string& file) {
        return LocalizePanel(m_window.panel, m_dir.write("lang.lwl", file).c_str());
    }
    TextSnapshot snapshot() const { return TakeTextSnapshot(m_window.panel, m_window.menuBar); }

    TempDir m_dir;
    FixtureWindow m_window;
    int m_page1 = 0;
    int m_page2 = 0;
    TextSnapshot m_before;
};

TEST_F(PanelLocalizerTest, FullFileReplacesEveryTextOfWindowPagesAndMenuBar) {
    // Puts a text in the title that is in neither the layout nor the file, to show that the title
    // is replaced whatever it was before.
    SetPanelAttribute(m_window.panel, ATTR_TITLE, "Fehler");
    ASSERT_EQ(localize(FullFixtureLangFile()), LOCE_NO_ERROR);
    const int panel = m_window.panel;

    EXPECT_EQ(panelTitle(panel), "Hauptfenster");
    EXPECT_EQ(ctrlText(panel, SPEED, TextSlot::Label), "Drehzahl (U/min)");
    // The accessible name has to follow the label, or a screen reader would go on announcing the
    // old text.
    EXPECT_EQ(GetCtrlWidget(panel, SPEED)->accessibleName(), QString::fromUtf8("Drehzahl (U/min)"));
    EXPECT_EQ(ctrlText(panel, POWER, TextSlot::Label), "Leistung");
    EXPECT_EQ(ctrlText(panel, POWER, TextSlot::OnText), "Ein");
    EXPECT_EQ(ctrlText(panel, POWER, TextSlot::OffText), "Aus");
    EXPECT_EQ(ctrlText(panel, MODE, TextSlot::OnText), "Automatik");
    EXPECT_EQ(ctrlText(panel, CHANNEL, TextSlot::Label), "Kanal");
    const std::vector<std::string> channelItems = {"eins", "zwei", "drei", "vier"};
    // The items are checked twice, through the runtime's own call and in the Qt widget, because a
    // localizer could update the stored labels and leave the visible list as it was. The cast
    // gives null for another kind of widget, so it is checked before use.
    auto* combo = qobject_cast<QComboBox*>(GetCtrlWidget(panel, CHANNEL));
    ASSERT_NE(combo, nullptr);
    for (int i = 0; i < 4; ++i) {
        char label[64] = {};
        ASSERT_EQ(GetLabelFromIndex(panel, CHANNEL, i, label, sizeof label), 0);
        EXPECT_EQ(std::string(label), channelItems[i]);
        EXPECT_EQ(combo->itemText(i).toStdString(), channelItems[i]);
    }
    // Comparing with the constant the file was built from covers the whole path of quoting,
    // splitting into parts, reading and joining.
    EXPECT_EQ(ctrlText(panel, NOTE, TextSlot::Default), kFixtureLongNote);
    EXPECT_EQ(ctrlText(panel, NAME, TextSlot::Label), "Name des Geräts");
    EXPECT_EQ(ctrlText(panel, NAME, TextSlot::Default), "niemand");
    EXPECT_EQ(ctrlText(panel, PLOT, TextSlot::Label), "Diagramm");
    // xName is the bottom axis, filled from BXname; the top axis from TXname has a test of its own
    // below.
    const GraphAxesInfo axes = GetGraphAxesInfo(panel, PLOT);
    EXPECT_EQ(axes.xName, "Zeit (ms)");
    EXPECT_EQ(axes.leftYName, "Kanal A");
    EXPECT_EQ(axes.rightYName, "Kanal B");
    EXPECT_EQ(ctrlText(panel, PAGES, TextSlot::TabLabel, 0), "Erste");
    EXPECT_EQ(ctrlText(panel, PAGES, TextSlot::TabLabel, 1), "Zweite");
    EXPECT_EQ(ctrlText(panel, READY, TextSlot::Label), "Bereit");
    EXPECT_EQ(ctrlText(panel, GO, TextSlot::Label), "Los ▶");
    EXPECT_EQ(ctrlText(panel, GRP, TextSlot::Label), "Gruppe");
    EXPECT_EQ(ctrlText(panel, INNER, TextSlot::Label), "Innen");

    EXPECT_EQ(ctrlText(m_page1, PAGE_CTRL, TextSlot::Label), "Verstärkung");
    EXPECT_EQ(ctrlText(m_page2, PAGE_CTRL, TextSlot::Label), "Einheit");
    EXPECT_EQ(ctrlText(m_page2, PAGE_CTRL, TextSlot::ItemLabel, 1), "Zoll");
    EXPECT_EQ(panelTitle(m_page2), "Zweite");

    const int bar = m_window.menuBar;
    EXPECT_EQ(menuName(bar, 2), "Sprache");
    EXPECT_EQ(menuName(bar, 3), "English") << "flagged u: keeps its name";
    EXPECT_EQ(menuName(bar, 4), "Deutsch");
    EXPECT_EQ(menuName(bar, 5), "Hilfe");
    EXPECT_EQ(menuName(bar, 6), "Webseite");
    EXPECT_EQ(menuName(bar, 7), "Mehr");
    EXPECT_EQ(menuName(bar, 8), "Ganz unten");
}

// The second file has the same path as the first and differs in one label. A localizer that
// remembered files by path would still show the German label.
TEST_F(PanelLocalizerTest, EachCallReadsTheFileAnew) {
    ASSERT_EQ(localize(FullFixtureLangFile()), LOCE_NO_ERROR);
    const std::string english = ReplaceLine(FullFixtureLangFile(), "MAIN_SPEED",
                                            "Label = \"Drehzahl (U/min)\"", "Label = \"Speed\"");
    ASSERT_EQ(localize(english), LOCE_NO_ERROR);
    EXPECT_EQ(ctrlText(m_window.panel, SPEED, TextSlot::Label), "Speed");
}

// ---- files that change nothing ------------------------------------------------------------

struct BrokenCase {
    const char* what;
    // Turns the valid file into the broken one; whole() ignores what it is given.
    std::function<std::string(const std::string&)> edit;
    int result;

    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }
};

class BrokenLangFileTest : public PanelLocalizerTest,
                           public testing::WithParamInterface<BrokenCase> {};

// Header and window section have to be checked before the first text is set. Every row breaks one
// of the two, and a localizer that wrote while it checked would leave part of the window
// translated.
TEST_P(BrokenLangFileTest, ChangesNoTextOfWindowPagesOrMenuBar) {
    const BrokenCase& c = GetParam();
    EXPECT_EQ(localize(c.edit(FullFixtureLangFile())), c.result) << c.what;
    EXPECT_EQ(ChangedTexts(m_before, snapshot()), std::vector<std::string>{}) << c.what;
}

const char* const kHeader = "LWCVI Language Resource File";
const char* const kMagicLine = "Magic = -1395807027";

std::function<std::string(const std::string&)> replace(const char* section, const char* from,
                                                       const char* to) {
    return [=](const std::string& file) { return ReplaceLine(file, section, from, to); };
}
std::function<std::string(const std::string&)> drop(const char* section) {
    return [=](const std::string& file) { return DropSection(file, section); };
}
std::function<std::string(const std::string&)> whole(const char* text) {
    return [=](const std::string&) { return std::string(text); };
}

// A number that cannot be read and a number that is wrong give different results: 2899160269 does
// not fit into a signed 32 bits and is malformed, while -1395807026 is read well and is merely not
// the Magic, so the file is invalid. A CharSet may be absent but must be a number if it is there.
// In the last row the string is split after \x7f because the E that follows is a hex digit and
// would become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Header, BrokenLangFileTest,
    testing::Values(
        BrokenCase{"Magic written unsigned", replace(kHeader, kMagicLine, "Magic = 2899160269"),
                   LOCE_MALFORMED_NUMBER},
        BrokenCase{"Magic different", replace(kHeader, kMagicLine, "Magic = -1395807026"),
                   LOCE_INVALID_FILE},
        BrokenCase{"Magic missing", replace(kHeader, kMagicLine, ""), LOCE_INVALID_FILE},
        BrokenCase{"Version missing", replace(kHeader, "Version = 102", ""), LOCE_INVALID_FILE},
        BrokenCase{"Version malformed", replace(kHeader, "Version = 102", "Version = 10 2"),
                   LOCE_MALFORMED_NUMBER},
        BrokenCase{"CharSet malformed",
                   replace(kHeader, kMagicLine, "Magic = -1395807027\nCharSet = latin"),
                   LOCE_MALFORMED_NUMBER},
        BrokenCase{"no header section", drop(kHeader), LOCE_INVALID_FILE},
        BrokenCase{"empty file", whole(""), LOCE_INVALID_FILE},
        BrokenCase{"not a language file",
                   whole("\x7f"
                         "ELF\x02\x01\x01\n\xff\xfe[]="),
                   LOCE_INVALID_FILE}));

// A window has one text, its title, and so needs exactly one flag. None at all, an empty string
// and the two in Dff are equally invalid, and a title that is flagged has to be present. For a
// control the same mistakes only cost that control its texts.
INSTANTIATE_TEST_SUITE_P(
    WindowSection, BrokenLangFileTest,
    testing::Values(
        BrokenCase{"window section missing", drop("MAIN"), LOCE_INVALID_FILE},
        BrokenCase{"window without Flags", replace("MAIN", "Flags = @f", ""), LOCE_INVALID_FILE},
        BrokenCase{"window Flags of two bytes", replace("MAIN", "Flags = @f", "Flags = Dff"),
                   LOCE_INVALID_FILE},
        BrokenCase{"window Flags empty", replace("MAIN", "Flags = @f", "Flags = \"\""),
                   LOCE_INVALID_FILE},
        BrokenCase{"flagged title missing", replace("MAIN", "Title = \"Hauptfenster\"", ""),
                   LOCE_INVALID_FILE}));

TEST_F(PanelLocalizerTest, PathProblemsChangeNothing) {
    const struct {
        const char* what;
        std::string path;
        // Used when path is empty. A std::string cannot stand for a null pointer, and this lets
        // the table tell "no path" from "empty path".
        const char* pathArg;
        int result;
    } cases[] = {
        {"no path", "", nullptr, LOCE_NO_PATH},
        {"empty path", "", "", LOCE_NO_PATH},
        {"missing file", (m_dir.path() / "missing.lwl").string(), nullptr, LOCE_CANNOT_OPEN},
        {"a folder", m_dir.path().string(), nullptr, LOCE_CANNOT_READ},
    };
    // All four run on the same window, which works because none of them may change it; a text
    // changed by one would also fail the cases after it.
    for (const auto& c : cases) {
        const char* path = c.path.empty() ? c.pathArg : c.path.c_str();
        EXPECT_EQ(LocalizePanel(m_window.panel, path), c.result) << c.what;
        EXPECT_EQ(ChangedTexts(m_before, snapshot()), std::vector<std::string>{}) << c.what;
    }
}

// ---- a bad control section skips only that control ----------------------------------------

struct TextAt {
    // Names the page by a flag and not by its handle, since the cases are built before any window
    // is loaded.
    bool onPage2;
    int ctrl;
    TextSlot slot;
    int index;
};

struct ControlCase {
    const char* what;
    std::function<std::string(const std::string&)> edit;
    // Their values are read from the window before localizing, so the cases need not repeat the
    // texts of the layout.
    std::vector<TextAt> kept;                            // keep their value
    std::vector<std::pair<TextAt, std::string>> changed; // of the same controls, do change

    friend void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.what; }
};

// Extends the fixture by the case and by the step from a TextAt to the handle of the current
// window or its second page.
class ControlSectionSkipTest : public PanelLocalizerTest,
                               public testing::WithParamInterface<ControlCase> {
protected:
    std::string textAt(const TextAt& at) const {
        return ctrlText(at.onPage2 ? m_page2 : m_window.panel, at.ctrl, at.slot, at.index);
    }
};

TEST_P(ControlSectionSkipTest, OnlyTheAffectedTextsKeepTheirValue) {
    const ControlCase& c = GetParam();
    // Has to be filled before localize() runs, since afterwards the original texts can no longer
    // be read from the window.
    std::vector<std::string> keptBefore;
    for (const TextAt& at : c.kept)
        keptBefore.push_back(textAt(at));

    // A bad control section is no error for the caller: the result is the same as for a perfect
    // file, and only the texts show that something was skipped.
    ASSERT_EQ(localize(c.edit(FullFixtureLangFile())), LOCE_NO_ERROR) << c.what;
    for (std::size_t i = 0; i < c.kept.size(); ++i)
        EXPECT_EQ(textAt(c.kept[i]), keptBefore[i]) << c.what << ": kept text " << i;
    for (const auto& [at, text] : c.changed)
        EXPECT_EQ(textAt(at), text) << c.what;
    // The rest of the window, its pages and its menu bar are localized all the same.
    EXPECT_EQ(panelTitle(m_window.panel), "Hauptfenster") << c.what;
    // These texts come from sections none of the cases touches, before and after the damaged ones,
    // so they show that the walk went on.
    EXPECT_EQ(ctrlText(m_window.panel, NAME, TextSlot::Default), "niemand") << c.what;
    EXPECT_EQ(ctrlText(m_page1, PAGE_CTRL, TextSlot::Label), "Verstärkung") << c.what;
    EXPECT_EQ(menuName(m_window.menuBar, 5), "Hilfe") << c.what;
}

constexpr TextAt kChannelItem(int i) {
    return {false, CHANNEL, TextSlot::ItemLabel, i};
}

// How much is lost depends on the fault. A wrong Type, a wrong number of flags or a malformed
// count skips the whole control, while a flagged text that is missing costs just that text. With
// the ring of four items, a count of 2 sets items 0 and 1 and keeps 2 and 3; a count of 40 is cut
// to 4 and sets them all. NumItemLabels = two does not end in LOCE_MALFORMED_NUMBER as it would
// for a number in the header.
INSTANTIATE_TEST_SUITE_P(
    Controls, ControlSectionSkipTest,
    testing::Values(ControlCase{"switch section with Type 2",
                                replace("MAIN_MODE", "Type = 5", "Type = 2"),
                                {{false, MODE, TextSlot::Label, 0},
                                 {false, MODE, TextSlot::OnText, 0},
                                 {false, MODE, TextSlot::OffText, 0}},
                                {{{false, POWER, TextSlot::OnText, 0}, "Ein"}}},
                    ControlCase{"ring with more items than the file",
                                replace("MAIN_CHANNEL", "NumItemLabels = 4", "NumItemLabels = 2"),
                                {kChannelItem(2), kChannelItem(3)},
                                {{kChannelItem(0), "eins"},
                                 {kChannelItem(1), "zwei"},
                                 {{false, CHANNEL, TextSlot::Label, 0}, "Kanal"}}},
                    ControlCase{"ring count larger than the ring's is cut to it",
                                replace("MAIN_CHANNEL", "NumItemLabels = 4", "NumItemLabels = 40"),
                                {},
                                {{kChannelItem(0), "eins"}, {kChannelItem(3), "vier"}}},
                    ControlCase{"missing list item keeps its text",
                                replace("MAIN_CHANNEL", "ItemLabel_1 = \"zwei\"", ""),
                                {kChannelItem(1)},
                                {{kChannelItem(0), "eins"},
                                 {kChannelItem(2), "drei"},
                                 {kChannelItem(3), "vier"}}},
                    ControlCase{"control section missing",
                                drop("MAIN_SPEED"),
                                {{false, SPEED, TextSlot::Label, 0}},
                                {}},
                    ControlCase{"malformed count",
                                replace("PAGE2_UNIT", "NumItemLabels = 2", "NumItemLabels = two"),
                                {{true, PAGE_CTRL, TextSlot::Label, 0},
                                 {true, PAGE_CTRL, TextSlot::ItemLabel, 0}},
                                {}},
                    ControlCase{"label flags of another length",
                                replace("MAIN_READY", "Flags = @f", "Flags = Dff"),
                                {{false, READY, TextSlot::Label, 0}},
                                {}},
                    ControlCase{"flagged main text missing keeps just that text",
                                replace("MAIN_POWER", "Off = \"Aus\"", ""),
                                {{false, POWER, TextSlot::OffText, 0}},
                                {{{false, POWER, TextSlot::Label, 0}, "Leistung"}}}));

// ---- child windows, menu bar, character set, graph layout --------------------------------

TEST_F(PanelLocalizerTest, FailingChildWindowStopsTheWalkBeforeTheMenuBar) {
    // The order is window, first page, second page, menu bar, and each is finished before the next
    // begins. What was localized before the failure stays, so the caller gets an error and a
    // window in two languages.
    EXPECT_EQ(localize(DropSection(FullFixtureLangFile(), "PAGE2")), LOCE_INVALID_FILE);
    EXPECT_EQ(panelTitle(m_window.panel), "Hauptfenster") << "the window itself is localized";
    EXPECT_EQ(ctrlText(m_page1, PAGE_CTRL, TextSlot::Label), "Verstärkung")
        << "the page before the failing one is localized";
    // A page's own section is checked before its controls, so the control keeps its text although
    // [PAGE2_UNIT] is still in the file.
    EXPECT_EQ(ctrlText(m_page2, PAGE_CTRL, TextSlot::Label), "Unit");
    EXPECT_EQ(menuName(m_window.menuBar, 2), "Language") << "the menu bar is not reached";
}

// The menu bar comes last and is renamed completely or not at all. One missing submenu item
// therefore leaves every menu name as it was, while window and pages keep their new texts.
TEST_F(PanelLocalizerTest, BadMenuBarSectionFailsAfterTheWindowsAreLocalized) {
    EXPECT_EQ(localize(DropSection(FullFixtureLangFile(), "BAR_HELP_MORE_DEEP")),
              LOCE_INVALID_FILE);
    EXPECT_EQ(panelTitle(m_window.panel), "Hauptfenster");
    EXPECT_EQ(ctrlText(m_page2, PAGE_CTRL, TextSlot::Label), "Einheit");
    for (const auto& [key, text] : snapshot()) {
        if (key.rfind("menu/", 0) == 0) {
            // at() throws for a key that m_before does not have, so a menu entry that has newly
            // appeared also fails the test.
            EXPECT_EQ(text, m_before.at(key)) << key;
        }
    }
}

TEST_F(PanelLocalizerTest, CharSetGoesToEveryLocalizedWindowAndTheMenuBar) {
    int charSet = -1;
    ASSERT_EQ(GetPanelAttribute(m_window.panel, ATTR_CHARSET, &charSet), 0);
    // Remembered instead of assuming a fixed default for the fixture window.
    const int initial = charSet;
    const std::string withCharSet = ReplaceLine(FullFixtureLangFile(), kHeader, kMagicLine,
                                                "Magic = -1395807027\nCharSet = 238");
    ASSERT_EQ(localize(withCharSet), LOCE_NO_ERROR);
    for (int panel : {m_window.panel, m_page1, m_page2}) {
        EXPECT_EQ(GetPanelAttribute(panel, ATTR_CHARSET, &charSet), 0);
        EXPECT_EQ(charSet, 238) << panel;
    }
    EXPECT_EQ(GetMenuBarAttribute(m_window.menuBar, 0, ATTR_CHARSET, &charSet), 0);
    EXPECT_EQ(charSet, 238);

    // A file without "CharSet" leaves it as it is; a failing file does not set it.
    DiscardAllPanels();
    // The old window has the character set 238 by now, so a new one is needed to see that a file
    // without the entry leaves the value alone. The page handles and m_before still belong to the
    // old window and are not used from here on.
    m_window = LoadFixtureWindow();
    ASSERT_EQ(localize(FullFixtureLangFile()), LOCE_NO_ERROR);
    GetPanelAttribute(m_window.panel, ATTR_CHARSET, &charSet);
    EXPECT_EQ(charSet, initial);
    // The header with its CharSet is valid and the fault lies in the window section after it. The
    // value must therefore not be set until that section has been checked.
    localize(ReplaceLine(withCharSet, "MAIN", "Flags = @f", ""));
    GetPanelAttribute(m_window.panel, ATTR_CHARSET, &charSet);
    EXPECT_EQ(charSet, initial);
}

// A version 100 graph has a single X axis with Xitems and Xname, where version 102 has separate
// entries for bottom and top. The section thus flags four texts instead of five, and reading it
// with the newer layout would not find the names.
TEST_F(PanelLocalizerTest, Version100GraphSectionsUseTheirOwnLayout) {
    std::string file =
        ReplaceLine(FullFixtureLangFile(), kHeader, "Version = 102", "Version = 100");
    // The new section goes to the end of the file, behind those of the menu bar; sections are
    // found by name and not by place.
    file = DropSection(file, "MAIN_PLOT") +
           "\n[MAIN_PLOT]\nType = 6\nXitems = 0\nLYitems = 0\nRYitems = 0\nFlags = Efff@f\n"
           "Label = \"Kurven\"\nXname = \"t (s)\"\nLYname = \"links\"\nRYname = \"rechts\"\n"
           "TXname = \"nicht gelesen\"\n";
    // Kept for comparison, because the TXname in the section is not part of this layout and must
    // leave the top axis as it is.
    const std::string topBefore = ctrlText(m_window.panel, PLOT, TextSlot::TopXName);
    ASSERT_EQ(localize(file), LOCE_NO_ERROR);
    EXPECT_EQ(ctrlText(m_window.panel, PLOT, TextSlot::Label), "Kurven");
    const GraphAxesInfo axes = GetGraphAxesInfo(m_window.panel, PLOT);
    EXPECT_EQ(axes.xName, "t (s)");
    EXPECT_EQ(axes.leftYName, "links");
    EXPECT_EQ(axes.rightYName, "rechts");
    EXPECT_EQ(ctrlText(m_window.panel, PLOT, TextSlot::TopXName), topBefore);
}

TEST_F(PanelLocalizerTest, TopAxisNameFromAVersion102File) {
    ASSERT_EQ(localize(FullFixtureLangFile()), LOCE_NO_ERROR);
    EXPECT_EQ(ctrlText(m_window.panel, PLOT, TextSlot::TopXName), "Oben");
}

// The file is valid, so the negative result can come only from the handle. The real window, which
// the file would fit, has to stay untouched.
TEST_F(PanelLocalizerTest, BadHandleIsAnError) {
    const std::string path = m_dir.write("lang.lwl", FullFixtureLangFile());
    EXPECT_LT(LocalizePanel(987654, path.c_str()), 0);
    EXPECT_EQ(ChangedTexts(m_before, snapshot()), std::vector<std::string>{});
}

// Every damaged file must end in success or in one of the two errors about its contents. The
// window is not reloaded between rounds and its texts are not compared, since a damaged file may
// well localize part of it.
TEST_F(PanelLocalizerTest, DamagedFilesNeverBreakTheLocalizer) {
    const std::string good = FullFixtureLangFile();
    // The fixed seed repeats the same damage on each run, so a failing round can be reproduced.
    std::mt19937 random(1234);
    std::uniform_int_distribution<std::size_t> position(0, good.size() - 1);
    // Mostly characters with a meaning in the format, such as brackets, quotes, digits and flag
    // letters, as these are more likely to upset the reader than arbitrary ones.
    const std::string noise = "0123456789-vu@DEf[]=\"\\\n ";
    for (int round = 0; round < 300; ++round) {
        std::string file = good;
        // Makes one to six edits: round 0 makes one, round 5 six, and round 6 starts again with
        // one.
        for (int edit = 0; edit <= round % 6; ++edit) {
            // The range was set for the undamaged file, and erasing makes the file shorter, so the
            // position is brought back inside. Six edits remove at most 36 bytes, so the size does
            // not reach zero.
            const std::size_t at = position(random) % file.size();
            if (random() % 2)
                file[at] = noise[random() % noise.size()];
            else
                file.erase(at, 1 + random() % 6);
        }
        const int result = localize(file);
        EXPECT_TRUE(result == LOCE_NO_ERROR || result == LOCE_INVALID_FILE ||
                    result == LOCE_MALFORMED_NUMBER)
            << result;
    }
}

} // namespace
