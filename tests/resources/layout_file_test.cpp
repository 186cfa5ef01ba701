// The window definition file against the program that loads it: every control the code
// addresses sits on its window under its id, with the kind and callback the code relies on;
// ids are unique; every callback name is one the program has; every field can show and take
// the values the program gives it.
#include "layout_document.h"
#include "params/page_fields.h"
#include "state/control_ids.h"
#include "state/manual_ids.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <compare>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

// A missing or non-string value becomes an empty string, so a comparison with "" also accepts an
// absent key.
std::string str(const QJsonValue& v) {
    return v.toString().toStdString();
}

// One expected control. The id comes from the program's own constants and the texts from the
// layout, so a row ties the two together.
struct Addressed {
    const char* window;
    int id;
    const char* constantName;
    const char* kind;
    const char* callback; // "" = none
};

// Every control the code addresses by id, and the command buttons it reaches by callback.
constexpr Addressed kAddressed[] = {
    {"PANEL", PANEL_COMPORT, "COMPORT", "ring", "PortSelectorCB"},
    {"PANEL", PANEL_BAUDRATE, "BAUDRATE", "ring", ""},
    {"PANEL", PANEL_CONNECT, "CONNECT", "switch", "connect_CB"},
    {"PANEL", PANEL_TAB, "TAB", "tab", ""},
    {"PANEL", PANEL_LIVE_R7, "LIVE_R7", "numeric", ""},
    {"PANEL", PANEL_LIVE_R5_R6, "LIVE_R5_R6", "numeric", ""},
    {"PANEL", PANEL_LIVE_R8, "LIVE_R8", "numeric", ""},
    {"PANEL", PANEL_LIVE_R4, "LIVE_R4", "numeric", ""},
    {"PANEL", PANEL_LIVE_R2, "LIVE_R2", "numeric", ""},
    {"PANEL", PANEL_GRAPH, "GRAPH", "graph", "updatemaker"},
    {"PANEL", PANEL_CHANNEL_A, "CHANNEL_A", "ring", ""},
    {"PANEL", PANEL_ACQ_PAUSE, "ACQ_PAUSE", "numeric", ""},
    {"PANEL", PANEL_CHANNEL_B, "CHANNEL_B", "ring", ""},
    {"PANEL", PANEL_SAMPLE_TIME, "SAMPLE_TIME", "numeric", ""},
    {"PANEL", PANEL_ACQ_RUN, "ACQ_RUN", "switch", "DataAcq_CB"},
    {"PANEL", PANEL_CURSOR_B, "CURSOR_B", "numeric", ""},
    {"PANEL", PANEL_CURSOR_A, "CURSOR_A", "numeric", ""},
    {"PANEL", PANEL_ACQ_CONTINUOUS, "ACQ_CONTINUOUS", "switch", ""},
    {"PANEL", PANEL_CURSOR_X, "CURSOR_X", "numeric", ""},
    {"PANEL", PANEL_STATUS_BIT10, "STATUS_BIT10", "led", ""},
    {"PANEL", PANEL_STATUS_BIT8, "STATUS_BIT8", "led", ""},
    {"PANEL", PANEL_STATUS_BIT1, "STATUS_BIT1", "led", ""},
    {"PANEL", PANEL_STATUS_BIT3, "STATUS_BIT3", "led", ""},
    {"PANEL", PANEL_STATUS_BIT5, "STATUS_BIT5", "led", ""},
    {"PANEL", PANEL_STATUS_BIT9, "STATUS_BIT9", "led", ""},
    {"PANEL", PANEL_VERSION, "VERSION", "numeric", ""},
    {"PANEL", PANEL_LINKED, "LINKED", "led", ""},
    {"PANEL", PANEL_TIMER, "TIMER", "timer", "TIMERCB"},
    {"PANEL", PANEL_DEVICE, "DEVICE", "numeric", ""},
    {"PANEL", PANEL_HELP, "HELP", "button", "HelpCB"},
    {"PANEL", PANEL_QUIT, "QUIT", "button", "quitCB"},
    {"PANEL", PANEL_RESET_PARAMS, "RESET_PARAMS", "button", "RestparametersCB"},
    {"PANEL", PANEL_SAVE_TO_DRIVE, "SAVE_TO_DRIVE", "button", "SaveToDriver_CB"},
    {"PANEL", PANEL_LOAD_FILE, "LOAD_FILE", "button", "LoadFromDisk_CB"},
    {"PANEL", PANEL_SAVE_FILE, "SAVE_FILE", "button", "SaveToDisk_CB"},

    {"TAB1", TAB1_MODE_SELECT, "MODE_SELECT", "numeric", "ParaSet_CB1"},
    {"TAB1", TAB1_R10_BITS8_9, "R10_BITS8_9", "numeric", "ParaSet_CB1"},
    {"TAB1", TAB1_R10_BIT1, "R10_BIT1", "ring", "ParaSet_CB1"},
    {"TAB1", TAB1_R9_BIT7, "R9_BIT7", "ring", "ParaSet_CB1"},
    {"TAB1", TAB1_R84, "R84", "numeric", "ParaSet_CB1"},
    {"TAB1", TAB1_R9_BIT3, "R9_BIT3", "ring", "ParaSet_CB1"},
    {"TAB1", TAB1_R10_BIT3, "R10_BIT3", "ring", "ParaSet_CB1"},
    {"TAB1", TAB1_R10_BITS4_5, "R10_BITS4_5", "numeric", "ParaSet_CB1"},
    {"TAB1", TAB1_R10_BIT11, "R10_BIT11", "ring", "ParaSet_CB1"},
    {"TAB1", TAB1_R9_BITS4_6, "R9_BITS4_6", "numeric", "ParaSet_CB1"},
    {"TAB1", TAB1_R9_BITS0_2, "R9_BITS0_2", "numeric", "ParaSet_CB1"},
    {"TAB1", TAB1_R22, "R22", "numeric", "ParaSet_CB1"},
    {"TAB1", TAB1_R21, "R21", "numeric", "ParaSet_CB1"},

    {"TAB2", TAB2_R11, "R11", "numeric", "ParaSet_CB2"},
    {"TAB2", TAB2_R12, "R12", "numeric", "ParaSet_CB2"},
    {"TAB2", TAB2_R20, "R20", "numeric", "ParaSet_CB2"},
    {"TAB2", TAB2_R15, "R15", "numeric", "ParaSet_CB2"},
    {"TAB2", TAB2_R26, "R26", "numeric", "ParaSet_CB2"},
    {"TAB2", TAB2_R27, "R27", "numeric", "ParaSet_CB2"},
    {"TAB2", TAB2_R16, "R16", "numeric", "ParaSet_CB2"},
    {"TAB2", TAB2_R19, "R19", "numeric", "ParaSet_CB2"},
    {"TAB2", TAB2_R28, "R28", "numeric", "ParaSet_CB2"},
    {"TAB2", TAB2_R29, "R29", "numeric", "ParaSet_CB2"},
    {"TAB2", TAB2_R31, "R31", "numeric", "ParaSet_CB2"},
    {"TAB2", TAB2_R30, "R30", "numeric", "ParaSet_CB2"},

    {"TAB3", TAB3_R37, "R37", "numeric", "ParaSet_CB3"},
    {"TAB3", TAB3_STEP_PARAM_1, "STEP_PARAM_1", "numeric", "ParaSet_CB3"},
    {"TAB3", TAB3_STEP_PARAM_2, "STEP_PARAM_2", "numeric", "ParaSet_CB3"},
    {"TAB3", TAB3_STEP_PARAM_3, "STEP_PARAM_3", "numeric", "ParaSet_CB3"},
    {"TAB3", TAB3_STEP_PARAM_4, "STEP_PARAM_4", "numeric", ""},
    {"TAB3", TAB3_R41, "R41", "numeric", "ParaSet_CB3"},
    {"TAB3", TAB3_R40, "R40", "numeric", "ParaSet_CB3"},
    {"TAB3", TAB3_R42, "R42", "numeric", "ParaSet_CB3"},
    {"TAB3", TAB3_R39, "R39", "numeric", ""},
    {"TAB3", TAB3_R38, "R38", "numeric", ""},
    {"TAB3", TAB3_STEP_TEST_START, "STEP_TEST_START", "button", "iStepTest_CB"},

    {"TAB4", TAB4_R51, "R51", "numeric", "ParaSet_CB4"},
    {"TAB4", TAB4_R54, "R54", "numeric", "ParaSet_CB4"},
    {"TAB4", TAB4_R52, "R52", "numeric", "ParaSet_CB4"},
    {"TAB4", TAB4_R53, "R53", "numeric", "ParaSet_CB4"},
    {"TAB4", TAB4_R55, "R55", "numeric", "ParaSet_CB4"},

    {"TAB5", TAB5_R56, "R56", "numeric", "ParaSet_CB5"},
    {"TAB5", TAB5_R57, "R57", "numeric", "ParaSet_CB5"},
    {"TAB5", TAB5_R62, "R62", "numeric", "ParaSet_CB5"},
    {"TAB5", TAB5_R59, "R59", "numeric", "ParaSet_CB5"},
    {"TAB5", TAB5_R60, "R60", "numeric", "ParaSet_CB5"},
    {"TAB5", TAB5_R61, "R61", "numeric", "ParaSet_CB5"},
    {"TAB5", TAB5_R63, "R63", "numeric", "ParaSet_CB5"},

    {"TAB6", TAB6_R66_R67, "R66_R67", "numeric", "ParaSet_CB6"},
    {"TAB6", TAB6_R68_R69, "R68_R69", "numeric", "ParaSet_CB6"},
    {"TAB6", TAB6_R70_R71, "R70_R71", "numeric", "ParaSet_CB6"},
    {"TAB6", TAB6_HOLD_CMD4, "HOLD_CMD4", "button", "MotionTestCB"},
    {"TAB6", TAB6_R86, "R86", "numeric", "ParaSet_CB6"},
    {"TAB6", TAB6_HOLD_CMD3, "HOLD_CMD3", "button", "MotionTestCB"},
    {"TAB6", TAB6_START_CMD2, "START_CMD2", "button", "MotionTestCB"},
    {"TAB6", TAB6_START_CMD1, "START_CMD1", "button", "MotionTestCB"},
    {"TAB6", TAB6_R85, "R85", "numeric", "ParaSet_CB6"},
    {"TAB6", TAB6_R78, "R78", "numeric", "ParaSet_CB6"},
    {"TAB6", TAB6_MOTION_SWITCH, "MOTION_SWITCH", "switch", "MotionTestCB"},
    {"TAB6", TAB6_R87, "R87", "numeric", "ParaSet_CB6"},
    {"TAB6", TAB6_CLEAR_COUNTER, "CLEAR_COUNTER", "button", "ClearPulCntCB"},

    {"PROGRESS", PROGRESS_BAR, "BAR", "progress", ""},
};

