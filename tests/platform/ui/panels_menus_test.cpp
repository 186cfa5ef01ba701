// Panels, tab pages, menu bars and the texts the localizer reads and writes.
#include "ui_test_support.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>
#include <QTabWidget>

namespace {

// Exercises panels, their tab pages and their menu bars through the handle-based calls, and
// compares the results with the Qt widgets behind them. The fixture loads the main panel and keeps
// the handles of its three pages, which then serve as panels in their own right. MenuBarTest adds
// a menu bar on top of that setup, so the panel has to be loaded before the bar. Many tests write
// through one route and read through another, for example a title set on a page and read as a tab
// label, to show that both reach the same state.
class PanelsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        panel = LoadMain();
        // An ASSERT that fails in SetUp makes gtest skip the test body, so the tests can use the
        // three handles unchecked.
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(GetPanelHandleFromTabPage(panel, fx::TABS, i, &pages[i]), 0);
        }
    }
    // qobject_cast gives null when the control's widget is no QTabWidget.
    QTabWidget* Tabs() const { return qobject_cast<QTabWidget*>(GetCtrlWidget(panel, fx::TABS)); }
    int panel = 0;
    int pages[3] = {};
};

TEST_F(PanelsTest, TabPagesArePanelsWithTheirOwnControls) {
    EXPECT_GT(pages[0], 0);
    EXPECT_NE(pages[0], pages[1]);
    // The pages are listed as children in index order, which the discard test relies on when it
    // looks for a later child at the back.
    EXPECT_EQ(GetChildPanels(panel), std::vector<int>(pages, pages + 3));
    EXPECT_TRUE(GetChildPanels(pages[0]).empty());
    int bad = 0;
    // Pages count from 0, so 3 is the first index past the end; asking a control that is no tab
    // gives a different error.
    EXPECT_EQ(GetPanelHandleFromTabPage(panel, fx::TABS, 3, &bad), UIE_BAD_INDEX);
    EXPECT_EQ(GetPanelHandleFromTabPage(panel, fx::COUNT, 0, &bad), UIE_BAD_CONTROL);

    // The same id on the main panel and on two pages: three different controls.
    SetCtrlVal(panel, fx::COUNT, 11);
    SetCtrlVal(pages[0], fx::PAGE_CTRL, 22);
    SetCtrlVal(pages[1], fx::PAGE_CTRL, 1);
    int value = 0;
    // Read back after all three writes: had the ids shared one value, COUNT would now give 1, the
    // last number written, and not 11.
    GetCtrlVal(panel, fx::COUNT, &value);
    EXPECT_EQ(value, 11);
    GetCtrlVal(pages[0], fx::PAGE_CTRL, &value);
    EXPECT_EQ(value, 22);
    GetCtrlVal(pages[1], fx::PAGE_CTRL, &value);
    EXPECT_EQ(value, 1);
    // The third page has no control with this id, and the lookup does not fall back to the main
    // panel or another page.
    EXPECT_EQ(SetCtrlVal(pages[2], fx::PAGE_CTRL, 1), UIE_BAD_CONTROL);
    EXPECT_TRUE(GetPanelWidget(pages[0])->isAncestorOf(GetCtrlWidget(pages[0], fx::PAGE_CTRL)));
}

