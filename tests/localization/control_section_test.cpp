/*
 * Checks how an INI section written for one control becomes a list of text changes. Hand-built
 * CtrlStock values say how many texts of each slot a control has, and the cases pair them with
 * section text and the expected result of ReadControlSection. A text is found by its item name,
 * but its flag is found by position, so the order and number of flags decide most outcomes. The
 * schema tests run the other way: they write a section from ControlSectionSchema and expect the
 * reader to return the control's texts from it.
 */
#include "localization/control_section.h"

#include "localization/flag_string.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// GoogleTest finds PrintTo by argument-dependent lookup, so it stands outside the anonymous
// namespace, where that lookup would miss it. The slot prints as its enum number.
void PrintTo(const TextChange& c, std::ostream* os) {
    *os << "{slot " << static_cast<int>(c.slot) << ", " << c.index << ", \"" << c.text << "\"}";
}

namespace {

using S = TextSlot;
using Changes = std::optional<std::vector<TextChange>>;

// Builds the stock of a control from slot and count pairs; a slot left out keeps the count of a
// default CtrlStock. The category is what the section's Type has to match.
CtrlStock control(int category, std::initializer_list<std::pair<TextSlot, int>> counts) {
    CtrlStock stock;
    // One fixed name is enough, since the tests hand the section name P_C to the reader
    // themselves.
    stock.constantName = "C";
    stock.category = category;
    for (auto [slot, n] : counts)
        stock.setCount(slot, n);
    return stock;
}

// "Flags = ..." for flags given as letters, e.g. "vuv".
std::string flags(const std::string& letters) {
    // The letters are the flag bytes themselves, one per text in flag order. They are written
    // encoded, not raw: three letters such as "vvv" become four characters.
    return "Flags = " + EncodeFlagString(std::vector<uint8_t>(letters.begin(), letters.end())) +
           "\n";
}

// A single text, so the smallest valid flag list has one entry.
const CtrlStock kNumeric = control(CTRL_CAT_LABEL, {{S::Label, 1}});
// Two texts whose flags come in the order label, default; "uv" therefore takes the default text
// from the file and leaves the label.
const CtrlStock kTextField = control(CTRL_CAT_TEXT, {{S::Label, 1}, {S::Default, 1}});
const CtrlStock kMessage = control(CTRL_CAT_MESSAGE, {{S::Default, 1}});
const CtrlStock kSwitch =
    control(CTRL_CAT_ON_OFF, {{S::Label, 1}, {S::OnText, 1}, {S::OffText, 1}});
// Four texts: the label's flag comes first, then one flag for each item label.
const CtrlStock kRing = control(CTRL_CAT_RING, {{S::Label, 1}, {S::ItemLabel, 3}});
// The only ring here with text values. It shows where the value flags begin: after the label and
// the item labels.
const CtrlStock kTextRing =
    control(CTRL_CAT_RING, {{S::Label, 1}, {S::ItemLabel, 2}, {S::ItemValue, 2}});
// A tab control has no label of its own, so its first flag already belongs to TabLabel_0.
const CtrlStock kTab = control(CTRL_CAT_TAB, {{S::TabLabel, 3}});
// A graph as our layout has it: label, bottom X and both Y names, no axis items.
const CtrlStock kGraph = control(
    CTRL_CAT_GRAPH, {{S::Label, 1}, {S::BottomXName, 1}, {S::LeftYName, 1}, {S::RightYName, 1}});
// A graph with axis items and an annotation, to place the item flags.
const CtrlStock kGraphWithItems = control(CTRL_CAT_GRAPH, {{S::Label, 1},
                                                           {S::BottomXName, 1},
                                                           {S::TopXName, 1},
                                                           {S::LeftYName, 1},
                                                           {S::RightYName, 1},
                                                           {S::BottomXItem, 2},
                                                           {S::LeftYItem, 1},
                                                           {S::Annotation, 1}});

// One section text and what reading it should give. The cases fill it by position, so a new member
// must go behind the existing ones or every case has to change.
struct SectionCase {
    const char* what;
    CtrlStock ctrl;
    // Without the header line, which the test puts in front.
    std::string section; // items of section [P_C]
    Changes expected;
    // Used by the cases that name no version; the graph cases for 101 and 100 set it as their last
    // value.
    int version = 102;

    // Prints the case name instead of the raw bytes GoogleTest shows for a type it cannot print.
    friend void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.what; }
};