class LayoutFile : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works on an empty
    // document after a failed read.
    void SetUp() override { ASSERT_EQ(Layout().error, "") << LayoutPath().toStdString(); }
    // Refers to the one shared document; nothing is parsed again per test.
    const LayoutDocument& doc = Layout();
};

TEST_F(LayoutFile, HoldsTheTwoPanelsAndTheMenuBarTheProgramLoads) {
    // A missing format key reads as 0 and fails here.
    EXPECT_EQ(doc.root.value("format").toInt(), 1);
    const std::pair<int, const char*> panels[] = {{PANEL, "PANEL"}, {PROGRESS, "PROGRESS"}};
    for (auto [resource, name] : panels) {
        // All matches are counted, not just the first: 0 means the panel is missing, 2 that its
        // resource number is ambiguous.
        int found = 0;
        for (const QJsonValue& v : doc.root.value("panels").toArray())
            if (v.toObject().value("resource").toInt() == resource) {
                ++found;
                EXPECT_EQ(str(v.toObject().value("constantName")), name);
            }
        EXPECT_EQ(found, 1) << "panel resource " << resource;
    }
    EXPECT_EQ(str(doc.menuBar(MENUBAR).value("constantName")), "MENU");
    // at() throws if the window is missing, which GoogleTest reports as a failure of this test.
    EXPECT_EQ(str(doc.windows.at("PANEL").value("callback")), "panelCB");
}