TEST_F(PanelsTest, ActivePageAndDimmedPages) {
    EXPECT_EQ(SetActiveTabPage(panel, fx::TABS, 1), 0);
    int active = -1;
    EXPECT_EQ(GetActiveTabPage(panel, fx::TABS, &active), 0);
    EXPECT_EQ(active, 1);
    EXPECT_EQ(Tabs()->currentIndex(), 1);
    EXPECT_EQ(SetActiveTabPage(panel, fx::TABS, 5), UIE_BAD_INDEX);

    // Dimming a page has to reach two widgets: the tab, so it cannot be chosen, and the page's
    // panel, so its contents are disabled. Clearing it has to restore both.
    EXPECT_EQ(SetTabPageAttribute(panel, fx::TABS, 2, ATTR_DIMMED, 1), 0);
    int dimmed = -1;
    EXPECT_EQ(GetTabPageAttribute(panel, fx::TABS, 2, ATTR_DIMMED, &dimmed), 0);
    EXPECT_EQ(dimmed, 1);
    EXPECT_FALSE(Tabs()->isTabEnabled(2));
    EXPECT_FALSE(GetPanelWidget(pages[2])->isEnabled()); // its contents too
    EXPECT_TRUE(GetPanelWidget(pages[0])->isEnabled());
    EXPECT_EQ(SetTabPageAttribute(panel, fx::TABS, 2, ATTR_DIMMED, 0), 0);
    EXPECT_TRUE(Tabs()->isTabEnabled(2));
    EXPECT_TRUE(GetPanelWidget(pages[2])->isEnabled());
    // The page exists, so the refusal is about the attribute; the next line has a valid attribute
    // and a bad index.
    EXPECT_EQ(SetTabPageAttribute(panel, fx::TABS, 2, ATTR_VISIBLE, 0), UIE_BAD_ATTRIBUTE);
    EXPECT_EQ(SetTabPageAttribute(panel, fx::TABS, 7, ATTR_DIMMED, 1), UIE_BAD_INDEX);
}

TEST_F(PanelsTest, PageTitleIsItsTabLabel) {
    EXPECT_EQ(Tabs()->tabText(0), QStringLiteral("First"));
    // Qt reads a single "&" in a tab label as a shortcut mark. The label is therefore given "&&"
    // to show one ampersand, while the title read back through the text slot keeps the single one.
    EXPECT_EQ(SetPanelAttribute(pages[0], ATTR_TITLE, "Erste & Beste"), 0);
    EXPECT_EQ(Tabs()->tabText(0), QStringLiteral("Erste && Beste"));
    std::string text;
    EXPECT_TRUE(GetCtrlText(panel, fx::TABS, TextSlot::TabLabel, 0, &text));
    EXPECT_EQ(text, "Erste & Beste");
    // The other direction: a label written through the tab control has to turn up as the title of
    // the page's panel.
    EXPECT_TRUE(SetCtrlText(panel, fx::TABS, TextSlot::TabLabel, 1, "Zweite"));
    EXPECT_EQ(GetPanelAttribute(pages[1], ATTR_TITLE, &text), 0);
    EXPECT_EQ(text, "Zweite");
    EXPECT_EQ(Tabs()->tabText(1), QStringLiteral("Zweite"));
}

TEST_F(PanelsTest, PanelAttributes) {
    std::string text;
    EXPECT_EQ(SetPanelAttribute(panel, ATTR_TITLE, "Fehler"), 0);
    EXPECT_EQ(GetPanelWidget(panel)->windowTitle(), QStringLiteral("Fehler"));
    EXPECT_EQ(GetPanelAttribute(panel, ATTR_CONSTANT_NAME, &text), 0);
    EXPECT_EQ(text, "MAIN");
    EXPECT_EQ(GetPanelAttribute(pages[1], ATTR_CONSTANT_NAME, &text), 0);
    EXPECT_EQ(text, "PAGE2");
    int value = -1;
    EXPECT_EQ(SetPanelAttribute(panel, ATTR_CHARSET, 238), 0);
    EXPECT_EQ(GetPanelAttribute(panel, ATTR_CHARSET, &value), 0);
    EXPECT_EQ(value, 238);
    EXPECT_EQ(GetPanelAttribute(panel, ATTR_VISIBLE, &value), 0);
    EXPECT_EQ(value, 1);
    // Hiding leaves the panel loaded, so its attributes can still be read and ATTR_VISIBLE changes
    // from 1 to 0.
    EXPECT_EQ(HidePanel(panel), 0);
    GetPanelAttribute(panel, ATTR_VISIBLE, &value);
    EXPECT_EQ(value, 0);
    // The constant name can be read but not set.
    EXPECT_EQ(SetPanelAttribute(panel, ATTR_CONSTANT_NAME, "X"), UIE_BAD_ATTRIBUTE);
    EXPECT_EQ(SetPanelAttribute(999, ATTR_TITLE, "X"), UIE_BAD_HANDLE);
}