class ControlSectionTest : public testing::TestWithParam<SectionCase> {};

// Compares the whole result, so the changes must also come in flag order, and a refused section
// differs from one that is read but changes nothing.
TEST_P(ControlSectionTest, ReadsTheTextsTheFileReplaces) {
    const SectionCase& c = GetParam();
    IniText ini;
    // The header is written even for an empty section, so the case "no section" really tests a
    // section without items.
    ini.parse("[P_C]\n" + c.section);
    EXPECT_EQ(ReadControlSection(ini, "P_C", c.ctrl, c.version), c.expected) << c.what;
}

// The section is refused as a whole: not even a text with a valid flag is taken from it.
const Changes kKeepsAll = std::nullopt;
// The section is accepted, but no text is to be replaced. An optional holding an empty list is not
// equal to an empty optional, so the cases keep the two outcomes apart.
const Changes kNoChange = std::vector<TextChange>{};

// For these fixed sets of texts the number of flags must match exactly: a text field takes two, so
// "vvv" refuses the section, and a switch with three texts is refused with one flag. Type must be
// a clean number equal to the category; "2x" does not pass as 2. A text flagged v but absent from
// the section keeps what it had rather than being emptied.
INSTANTIATE_TEST_SUITE_P(
    LabelTextMessageSwitch, ControlSectionTest,
    testing::Values(
        SectionCase{"label", kNumeric, "Type = 2\n" + flags("v") + "Label = \"Drehzahl\"\n",
                    std::vector<TextChange>{{S::Label, 0, "Drehzahl"}}},
        SectionCase{"label flagged u", kNumeric, "Type = 2\n" + flags("u") + "Label = \"x\"\n",
                    kNoChange},
        SectionCase{"flagged label missing keeps it", kNumeric, "Type = 2\n" + flags("v"),
                    kNoChange},
        SectionCase{"two flags for a label", kNumeric,
                    "Type = 2\n" + flags("vv") + "Label = \"x\"\n", kKeepsAll},
        SectionCase{"no flags", kNumeric, "Type = 2\nLabel = \"x\"\n", kKeepsAll},
        SectionCase{"no type", kNumeric, flags("v") + "Label = \"x\"\n", kKeepsAll},
        SectionCase{"other type", kNumeric, "Type = 3\n" + flags("v") + "Label = \"x\"\n",
                    kKeepsAll},
        SectionCase{"malformed type", kNumeric, "Type = 2x\n" + flags("v") + "Label = \"x\"\n",
                    kKeepsAll},
        SectionCase{"no section", kNumeric, "", kKeepsAll},
        SectionCase{"text field", kTextField,
                    "Type = 3\n" + flags("uv") + "Label = \"L\"\nDefault = \"D\"\n",
                    std::vector<TextChange>{{S::Default, 0, "D"}}},
        SectionCase{"text field with three flags", kTextField,
                    "Type = 3\n" + flags("vvv") + "Label = \"L\"\nDefault = \"D\"\n", kKeepsAll},
        SectionCase{"message", kMessage, "Type = 4\n" + flags("v") + "Default = \"Hallo\"\n",
                    std::vector<TextChange>{{S::Default, 0, "Hallo"}}},
        SectionCase{"switch", kSwitch,
                    "Type = 5\n" + flags("vvv") + "Label = \"L\"\nOn = \"Ein\"\nOff = \"Aus\"\n",
                    std::vector<TextChange>{
                        {S::Label, 0, "L"}, {S::OnText, 0, "Ein"}, {S::OffText, 0, "Aus"}}},
        SectionCase{"switch with Type 2", kSwitch, "Type = 2\n" + flags("v") + "Label = \"L\"\n",
                    kKeepsAll},
        SectionCase{"switch with one flag", kSwitch, "Type = 5\n" + flags("v") + "Label = \"L\"\n",
                    kKeepsAll},
        SectionCase{"no-text control is not read", control(CTRL_CAT_NO_TEXT, {}),
                    "Type = 1\n" + flags("v") + "Label = \"L\"\n", kKeepsAll}));