TEST_F(LayoutFile, EveryAddressedControlHasItsIdKindAndCallback) {
    for (const Addressed& a : kAddressed) {
        SCOPED_TRACE(std::string(a.window) + "_" + a.constantName);
        const QJsonObject c = doc.control(a.window, a.id);
        // A missing control ends the test at this row, while a wrong name, kind or callback is
        // reported and the remaining rows are still checked.
        ASSERT_FALSE(c.isEmpty()) << "no control with id " << a.id;
        EXPECT_EQ(str(c.value("constantName")), a.constantName);
        EXPECT_EQ(str(c.value("kind")), a.kind);
        // Works in both directions: a row with "" fails if the layout gives that control a
        // callback.
        EXPECT_EQ(str(c.value("callback")), a.callback);
    }
}

TEST_F(LayoutFile, TabControlHoldsTheSixPagesInOrder) {
    const QJsonArray pages = doc.control("PANEL", PANEL_TAB).value("pages").toArray();
    // Guards the indexing below, which relies on six entries.
    ASSERT_EQ(pages.size(), 6);
    for (int i = 0; i < 6; ++i) {
        // Index 0 must be TAB1 and index 5 TAB6, so swapping two pages in the file fails even if
        // both are intact.
        EXPECT_EQ(str(pages[i].toObject().value("constantName")), "TAB" + std::to_string(i + 1));
        EXPECT_FALSE(pages[i].toObject().value("title").toString().isEmpty());
        // A page belongs to its tab control and must not carry a panel resource number of its own.
        EXPECT_FALSE(pages[i].toObject().contains("resource"));
    }
}