TEST_F(PanelsTest, DiscardingAPanelInvalidatesItsPagesAndMenuBar) {
    const int bar = LoadMenuBar(panel, FixturePath().c_str(), fx::MENU);
    ASSERT_GT(bar, 0);
    const int child = LoadPanel(panel, FixturePath().c_str(), fx::POPUP);
    ASSERT_GT(child, 0);
    // The pages come first in the child list, so a panel loaded later stands at the back.
    EXPECT_EQ(GetChildPanels(panel).back(), child);
    EXPECT_EQ(DiscardPanel(pages[0]), UIE_BAD_HANDLE); // a page goes with its panel only

    EXPECT_EQ(DiscardPanel(panel), 0);
    // One discard ends a whole family of handles: the panel, its pages, the child panel and the
    // menu bar. Each is tried through a call of its own kind and has to report a bad handle, not
    // touch a deleted widget.
    EXPECT_EQ(GetPanelWidget(panel), nullptr);
    EXPECT_EQ(SetCtrlVal(pages[0], fx::PAGE_CTRL, 1), UIE_BAD_HANDLE);
    EXPECT_EQ(SetCtrlVal(child, fx::POPUP_BAR, 1.0), UIE_BAD_HANDLE);
    EXPECT_EQ(SetMenuBarAttribute(bar, fx::MENU_EN, ATTR_CHECKED, 1), UIE_BAD_HANDLE);
    EXPECT_EQ(DiscardPanel(panel), UIE_BAD_HANDLE);
    // Handles are not reused.
    const int next = LoadPanel(0, FixturePath().c_str(), fx::MAIN);
    // Later loads get higher numbers, so a stale handle held by a caller cannot come to mean a
    // newer panel.
    EXPECT_GT(next, child);
}