// Here the number of flags may differ from the counts; an item beyond the flags keeps its text.
// With three items and "vv", the flags cover the label and ItemLabel_0, so ItemLabel_1 is left
// alone although it is written. The count in the section and the control's own count both limit
// the items: two counted of three reads two, five counted for a ring of three reads three. A
// negative count reads none, while 2147483648, one above the largest 32-bit int, refuses the
// section.
INSTANTIATE_TEST_SUITE_P(
    RingsAndTabs, ControlSectionTest,
    testing::Values(
        SectionCase{"ring with fewer items in the file", kRing,
                    "Type = 8\nNumItemLabels = 2\nNumItemValues = 0\n" + flags("vvv") +
                        "Label = \"L\"\nItemLabel_0 = \"a\"\nItemLabel_1 = \"b\"\n"
                        "ItemLabel_2 = \"not counted\"\n",
                    std::vector<TextChange>{
                        {S::Label, 0, "L"}, {S::ItemLabel, 0, "a"}, {S::ItemLabel, 1, "b"}}},
        SectionCase{"count larger than the ring's is cut to it", kRing,
                    "Type = 8\nNumItemLabels = 5\n" + flags("uvvvvv") +
                        "ItemLabel_0 = \"a\"\nItemLabel_1 = \"b\"\nItemLabel_2 = \"c\"\n"
                        "ItemLabel_3 = \"d\"\nItemLabel_4 = \"e\"\n",
                    std::vector<TextChange>{
                        {S::ItemLabel, 0, "a"}, {S::ItemLabel, 1, "b"}, {S::ItemLabel, 2, "c"}}},
        SectionCase{"missing item keeps its text", kRing,
                    "Type = 8\nNumItemLabels = 3\n" + flags("uvvv") +
                        "ItemLabel_0 = \"a\"\nItemLabel_2 = \"c\"\n",
                    std::vector<TextChange>{{S::ItemLabel, 0, "a"}, {S::ItemLabel, 2, "c"}}},
        SectionCase{"flags shorter than the counts", kRing,
                    "Type = 8\nNumItemLabels = 3\n" + flags("vv") +
                        "Label = \"L\"\nItemLabel_0 = \"a\"\nItemLabel_1 = \"b\"\n",
                    std::vector<TextChange>{{S::Label, 0, "L"}, {S::ItemLabel, 0, "a"}}},
        SectionCase{"item values follow the item labels", kTextRing,
                    "Type = 8\nNumItemLabels = 2\nNumItemValues = 2\n" + flags("uuvvu") +
                        "ItemLabel_1 = \"b\"\nItemVal_0 = \"x\"\nItemVal_1 = \"y\"\n",
                    std::vector<TextChange>{{S::ItemLabel, 1, "b"}, {S::ItemValue, 0, "x"}}},
        SectionCase{"malformed count", kRing,
                    "Type = 8\nNumItemLabels = 2147483648\n" + flags("vv") +
                        "Label = \"L\"\nItemLabel_0 = \"a\"\n",
                    kKeepsAll},
        SectionCase{"negative count reads no items", kRing,
                    "Type = 8\nNumItemLabels = -2\n" + flags("vv") +
                        "Label = \"L\"\nItemLabel_0 = \"a\"\n",
                    std::vector<TextChange>{{S::Label, 0, "L"}}},
        SectionCase{"huge count reads only the ring's items", kRing,
                    "Type = 8\nNumItemLabels = 2147483647\nNumItemValues = 2147483647\n" +
                        flags("uuuv") + "ItemLabel_2 = \"c\"\n",
                    std::vector<TextChange>{{S::ItemLabel, 2, "c"}}},
        SectionCase{"tab labels", kTab,
                    "Type = 11\nNumTabLabels = 2\n" + flags("vv") +
                        "TabLabel_0 = \"Eins\"\nTabLabel_1 = \"Zwei\"\nTabLabel_2 = \"Drei\"\n",
                    std::vector<TextChange>{{S::TabLabel, 0, "Eins"}, {S::TabLabel, 1, "Zwei"}}},
        SectionCase{"more tab labels than pages", kTab,
                    "Type = 11\nNumTabLabels = 9\n" + flags("uuvv") + "TabLabel_2 = \"Drei\"\n" +
                        "TabLabel_3 = \"Vier\"\n",
                    std::vector<TextChange>{{S::TabLabel, 2, "Drei"}}}));

// All five names in the order of their flags from version 101 on. The values differ, so a flag
// applied to the wrong name shows up; the top X name is there although kGraph has no such text.
const std::string kGraphNames =
    "Label = \"G\"\nBXname = \"t\"\nTXname = \"top\"\nLYname = \"A\"\nRYname = \"B\"\n";