TEST_F(LayoutFile, IdsAndConstantNamesAreUniqueOnEachWindow) {
    for (const auto& [window, panel] : doc.windows) {
        // Both sets start empty for each window, so two windows may use the same id but one window
        // may not use it twice, not even inside a group.
        std::set<int> ids;
        std::set<std::string> names;
        for (const QJsonObject& c : doc.controls(window)) {
            const int id = c.value("id").toInt();
            const std::string name = str(c.value("constantName"));
            // A missing id reads as 0 and is caught here.
            EXPECT_GT(id, 0) << window << "_" << name;
            // insert() reports false in second when the value was already present.
            EXPECT_TRUE(ids.insert(id).second) << window << ": id " << id << " twice";
            EXPECT_FALSE(name.empty()) << window << ": control " << id << " has no name";
            EXPECT_TRUE(names.insert(name).second) << window << ": " << name << " twice";
        }
    }
    std::set<int> menuIds;
    for (const QJsonObject& entry : MenuEntries(doc.menuBar(MENUBAR))) {
        // Separators need no id. Without this skip, several of them lacking one would all read as
        // 0 and count as duplicates.
        if (entry.value("separator").toBool()) continue;
        EXPECT_TRUE(menuIds.insert(entry.value("id").toInt()).second)
            << "menu id " << entry.value("id").toInt() << " twice";
    }
}

TEST_F(LayoutFile, EveryCallbackNameIsAProgramCallbackOfTheRightSignature) {
    for (const auto& [window, panel] : doc.windows) {
        // Tab pages are windows too, so a callback on a page is held to the panel list as well.
        if (panel.contains("callback")) {
            EXPECT_TRUE(PanelCallbackNames().count(str(panel.value("callback")))) << window;
        }
        for (const QJsonObject& c : doc.controls(window)) {
            // An absent key is fine, but a key with an empty text is looked up and fails, since
            // the list holds no empty name.
            if (!c.contains("callback")) continue;
            EXPECT_TRUE(ControlCallbackNames().count(str(c.value("callback"))))
                << window << "_" << str(c.value("constantName")) << ": "
                << str(c.value("callback"));
        }
    }
    for (const QJsonObject& entry : MenuEntries(doc.menuBar(MENUBAR))) {
        if (!entry.contains("callback")) continue;
        EXPECT_TRUE(MenuCallbackNames().count(str(entry.value("callback"))))
            << str(entry.value("constantName"));
    }
}