// Each row states how many texts a control has in one slot. A count of 1 with an empty text
// differs from a count of 0: the graph's top axis has a name that happens to be empty, whereas the
// line has no label at all.
TEST_F(PanelsTest, CategoriesAndTextSlotsPerKind) {
    const struct {
        int ctrl;
        int category;
        TextSlot slot;
        int count;
        const char* first; // text 0 of the slot, when count > 0
    } cases[] = {
        {fx::COUNT, CTRL_CAT_LABEL, TextSlot::Label, 1, "Count"},
        {fx::START, CTRL_CAT_LABEL, TextSlot::Label, 1, "Start"},
        {fx::LINKED, CTRL_CAT_LABEL, TextSlot::Label, 1, "Linked"},
        {fx::TICKER, CTRL_CAT_LABEL, TextSlot::Label, 1, "Ticker"},
        {fx::GRP, CTRL_CAT_LABEL, TextSlot::Label, 1, "Settings"},
        {fx::PROGRESS, CTRL_CAT_LABEL, TextSlot::Label, 1, "Progress"},
        {fx::STATUS, CTRL_CAT_MESSAGE, TextSlot::Default, 1, "Ready"},
        {fx::STATUS, CTRL_CAT_MESSAGE, TextSlot::Label, 0, nullptr},
        {fx::NOTE, CTRL_CAT_TEXT, TextSlot::Default, 1, "abc"},
        {fx::NOTE, CTRL_CAT_TEXT, TextSlot::Label, 1, "Note"},
        {fx::RUN, CTRL_CAT_ON_OFF, TextSlot::OnText, 1, "Running"},
        {fx::RUN, CTRL_CAT_ON_OFF, TextSlot::OffText, 1, "Stopped"},
        {fx::CHANNEL, CTRL_CAT_RING, TextSlot::ItemLabel, 3, "Current"},
        {fx::CHANNEL, CTRL_CAT_RING, TextSlot::ItemValue, 0, nullptr},
        {fx::GRAPH, CTRL_CAT_GRAPH, TextSlot::Label, 1, "Signals"},
        {fx::GRAPH, CTRL_CAT_GRAPH, TextSlot::BottomXName, 1, "Sample"},
        {fx::GRAPH, CTRL_CAT_GRAPH, TextSlot::LeftYName, 1, "Left"},
        {fx::GRAPH, CTRL_CAT_GRAPH, TextSlot::RightYName, 1, "Right"},
        {fx::GRAPH, CTRL_CAT_GRAPH, TextSlot::TopXName, 1, ""},
        {fx::GRAPH, CTRL_CAT_GRAPH, TextSlot::BottomXItem, 0, nullptr},
        {fx::GRAPH, CTRL_CAT_GRAPH, TextSlot::LeftYItem, 0, nullptr},
        {fx::GRAPH, CTRL_CAT_GRAPH, TextSlot::Annotation, 0, nullptr},
        {fx::TABS, CTRL_CAT_TAB, TextSlot::TabLabel, 3, "First"},
        {fx::TABS, CTRL_CAT_TAB, TextSlot::Label, 0, nullptr},
        {fx::LINE, CTRL_CAT_NO_TEXT, TextSlot::Label, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ctrl " << c.ctrl << " slot " << int(c.slot));
        EXPECT_EQ(GetCtrlCategory(panel, c.ctrl), c.category);
        EXPECT_EQ(GetCtrlTextCount(panel, c.ctrl, c.slot), c.count);
        std::string text;
        // A slot with no texts refuses index 0 as well, so success here has to agree with the
        // count.
        EXPECT_EQ(GetCtrlText(panel, c.ctrl, c.slot, 0, &text), c.count > 0);
        if (c.count > 0) {
            EXPECT_EQ(text, c.first);
        }
        // For the ring's three item labels this asks for index 3; for an empty slot it repeats
        // index 0.
        EXPECT_FALSE(GetCtrlText(panel, c.ctrl, c.slot, c.count, &text)); // one past the end
    }
    // Errors come back through the same int as the category, so callers have to tell the two apart
    // by value.
    EXPECT_EQ(GetCtrlCategory(panel, 99), UIE_BAD_CONTROL);
    EXPECT_EQ(GetCtrlCategory(999, fx::COUNT), UIE_BAD_HANDLE);
}

TEST_F(PanelsTest, TextsWrittenBySlotShowInTheWidgets) {
    EXPECT_TRUE(SetCtrlText(panel, fx::CHANNEL, TextSlot::ItemLabel, 2, "Lage"));
    char label[16];
    GetLabelFromIndex(panel, fx::CHANNEL, 2, label, sizeof label);
    EXPECT_STREQ(label, "Lage");
    int index = -1;
    // Selects by value, not by label or position. Landing on index 2 shows that renaming the item
    // to "Lage" left its value 9 in place.
    EXPECT_EQ(SetCtrlVal(panel, fx::CHANNEL, 9), 0);
    GetCtrlIndex(panel, fx::CHANNEL, &index);
    EXPECT_EQ(index, 2); // the item keeps its value
    // Writing past the three items is refused and does not append a new one.
    EXPECT_FALSE(SetCtrlText(panel, fx::CHANNEL, TextSlot::ItemLabel, 3, "x"));

    EXPECT_TRUE(SetCtrlText(panel, fx::RUN, TextSlot::OffText, 0, "Aus"));
    std::string text;
    GetCtrlAttribute(panel, fx::RUN, ATTR_OFF_TEXT, &text);
    EXPECT_EQ(text, "Aus");
    // For the message control the Default slot is its value, so GetCtrlVal returns what was
    // written by slot.
    EXPECT_TRUE(SetCtrlText(panel, fx::STATUS, TextSlot::Default, 0, "Bereit"));
    GetCtrlVal(panel, fx::STATUS, &text);
    EXPECT_EQ(text, "Bereit");
    EXPECT_TRUE(SetCtrlText(panel, fx::GRAPH, TextSlot::TopXName, 0, "Zeit oben"));
    GetCtrlText(panel, fx::GRAPH, TextSlot::TopXName, 0, &text);
    EXPECT_EQ(text, "Zeit oben");
    EXPECT_FALSE(SetCtrlText(panel, fx::LINE, TextSlot::Label, 0, "x"));
    // Neither the slot writes nor the SetCtrlVal above may be recorded as events; changes made by
    // the program are silent.
    EXPECT_TRUE(Events().empty());
}

// PanelsTest's setup runs first because the bar is attached to its panel.
class MenuBarTest : public PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        bar = LoadMenuBar(panel, FixturePath().c_str(), fx::MENU);
        ASSERT_GT(bar, 0) << GetLastLoadError();
    }
    // Finds an action anywhere below the panel by its Qt object name, which holds the constant
    // name. Renaming an item's text therefore does not affect the lookup; an unknown name gives
    // null.
    QAction* Action(const char* constantName) const {
        return GetPanelWidget(panel)->findChild<QAction*>(QString::fromLatin1(constantName));
    }
    int bar = 0;
};