// The five name flags come first, then the item flags, placed by the graph's own counts. The list
// is first cut to five plus the sum of the section's counts: with BXitems = 1 six of nine flags
// remain, so BXitem_0 at position 5 is read, while BXitem_1 at 6 and LYitem_0 at 7 are not.
// Version 100 has four name flags, Xname in place of BXname, and no top X name. A missing count is
// accepted, a malformed one refuses the section.
INSTANTIATE_TEST_SUITE_P(
    Graphs, ControlSectionTest,
    testing::Values(SectionCase{"axis names", kGraph,
                                "Type = 6\nBXitems = 0\nTXitems = 0\nLYitems = 0\nRYitems = 0\n"
                                "ANNOitems = 0\n" +
                                    flags("vvvvv") + kGraphNames,
                                std::vector<TextChange>{{S::Label, 0, "G"},
                                                        {S::BottomXName, 0, "t"},
                                                        {S::LeftYName, 0, "A"},
                                                        {S::RightYName, 0, "B"}}},
                    SectionCase{"item flags follow the graph's own counts", kGraphWithItems,
                                "Type = 6\nBXitems = 2\nTXitems = 0\nLYitems = 1\nRYitems = 0\n"
                                "ANNOitems = 1\n" +
                                    flags("uuuuu"
                                          "uv"
                                          "v"
                                          "v") +
                                    "BXitem_1 = \"x1\"\nLYitem_0 = \"y0\"\nANNOitem_0 = \"note\"\n",
                                std::vector<TextChange>{{S::BottomXItem, 1, "x1"},
                                                        {S::LeftYItem, 0, "y0"},
                                                        {S::Annotation, 0, "note"}}},
                    SectionCase{"flags cut to names plus the section's counts", kGraphWithItems,
                                "Type = 6\nBXitems = 1\nTXitems = 0\nLYitems = 0\nRYitems = 0\n"
                                "ANNOitems = 0\n" +
                                    flags("uuuuu"
                                          "vv"
                                          "v"
                                          "v") +
                                    "BXitem_0 = \"x0\"\nBXitem_1 = \"x1\"\nLYitem_0 = \"y0\"\n",
                                std::vector<TextChange>{{S::BottomXItem, 0, "x0"}}},
                    SectionCase{"version 101 has no annotations", kGraphWithItems,
                                "Type = 6\nBXitems = 0\nTXitems = 0\nLYitems = 0\nRYitems = 0\n"
                                "ANNOitems = 1\n" +
                                    flags("vuuuu"
                                          "uu"
                                          "u"
                                          "v") +
                                    "Label = \"G\"\nANNOitem_0 = \"note\"\n",
                                std::vector<TextChange>{{S::Label, 0, "G"}}, 101},
                    SectionCase{"version 100 layout", kGraphWithItems,
                                "Type = 6\nXitems = 2\nLYitems = 1\nRYitems = 0\n" +
                                    flags("vvvv"
                                          "uv"
                                          "v") +
                                    "Label = \"G\"\nXname = \"t\"\nLYname = \"A\"\nRYname = \"B\"\n"
                                    "TXname = \"top\"\nXitem_1 = \"x1\"\nLYitem_0 = \"y0\"\n",
                                std::vector<TextChange>{{S::Label, 0, "G"},
                                                        {S::BottomXName, 0, "t"},
                                                        {S::LeftYName, 0, "A"},
                                                        {S::RightYName, 0, "B"},
                                                        {S::BottomXItem, 1, "x1"},
                                                        {S::LeftYItem, 0, "y0"}},
                                100},
                    SectionCase{"a name the graph does not have", kGraph,
                                "Type = 6\n" + flags("uuvuu") + kGraphNames, kNoChange},
                    SectionCase{"malformed axis count", kGraph,
                                "Type = 6\nLYitems = many\n" + flags("vvvvv") + kGraphNames,
                                kKeepsAll}));

// ---- the section written for a control reads back as every text of the control ------------

struct SchemaCase {
    const char* what;
    CtrlStock ctrl;
    // Chooses the layout the section is written in; the same value goes to the reader, since item
    // names and flag positions depend on it.
    int version;
    friend void PrintTo(const SchemaCase& c, std::ostream* os) { *os << c.what; }
};

class ControlSectionSchemaTest : public testing::TestWithParam<SchemaCase> {};