TEST_F(LayoutFile, MenuBarOffersBothLanguagesAndTheWebPage) {
    struct Item {
        int menu, id;
        const char* constantName;
        const char* callback;
    };
    const Item items[] = {{MENU_LANGUAGE, MENU_ENGLISH, "ENGLISH", "SetLanguageEN"},
                          {MENU_LANGUAGE, MENU_GERMAN, "GERMAN", "SetLanguageDE"},
                          {MENU_HELP, MENU_WEBSITE, "WEBSITE", "Openwebsite"},
                          {MENU_HELP, MENU_MANUAL, "MANUAL", "OpenManual"}};
    // Only the top level is searched for the menu and only its direct items for the entry, so an
    // item moved into a submenu fails.
    const QJsonArray menus = doc.menuBar(MENUBAR).value("menus").toArray();
    for (const Item& item : items) {
        SCOPED_TRACE(item.constantName);
        QJsonObject menu;
        for (const QJsonValue& m : menus)
            if (m.toObject().value("id").toInt() == item.menu) menu = m.toObject();
        ASSERT_FALSE(menu.isEmpty()) << "no menu " << item.menu;
        // Stays empty when no item has the id; the name then reads as "" and the comparison below
        // fails.
        QJsonObject found;
        for (const QJsonValue& i : menu.value("items").toArray())
            if (i.toObject().value("id").toInt() == item.id) found = i.toObject();
        EXPECT_EQ(str(found.value("constantName")), item.constantName);
        EXPECT_EQ(str(found.value("callback")), item.callback);
    }
}

// The interval of values a control must be able to hold.
struct Span {
    // Both ends are included. A double holds every 32-bit integer exactly and also serves the
    // displays with decimals.
    double lo, hi;
};
constexpr Span kUnsigned16{0, 65535};
constexpr Span kSigned16{-32768, 32767};
constexpr Span kSigned32{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};

std::set<int> ringValues(const QJsonObject& c) {
    // A set hides repeated values; where repeats matter, the caller compares its size with the
    // number of items.
    std::set<int> values;
    for (const QJsonValue& item : c.value("items").toArray())
        values.insert(item.toObject().value("value").toInt());
    return values;
}

// A field must show every value the display refresh can give it. A bit field gets only the
// values of its width, and must take no others: the handler would cut them silently.
void expectIntegerField(const QJsonObject& c, Span need, bool exact, const std::string& what) {
    SCOPED_TRACE(what);
    const std::string kind = str(c.value("kind"));
    if (kind == "ring") {
        // Every value of the span is listed, so a ring suits only narrow fields. One bit gives {0,
        // 1}. The match must be exact whatever the exact argument says, because a ring can show
        // nothing but its items.
        std::set<int> all;
        for (int v = static_cast<int>(need.lo); v <= static_cast<int>(need.hi); ++v)
            all.insert(v);
        EXPECT_EQ(ringValues(c), all) << "ring items must be exactly the field's values";
        return;
    }
    // A fatal failure here leaves only this helper; the calling test goes on with its next field.
    ASSERT_EQ(kind, "numeric");
    EXPECT_EQ(str(c.value("dataType")), "int");
    const double lo = c.value("min").toDouble(), hi = c.value("max").toDouble();
    // A missing limit reads as 0. With a needed range of 0 to 3, a field without a maximum
    // therefore fails at the next check.
    EXPECT_LE(lo, need.lo);
    EXPECT_GE(hi, need.hi);
    // The user cannot type into an indicator, so a range wider than needed does no harm there.
    if (exact && !c.value("indicator").toBool()) {
        EXPECT_EQ(lo, need.lo);
        EXPECT_EQ(hi, need.hi);
    }
}