TEST_F(MenuBarTest, AttachedToThePanelWithItsTree) {
    EXPECT_EQ(GetPanelMenuBar(panel), bar);
    // A page is a panel too, but does not report the bar of the panel it sits on.
    EXPECT_EQ(GetPanelMenuBar(pages[0]), 0);
    ASSERT_NE(GetPanelWidget(panel)->findChild<QMenuBar*>(), nullptr);
    const std::vector<MenuNode> tree = GetMenuBarTree(bar);
    // Sizes are asserted before the elements are indexed, so a short tree ends the test and does
    // not read past a vector's end.
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].constantName, "FILE");
    ASSERT_EQ(tree[0].children.size(), 2u); // the separator is left out
    EXPECT_EQ(tree[0].children[0].id, fx::MENU_OPEN);
    EXPECT_EQ(tree[0].children[1].name, "Recent");
    ASSERT_EQ(tree[0].children[1].children.size(), 1u);
    EXPECT_EQ(tree[0].children[1].children[0].constantName, "R1");
    EXPECT_EQ(tree[1].name, "Language");
    EXPECT_EQ(tree[1].children[1].id, fx::MENU_DE);
}

TEST_F(MenuBarTest, CheckMarkBoldFaceAndName) {
    int value = -1;
    EXPECT_EQ(GetMenuBarAttribute(bar, fx::MENU_DE, ATTR_CHECKED, &value), 0);
    EXPECT_EQ(value, 1); // from the file
    EXPECT_TRUE(Action("DE")->isChecked());

    // The file starts with DE checked, so DE goes from 1 to 0 and EN gets the mark. Bold is then
    // set on EN alone to show that it does not spread to its neighbour.
    EXPECT_EQ(SetMenuBarAttribute(bar, fx::MENU_DE, ATTR_CHECKED, 0), 0);
    EXPECT_EQ(SetMenuBarAttribute(bar, fx::MENU_EN, ATTR_CHECKED, 1), 0);
    EXPECT_EQ(SetMenuBarAttribute(bar, fx::MENU_EN, ATTR_BOLD, 1), 0);
    EXPECT_TRUE(Action("EN")->isChecked());
    EXPECT_FALSE(Action("DE")->isChecked());
    EXPECT_TRUE(Action("EN")->font().bold());
    EXPECT_FALSE(Action("DE")->font().bold());
    EXPECT_EQ(GetMenuBarAttribute(bar, fx::MENU_EN, ATTR_BOLD, &value), 0);
    EXPECT_EQ(value, 1);

    EXPECT_EQ(SetMenuBarAttribute(bar, fx::MENU_LANG, ATTR_ITEM_NAME, "Sprache"), 0);
    // The UTF-8 bytes of "Ö" stand in a literal of their own: "f" is a hex digit, so joined to the
    // rest the escape \x96 would swallow the following "ff".
    EXPECT_EQ(SetMenuBarAttribute(bar, fx::MENU_OPEN, ATTR_ITEM_NAME,
                                  "\xC3\x96"
                                  "ffnen"),
              0);
    EXPECT_EQ(Action("LANG")->text(), QStringLiteral("Sprache"));
    EXPECT_EQ(Action("OPEN")->text(), QStringLiteral("Öffnen"));
    std::string name;
    EXPECT_EQ(GetMenuBarAttribute(bar, fx::MENU_OPEN, ATTR_ITEM_NAME, &name), 0);
    EXPECT_EQ(name, "\xC3\x96"
                    "ffnen");
    // The tree reports the current name, not the one loaded from the file.
    EXPECT_EQ(GetMenuBarTree(bar)[1].name, "Sprache");
}