// Writes a full section from the schema with every flag set, reads it back and compares. Writer
// and reader must agree on item names, counts and flag order, or a text goes missing or lands in
// the wrong slot.
TEST_P(ControlSectionSchemaTest, WrittenSectionReadsBackAsEveryTextOfTheControl) {
    const SchemaCase& c = GetParam();
    const std::optional<SectionSchema> schema = ControlSectionSchema(c.ctrl, c.version);
    // Must be fatal, because the lines below dereference the schema.
    ASSERT_TRUE(schema) << c.what;
    EXPECT_EQ(schema->type, c.ctrl.category);
    std::string section = "[P_C]\nType = " + std::to_string(schema->type) + "\n";
    for (const auto& [item, count] : schema->counts)
        section += item + " = " + std::to_string(count) + "\n";
    // One flag for each schema text, whether or not the control has that text; leaving one out
    // would shift the flags behind it.
    section += flags(std::string(schema->texts.size(), 'v'));
    std::vector<TextChange> expected;
    for (const SectionText& t : schema->texts) {
        // The text carries its own item name, so a mix-up of two items shows in the comparison.
        section += t.item + " = \"text of " + t.item + "\"\n";
        // A name the control lacks, such as the top X name of kGraph, has count 0; index 0 is not
        // below it, so the text is written but not expected back.
        if (t.index < c.ctrl.count(t.slot))
            expected.push_back({t.slot, t.index, "text of " + t.item});
    }
    IniText ini;
    ini.parse(section);
    EXPECT_EQ(ReadControlSection(ini, "P_C", c.ctrl, c.version), expected) << c.what;
    // The expected list comes from the schema itself, so a text the schema forgot would go
    // unnoticed above. The control's own counts give the independent total: 1 + 3 = 4 for kRing.
    int texts = 0;
    for (int slot = 0; slot < kTextSlotCount; ++slot)
        texts += c.ctrl.counts[slot];
    EXPECT_EQ(expected.size(), static_cast<std::size_t>(texts)) << c.what << ": a text is missing";
}

// The controls for versions 101 and 100 have only texts those layouts can carry. An annotation in
// the 101 control would be counted in the total but never written, and the test would fail.
INSTANTIATE_TEST_SUITE_P(
    Categories, ControlSectionSchemaTest,
    testing::Values(
        SchemaCase{"numeric", kNumeric, 102}, SchemaCase{"text field", kTextField, 102},
        SchemaCase{"message", kMessage, 102}, SchemaCase{"switch", kSwitch, 102},
        SchemaCase{"ring", kRing, 102}, SchemaCase{"ring with text values", kTextRing, 102},
        SchemaCase{"tab", kTab, 102}, SchemaCase{"graph", kGraph, 102},
        SchemaCase{"graph with items", kGraphWithItems, 102},
        SchemaCase{"graph with items, version 101",
                   control(CTRL_CAT_GRAPH, {{S::Label, 1}, {S::BottomXItem, 2}}), 101},
        SchemaCase{"graph, version 100",
                   control(CTRL_CAT_GRAPH, {{S::Label, 1}, {S::BottomXName, 1}, {S::LeftYItem, 2}}),
                   100}));

// Pins the literal item names, which the round trip cannot do: a name misspelled the same way in
// writer and reader would still read back.
TEST(ControlSectionSchemaTest, RingSchemaNamesItsCountsAndItems) {
    const std::optional<SectionSchema> schema = ControlSectionSchema(kRing, 102);
    ASSERT_TRUE(schema);
    EXPECT_EQ(schema->type, CTRL_CAT_RING);
    // NumItemValues is listed even with no values, so the written section states the zero.
    EXPECT_EQ(schema->counts, (std::vector<std::pair<std::string, int>>{{"NumItemLabels", 3},
                                                                        {"NumItemValues", 0}}));
    std::vector<std::string> items;
    for (const SectionText& t : schema->texts)
        items.push_back(t.item);
    // The order matters as much as the names, because flags are assigned by it.
    EXPECT_EQ(items,
              (std::vector<std::string>{"Label", "ItemLabel_0", "ItemLabel_1", "ItemLabel_2"}));
    // A control without texts has no schema at all, just as the reader refuses a section for it.
    EXPECT_FALSE(ControlSectionSchema(control(CTRL_CAT_NO_TEXT, {}), 102));
}

} // namespace