TEST_F(LayoutFile, PageFieldsShowEveryValueTheRefreshGivesThem) {
    // Register fields show the image entry unchanged, which a parameter file can set to any
    // 32-bit value; pairs are 32-bit values anyway.
    for (const PageField& f : PlainPageFields()) {
        // The page number selects the window: page 2 is looked up as TAB2.
        const std::string window = "TAB" + std::to_string(f.page);
        const QJsonObject c = doc.control(window, f.ctrl);
        ASSERT_FALSE(c.isEmpty()) << window << " id " << f.ctrl;
        expectIntegerField(c, kSigned32, false, window + "_" + str(c.value("constantName")));
    }
    for (int ctrl : {TAB1_MODE_SELECT, TAB1_R84}) {
        // Null means the program has no editable field with this id on page 1; the test then stops
        // instead of checking a control the program does not edit.
        ASSERT_NE(FindEditableField(1, ctrl), nullptr);
        expectIntegerField(doc.control("TAB1", ctrl), kSigned32, false,
                           "TAB1 id " + std::to_string(ctrl));
    }
    for (auto fields : {Reg9Fields(), Reg10Fields()})
        for (const BitFieldCtrl& f : fields) {
            // A field of width 3 holds (1 << 3) - 1 = 7 at most, so it needs 0 to 7; width 1 needs
            // 0 to 1.
            const Span bits{0, static_cast<double>((1 << f.width) - 1)};
            // Exact, because a larger number typed into a bit field would lose its upper bits.
            expectIntegerField(doc.control("TAB1", f.ctrl), bits, true,
                               "TAB1 id " + std::to_string(f.ctrl));
        }
}

TEST_F(LayoutFile, LiveDisplaysShowTheFullRangeOfTheirConversion) {
    struct Display {
        int id;
        // Limits after scaling. The largest unsigned 32-bit number, 4294967295, shown in
        // hundredths is 42949672.95; 65535 shown in tenths is 6553.5.
        Span need;
        int precision; // real displays: decimals the scale needs; -1 for integer displays
    };
    // The refresh also shows what a parameter file put into the image: register 4 unchanged,
    // register 2 as an unsigned 32-bit number.
    const Display displays[] = {
        {PANEL_LIVE_R2, {0, 42949672.95}, 2}, {PANEL_LIVE_R4, kSigned32, -1},
        {PANEL_LIVE_R5_R6, kSigned32, -1},    {PANEL_LIVE_R7, kSigned16, -1},
        {PANEL_LIVE_R8, kSigned16, -1},       {PANEL_DEVICE, kUnsigned16, -1},
        {PANEL_VERSION, {0, 6553.5}, 1},
    };
    for (const Display& d : displays) {
        const QJsonObject c = doc.control("PANEL", d.id);
        SCOPED_TRACE(str(c.value("constantName")));
        // These controls only display values, so the user must not be able to edit them.
        EXPECT_TRUE(c.value("indicator").toBool());
        // The sign of precision picks the type: -1 asks for an integer display, 0 or more for a
        // real one.
        EXPECT_EQ(str(c.value("dataType")), d.precision < 0 ? "int" : "double");
        if (d.precision >= 0) {
            // A lower bound only; extra decimals are allowed, fewer would hide digits of the
            // value.
            EXPECT_GE(c.value("precision").toInt(), d.precision);
        }
        // The limits may be wider than the conversion needs but never narrower.
        EXPECT_LE(c.value("min").toDouble(), d.need.lo);
        EXPECT_GE(c.value("max").toDouble(), d.need.hi);
    }
}

TEST_F(LayoutFile, OnlyTheControlsTheConnectionUndimsStartDimmed) {
    // Nothing else in the program undims a control, so any other would stay dimmed for good.
    const std::set<std::pair<std::string, int>> undimmed{
        {"TAB1", TAB1_R9_BITS4_6}, {"TAB1", TAB1_R9_BIT7}, {"PANEL", PANEL_STATUS_BIT10}};
    // Pairs of window and id, since an id alone is unique only within its window.
    std::set<std::pair<std::string, int>> dimmed;
    for (const auto& [window, panel] : doc.windows)
        for (const QJsonObject& c : doc.controls(window))
            if (c.value("dimmed").toBool()) dimmed.insert({window, c.value("id").toInt()});
    // Comparing whole sets catches both mistakes: a further control that starts dimmed, and one of
    // these three that starts enabled.
    EXPECT_EQ(dimmed, undimmed);
}