TEST_F(MenuBarTest, ConstantNamesCharsetAndBadIds) {
    std::string name;
    // Item id 0 addresses the bar itself, here for its constant name and below for its charset.
    EXPECT_EQ(GetMenuBarAttribute(bar, 0, ATTR_CONSTANT_NAME, &name), 0);
    EXPECT_EQ(name, "MENU");
    EXPECT_EQ(GetMenuBarAttribute(bar, fx::MENU_LANG, ATTR_CONSTANT_NAME, &name), 0);
    EXPECT_EQ(name, "LANG");
    EXPECT_EQ(GetMenuBarAttribute(bar, fx::MENU_R1, ATTR_CONSTANT_NAME, &name), 0);
    EXPECT_EQ(name, "R1");
    int charset = -1;
    EXPECT_EQ(SetMenuBarAttribute(bar, 0, ATTR_CHARSET, 1), 0);
    EXPECT_EQ(GetMenuBarAttribute(bar, 0, ATTR_CHARSET, &charset), 0);
    EXPECT_EQ(charset, 1);
    // Three different errors: an unknown item id, an attribute that menu items do not take, and an
    // unknown bar handle.
    EXPECT_EQ(SetMenuBarAttribute(bar, 42, ATTR_CHECKED, 1), UIE_BAD_INDEX);
    EXPECT_EQ(SetMenuBarAttribute(bar, fx::MENU_EN, ATTR_TITLE, "x"), UIE_BAD_ATTRIBUTE);
    EXPECT_EQ(SetMenuBarAttribute(999, fx::MENU_EN, ATTR_CHECKED, 1), UIE_BAD_HANDLE);
}

TEST_F(MenuBarTest, ChoosingAnItemCallsItsCallbackAndKeepsTheCheckMark) {
    // Triggering a checkable QAction flips its mark, so a plain Qt action would end up unchecked
    // here. The test expects the mark to be 1 again afterwards, in both the attribute and the
    // action.
    Action("DE")->trigger(); // checked by the file
    Action("R1")->trigger(); // in a submenu
    // A call carries the bar, the item and the panel, in that order; an item in a submenu reports
    // the same bar.
    const std::vector<MenuCall> expected = {{bar, fx::MENU_DE, panel}, {bar, fx::MENU_R1, panel}};
    EXPECT_EQ(MenuCalls(), expected);
    int checked = -1;
    GetMenuBarAttribute(bar, fx::MENU_DE, ATTR_CHECKED, &checked);
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(Action("DE")->isChecked()); // the program, not the click, sets the mark
}

TEST_F(MenuBarTest, LoadingAgainReplacesTheMenuBar) {
    const int second = LoadMenuBar(panel, FixturePath().c_str(), fx::MENU);
    ASSERT_GT(second, 0);
    EXPECT_NE(second, bar);
    // A widget released with deleteLater remains a child until its deferred delete runs, and no
    // event loop runs here, so the deletes are delivered by hand before the bars are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(GetPanelMenuBar(panel), second);
    EXPECT_EQ(GetPanelWidget(panel)->findChildren<QMenuBar*>().size(), 1);
    EXPECT_EQ(SetMenuBarAttribute(bar, fx::MENU_EN, ATTR_CHECKED, 1), UIE_BAD_HANDLE);
    // The tree call has no error code to return, so a dead handle gives an empty tree.
    EXPECT_TRUE(GetMenuBarTree(bar).empty());
}

} // namespace