TEST_F(LayoutFile, MotionButtonsThatActOnThePressReportIt) {
    // A hold-to-run button reports its press before the commit even when it is worked with the
    // space bar; a plain button reports only the commit there. A press that is broken off is
    // reported as lost, which lets a held command end.
    for (int id : {TAB6_HOLD_CMD4, TAB6_HOLD_CMD3, TAB6_START_CMD2, TAB6_START_CMD1})
        EXPECT_TRUE(doc.control("TAB6", id).value("holdToRun").toBool()) << "TAB6 id " << id;
}

TEST_F(LayoutFile, StatusPollFitsItsIntervalAtTheSlowestBaudRate) {
    const QJsonObject timer = doc.control("PANEL", PANEL_TIMER);
    // An absent key counts as enabled, so the layout has to say false explicitly.
    EXPECT_FALSE(timer.value("enabled").toBool(true)) << "the connection enables it";
    const double interval = timer.value("interval").toDouble();
    // The set is sorted, so its first element is the lowest rate and gives the longest poll.
    const std::set<int> rates = ringValues(doc.control("PANEL", PANEL_BAUDRATE));
    // Without any rate, reading the first element below would be undefined.
    ASSERT_FALSE(rates.empty());
    // Request 8 bytes, answer 5 + 2 x 8 bytes, 10 bits a byte on the line.
    const double pollSeconds = (8 + 21) * 10.0 / *rates.begin();
    // Request and answer make 29 bytes or 290 bits. At 9600 baud, for example, that takes about
    // 0.03 s, so the interval would have to be at least about 0.12 s.
    EXPECT_LE(pollSeconds, interval / 4) << "the poll would hold the line most of the time";
    // Together with the check above this bounds the interval from both sides, so a slower lowest
    // baud rate pushes the allowed minimum towards this one-second maximum.
    EXPECT_LE(interval, 1.0) << "live values would lag";
}

TEST_F(LayoutFile, RingsSelectOneOfTheirOwnItems) {
    for (const auto& [window, panel] : doc.windows)
        for (const QJsonObject& c : doc.controls(window)) {
            if (str(c.value("kind")) != "ring") continue;
            SCOPED_TRACE(window + "_" + str(c.value("constantName")));
            const QJsonArray items = c.value("items").toArray();
            // Items with the values 1, 2, 2 form a set of two against three items and fail.
            EXPECT_EQ(ringValues(c).size(), static_cast<size_t>(items.size()))
                << "item values repeat";
            // A ring without items has nothing to select and is left out.
            if (!items.isEmpty()) {
                // A missing start value reads as 0, so it passes only when one of the items has
                // the value 0.
                EXPECT_TRUE(ringValues(c).count(c.value("value").toInt()));
            }
        }
}

TEST_F(LayoutFile, ChannelListsFitTheRecorderAndNameThePlots) {
    for (int id : {PANEL_CHANNEL_A, PANEL_CHANNEL_B}) {
        const QJsonObject ring = doc.control("PANEL", id);
        SCOPED_TRACE(str(ring.value("constantName")));
        // With fewer than two items, the two rings could never show different channels.
        EXPECT_GE(ring.value("items").toArray().size(), 2);
        for (const QJsonValue& item : ring.value("items").toArray()) {
            // The limit of 31 leaves one byte for the terminating zero. It counts UTF-8 bytes and
            // not characters: an umlaut or a Greek letter takes two.
            const QJsonObject i = item.toObject();
            // The label is fetched into a 32-byte buffer to name the plot and its axis.
            EXPECT_LE(i.value("label").toString().toUtf8().size(), 31) << str(i.value("label"));
            // Each channel value has to fit into an unsigned 16-bit number, both ends included.
            EXPECT_GE(i.value("value").toInt(), kUnsigned16.lo);
            EXPECT_LE(i.value("value").toInt(), kUnsigned16.hi);
        }
    }
    // Both rings must offer the same channels. Only the values are compared, so the order and the
    // labels may differ.
    EXPECT_EQ(ringValues(doc.control("PANEL", PANEL_CHANNEL_A)),
              ringValues(doc.control("PANEL", PANEL_CHANNEL_B)));
}

TEST_F(LayoutFile, AcquisitionSettingsStayWithinWhatTheDriveAndTheWaitsTake) {
    const QJsonObject sampleTime = doc.control("PANEL", PANEL_SAMPLE_TIME);
    EXPECT_EQ(str(sampleTime.value("dataType")), "int");
    // A missing minimum reads as 0 and fails here, whereas the pause below accepts 0 as its
    // minimum.
    EXPECT_GE(sampleTime.value("min").toDouble(), 1) << "T = 0 records nothing";
    EXPECT_LE(sampleTime.value("max").toDouble(), kUnsigned16.hi) << "register 82 is 16 bits";
    const QJsonObject pause = doc.control("PANEL", PANEL_ACQ_PAUSE);
    EXPECT_EQ(str(pause.value("dataType")), "int");
    EXPECT_GE(pause.value("min").toDouble(), 0);
    const QJsonObject graph = doc.control("PANEL", PANEL_GRAPH);
    // An absent key reads as false, so the cursor must be switched on explicitly in the layout.
    EXPECT_TRUE(graph.value("cursor").toBool()) << "the readout follows cursor 1";
    const QJsonObject bar = doc.control("PROGRESS", PROGRESS_BAR);
    // The bar's scale is fixed at 0 to 100, so progress is given in percent. An absent minimum
    // passes as 0, but the maximum has to be written out.
    EXPECT_EQ(bar.value("min").toDouble(), 0);
    EXPECT_EQ(bar.value("max").toDouble(), 100);
}

// Grid cells a control covers in its parent's grid.
struct Cell {
    int row, col;
    // std::set needs an ordering; the default one compares the row first and then the column.
    auto operator<=>(const Cell&) const = default;
};

void expectNoOverlap(const QJsonArray& list, const std::string& where) {
    // Belongs to one grid only. Each group gets its own set through the recursion, because its
    // members count rows and columns from the group's own corner.
    std::set<Cell> taken;
    for (const QJsonValue& v : list) {
        const QJsonObject c = v.toObject();
        const std::string name = where + "_" + str(c.value("constantName"));
        if (str(c.value("kind")) == "timer") continue; // never shown
        // Without this check a control lacking a position would read as row 0, column 0 and be
        // blamed for an overlap. A failure ends the check of this grid only.
        ASSERT_TRUE(c.contains("row") && c.contains("col")) << name << " has no grid cell";
        const int row = c.value("row").toInt(), col = c.value("col").toInt();
        // A control without a span covers one row and one column.
        const int rows = c.value("rowSpan").toInt(1), cols = c.value("colSpan").toInt(1);
        // A span of 0 would make the loops below cover nothing, and the control could then never
        // collide.
        EXPECT_TRUE(row >= 0 && col >= 0 && rows >= 1 && cols >= 1) << name;
        // A control at row 2, column 0 with a column span of 3 takes (2,0), (2,1) and (2,2);
        // another one starting at (2,2) is then reported with that cell.
        for (int r = row; r < row + rows; ++r)
            for (int k = col; k < col + cols; ++k)
                EXPECT_TRUE(taken.insert({r, k}).second)
                    << name << " overlaps another control at row " << r << ", column " << k;
        // The group itself has already taken its cells in this grid. Its name becomes the prefix
        // for its members, so a message shows the whole path.
        if (str(c.value("kind")) == "group") expectNoOverlap(c.value("controls").toArray(), name);
    }
}

TEST_F(LayoutFile, NoTwoControlsShareAGridCell) {
    // Tab pages are entries of their own in this map, so each is checked as a separate grid, while
    // the tab control just takes its cells on the panel.
    for (const auto& [window, panel] : doc.windows)
        expectNoOverlap(panel.value("controls").toArray(), window);
}

} // namespace
