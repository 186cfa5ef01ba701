// Values, list items, attributes and labels of controls as the program sets and reads them:
// round trips per kind, refusals with their codes, and never a callback.
#include "ui_test_support.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Sets and reads the controls of a loaded panel through the int, real and text forms of the value
// and attribute calls. Most tests check the returned code along with the value read back, and some
// look into the Qt widget behind the control as well. SetUp loads the panel anew for each test, so
// a test may rely on the file's start values, such as the ring standing at 7, but not on what
// another test set. Several tests end by asserting that no event was recorded, since a change made
// by the program must not look like one made by the user.
class ControlValuesTest : public UiTest {
protected:
    void SetUp() override {
        // The override hides the base version, so it has to be called by hand, and before the
        // panel is loaded.
        UiTest::SetUp();
        panel = LoadMain();
    }
    int panel = 0;
};

// The rows share one panel, so each starts from what the row before left: "switch off" really
// turns a switch from 1 to 0.
TEST_F(ControlValuesTest, IntegerValuesRoundTripWithoutCallbacks) {
    const struct {
        const char* name;
        int ctrl;
        int value;
        // Differs from value where the control changes what it is given: 200000 is clamped to
        // 100000, and a switch set to 5 reads back as 1.
        int expected;
    } cases[] = {
        {"numeric beyond 16 bits", fx::COUNT, 70000, 70000},
        {"numeric negative", fx::COUNT, -99999, -99999},
        {"numeric clamped to the file's max", fx::COUNT, 200000, 100000},
        {"numeric indicator", fx::SPEED, 1234, 1234},
        {"indicator without limits takes any int", fx::SPEED, -2147483647, -2147483647},
        {"numeric in a group", fx::LIMIT, 250, 250},
        {"real numeric from int", fx::GAIN, 3, 3},
        {"ring by item value", fx::CHANNEL, 9, 9},
        {"switch on", fx::RUN, 1, 1},
        {"switch off", fx::RUN, 0, 0},
        {"switch from any non-zero", fx::RUN, 5, 1},
        {"led on", fx::LINKED, 1, 1},
        {"progress from int", fx::PROGRESS, 40, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SetCtrlVal(panel, c.ctrl, c.value), 0);
        // No row expects -1, so a getter that returned 0 without writing would be caught.
        int value = -1;
        EXPECT_EQ(GetCtrlVal(panel, c.ctrl, &value), 0);
        EXPECT_EQ(value, c.expected);
    }
    // Checked after the loop, so an event recorded for any row fails the test, but the failure
    // does not carry the row's name.
    EXPECT_TRUE(Events().empty());
}

TEST_F(ControlValuesTest, RealValuesRoundTripAndConvert) {
    const struct {
        const char* name;
        int ctrl;
        double value;
        // What the control stores, after its own rounding or clamping: -7.506 becomes -7.51 in a
        // numeric with two decimals, and 12.6 becomes 13 in an integer one.
        double expectedReal;
        // The int read rounds the stored real to the nearest whole number instead of cutting it:
        // -7.51 gives -8 and 98.888 gives 99.
        int expectedInt;
    } cases[] = {
        {"real numeric", fx::GAIN, 2.25, 2.25, 2},
        {"real numeric rounds to its precision", fx::GAIN, -7.506, -7.51, -8},
        {"int numeric rounds", fx::COUNT, 12.6, 13.0, 13},
        {"progress keeps the real", fx::PROGRESS, 98.888, 98.888, 99},
        {"progress is clamped to its range", fx::PROGRESS, 150.0, 100.0, 100},
        {"ring from real", fx::CHANNEL, 1.0, 1.0, 1},
        {"led from real", fx::LINKED, 1.0, 1.0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SetCtrlVal(panel, c.ctrl, c.value), 0);
        double real = 0.0;
        int integer = 0;
        // Both reads follow a single set, so the real shows what was stored and the int shows only
        // the conversion made while reading.
        EXPECT_EQ(GetCtrlVal(panel, c.ctrl, &real), 0);
        EXPECT_EQ(GetCtrlVal(panel, c.ctrl, &integer), 0);
        EXPECT_DOUBLE_EQ(real, c.expectedReal);
        EXPECT_EQ(integer, c.expectedInt);
    }
    EXPECT_TRUE(Events().empty());
}

// The escapes are the UTF-8 bytes of an umlaut and the euro sign. "R&D note" must come back with
// its single ampersand, although Qt labels can treat that character as a shortcut mark.
TEST_F(ControlValuesTest, TextValuesRoundTripAsUtf8) {
    const struct {
        int ctrl;
        const char* text;
    } cases[] = {
        {fx::STATUS, "Drive found"},
        {fx::STATUS, "Ger\xC3\xA4t bereit \xE2\x82\xAC"},
        {fx::NOTE, "R&D note"},
        {fx::NOTE, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SetCtrlVal(panel, c.ctrl, c.text), 0);
        // A non-empty start value makes the last row meaningful: the empty text must overwrite it.
        std::string value = "unchanged";
        EXPECT_EQ(GetCtrlVal(panel, c.ctrl, &value), 0);
        EXPECT_EQ(value, c.text);
    }
    EXPECT_TRUE(Events().empty());
}

// Looks at the Qt widgets instead of calling the getters, so a value that was stored but not shown
// would fail here.
TEST_F(ControlValuesTest, ValuesShowInTheWidgets) {
    SetCtrlVal(panel, fx::COUNT, 70000);
    SetCtrlVal(panel, fx::GAIN, -2.5);
    SetCtrlVal(panel, fx::CHANNEL, 9);
    SetCtrlVal(panel, fx::STATUS, "Linked");
    // qobject_cast gives null for any other class, so these lines also tie each kind of control to
    // its Qt widget class.
    EXPECT_EQ(qobject_cast<QSpinBox*>(GetCtrlWidget(panel, fx::COUNT))->value(), 70000);
    const auto* gain = qobject_cast<QDoubleSpinBox*>(GetCtrlWidget(panel, fx::GAIN));
    EXPECT_DOUBLE_EQ(gain->value(), -2.5);
    // The unit is not set here; it comes with the loaded panel and must survive a change of value.
    EXPECT_EQ(gain->suffix(), QStringLiteral(" V"));
    // 9 is the value of an item, not its index; the item that carries it is labelled "Position".
    EXPECT_EQ(qobject_cast<QComboBox*>(GetCtrlWidget(panel, fx::CHANNEL))->currentText(),
              QStringLiteral("Position"));
    EXPECT_EQ(qobject_cast<QLabel*>(GetCtrlWidget(panel, fx::STATUS))->text(),
              QStringLiteral("Linked"));
}

// Each code tells how far a call got: an unknown panel gives the handle error, an unknown control
// on a good panel the control error, a value of the wrong type the attribute error, and a ring
// value without an item the index error.
TEST_F(ControlValuesTest, WrongValueTypesAndBadIdsAreRefused) {
    int i = 0;
    double d = 0.0;
    std::string s;
    EXPECT_EQ(SetCtrlVal(panel, fx::START, 1), UIE_BAD_ATTRIBUTE);
    EXPECT_EQ(GetCtrlVal(panel, fx::GRAPH, &d), UIE_BAD_ATTRIBUTE);
    EXPECT_EQ(SetCtrlVal(panel, fx::STATUS, 3), UIE_BAD_ATTRIBUTE);
    // Text is not parsed for a numeric, even when it spells a number.
    EXPECT_EQ(SetCtrlVal(panel, fx::COUNT, "12"), UIE_BAD_ATTRIBUTE);
    EXPECT_EQ(GetCtrlVal(panel, fx::COUNT, &s), UIE_BAD_ATTRIBUTE);
    EXPECT_EQ(SetCtrlVal(panel, fx::CHANNEL, 4), UIE_BAD_INDEX); // no item has value 4
    // The cast gives the null pointer a type, so that the text form of the call is the one tested.
    EXPECT_EQ(SetCtrlVal(panel, fx::NOTE, static_cast<const char*>(nullptr)), UIE_BAD_ATTRIBUTE);
    EXPECT_EQ(GetCtrlVal(panel, fx::COUNT, static_cast<int*>(nullptr)), UIE_BAD_ATTRIBUTE);
    EXPECT_EQ(SetCtrlVal(panel, 99, 1), UIE_BAD_CONTROL);
    EXPECT_EQ(GetCtrlVal(999, fx::COUNT, &i), UIE_BAD_HANDLE);
    EXPECT_EQ(GetCtrlVal(panel, fx::CHANNEL, &i), 0);
    EXPECT_EQ(i, 7); // unchanged by the refused value
}

// The steps build on each other: the list is read as loaded, cleared, and filled again, and later
// indexes depend on the order of insertion.
TEST_F(ControlValuesTest, RingItemsByIndexLabelAndInsertion) {
    int index = -1;
    EXPECT_EQ(GetCtrlIndex(panel, fx::CHANNEL, &index), 0);
    EXPECT_EQ(index, 1); // the file selects value 7
    ASSERT_EQ(SetCtrlVal(panel, fx::CHANNEL, 9), 0);
    EXPECT_EQ(GetCtrlIndex(panel, fx::CHANNEL, &index), 0);
    EXPECT_EQ(index, 2);

    char label[32];
    EXPECT_EQ(GetLabelFromIndex(panel, fx::CHANNEL, 0, label, sizeof label), 0);
    EXPECT_STREQ(label, "Current");
    // The size counts the terminating zero, so 4 bytes hold three characters. A shortened label
    // still counts as success.
    EXPECT_EQ(GetLabelFromIndex(panel, fx::CHANNEL, 0, label, 4), 0);
    EXPECT_STREQ(label, "Cur");
    // Indexes start at 0 and the ring has three items, so 3 is the first one past the end.
    EXPECT_EQ(GetLabelFromIndex(panel, fx::CHANNEL, 3, label, sizeof label), UIE_BAD_INDEX);

    EXPECT_EQ(ClearListCtrl(panel, fx::CHANNEL), 0);
    int count = -1;
    GetCtrlAttribute(panel, fx::CHANNEL, ATTR_NUM_ITEMS, &count);
    EXPECT_EQ(count, 0);
    int value = 0;
    // An empty list has no selected item, so there is no value to give.
    EXPECT_EQ(GetCtrlVal(panel, fx::CHANNEL, &value), UIE_BAD_INDEX);
    // Index -1 appends. The literal is split before the last "e" because that letter is a hex
    // digit and would otherwise be read as part of the escape in front of it.
    EXPECT_EQ(InsertListItem(panel, fx::CHANNEL, -1,
                             "Gr\xC3\xB6\xC3\x9F"
                             "e",
                             10),
              0);
    // Inserting at 0 pushes the earlier item to index 1, which the checks below rely on.
    EXPECT_EQ(InsertListItem(panel, fx::CHANNEL, 0, "Front", 20), 0);
    // With two items in the list, 5 lies beyond the end and is refused, not taken as an append.
    EXPECT_EQ(InsertListItem(panel, fx::CHANNEL, 5, "Far", 30), UIE_BAD_INDEX);
    EXPECT_EQ(GetLabelFromIndex(panel, fx::CHANNEL, 0, label, sizeof label), 0);
    EXPECT_STREQ(label, "Front");
    // A cut never splits a multi-byte character: "Grö" needs 4 bytes, so 3 give "Gr".
    EXPECT_EQ(GetLabelFromIndex(panel, fx::CHANNEL, 1, label, 4), 0);
    EXPECT_STREQ(label, "Gr");
    EXPECT_EQ(SetCtrlVal(panel, fx::CHANNEL, 10), 0);
    GetCtrlIndex(panel, fx::CHANNEL, &index);
    EXPECT_EQ(index, 1);
    // Asking a numeric for an index is answered with the control error, where a value of the wrong
    // type gives the attribute error.
    EXPECT_EQ(GetCtrlIndex(panel, fx::COUNT, &index), UIE_BAD_CONTROL);
    EXPECT_TRUE(Events().empty());
}

TEST_F(ControlValuesTest, CommonAttributesAndTheirTypes) {
    int value = -1;
    EXPECT_EQ(SetCtrlAttribute(panel, fx::START, ATTR_DIMMED, 1), 0);
    EXPECT_FALSE(GetCtrlWidget(panel, fx::START)->isEnabled());
    EXPECT_EQ(GetCtrlAttribute(panel, fx::START, ATTR_DIMMED, &value), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(SetCtrlAttribute(panel, fx::COUNT, ATTR_VISIBLE, 0), 0);
    EXPECT_FALSE(GetCtrlWidget(panel, fx::COUNT)->isVisible());
    EXPECT_EQ(SetCtrlAttribute(panel, fx::COUNT, ATTR_VISIBLE, 1), 0);
    // Qt calls a widget visible only while all its ancestors are shown, so this also needs the
    // panel to be on screen.
    EXPECT_TRUE(GetCtrlWidget(panel, fx::COUNT)->isVisible());

    std::string name;
    EXPECT_EQ(GetCtrlAttribute(panel, fx::LIMIT, ATTR_CONSTANT_NAME, &name), 0);
    EXPECT_EQ(name, "LIMIT");
    // The constant name can be read but not set, even with a value of the right type.
    EXPECT_EQ(SetCtrlAttribute(panel, fx::LIMIT, ATTR_CONSTANT_NAME, "OTHER"), UIE_BAD_ATTRIBUTE);
    EXPECT_EQ(SetCtrlAttribute(panel, fx::RUN, ATTR_ON_TEXT, "An"), 0);
    EXPECT_EQ(GetCtrlAttribute(panel, fx::RUN, ATTR_ON_TEXT, &name), 0);
    EXPECT_EQ(name, "An");

    // An attribute the kind does not have, or a value of the wrong type.
    EXPECT_EQ(SetCtrlAttribute(panel, fx::COUNT, ATTR_ON_TEXT, "x"), UIE_BAD_ATTRIBUTE);
    EXPECT_EQ(SetCtrlAttribute(panel, fx::COUNT, ATTR_LABEL_TEXT, 3), UIE_BAD_ATTRIBUTE);
    // A message has no label of its own; its text serves as its name.
    EXPECT_EQ(SetCtrlAttribute(panel, fx::STATUS, ATTR_LABEL_TEXT, "x"), UIE_BAD_ATTRIBUTE);
    EXPECT_EQ(SetCtrlAttribute(panel, fx::COUNT, ATTR_INTERVAL, 1.0), UIE_BAD_ATTRIBUTE);
    EXPECT_EQ(SetCtrlAttribute(panel, fx::COUNT, 999, 1), UIE_BAD_ATTRIBUTE);

    EXPECT_EQ(GetCtrlAttribute(panel, fx::CHANNEL, ATTR_NUM_ITEMS, &value), 0);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(GetCtrlAttribute(panel, fx::TABS, ATTR_NUM_ITEMS, &value), 0);
    EXPECT_EQ(value, 3);
}

TEST_F(ControlValuesTest, TimerAttributesAcceptIntAndRealForms) {
    double interval = 0.0;
    EXPECT_EQ(GetCtrlAttribute(panel, fx::TICKER, ATTR_INTERVAL, &interval), 0);
    EXPECT_DOUBLE_EQ(interval, 0.02);
    // An int is accepted for this real attribute and reads back as 2.0.
    EXPECT_EQ(SetCtrlAttribute(panel, fx::TICKER, ATTR_INTERVAL, 2), 0); // int seconds
    GetCtrlAttribute(panel, fx::TICKER, ATTR_INTERVAL, &interval);
    EXPECT_DOUBLE_EQ(interval, 2.0);
    // A zero interval is refused even though its type is right.
    EXPECT_EQ(SetCtrlAttribute(panel, fx::TICKER, ATTR_INTERVAL, 0.0), UIE_BAD_ATTRIBUTE);
    int enabled = -1;
    GetCtrlAttribute(panel, fx::TICKER, ATTR_ENABLED, &enabled);
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(SetCtrlAttribute(panel, fx::TICKER, ATTR_ENABLED, 1.0), 0); // real form
    GetCtrlAttribute(panel, fx::TICKER, ATTR_ENABLED, &enabled);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(GetCtrlWidget(panel, fx::TICKER), nullptr); // a timer has no widget
}

// The text the user sees as the control's label.
QString VisibleLabel(QWidget* widget) {
    // Buttons and group boxes draw their own label, so they are settled first; otherwise the
    // search below could return the text of some neighbouring label.
    if (auto* button = qobject_cast<QPushButton*>(widget)) return button->text();
    if (auto* box = qobject_cast<QGroupBox*>(widget)) return box->title();
    // A label names another widget through its buddy link and need not share its parent, so the
    // whole window is searched.
    for (QLabel* label : widget->window()->findChildren<QLabel*>()) {
        if (label->buddy() == widget) return label->text();
    }
    if (QWidget* cell = widget->parentWidget()) { // LEDs: the label beside the lamp
        // Only direct children count, which keeps labels nested deeper in the cell out. The first
        // one found is returned.
        for (QLabel* label : cell->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            return label->text();
        }
    }
    return QString();
}

// Sets each label by two routes, the attribute and the text slot, and expects both to reach the
// accessible name.
TEST_F(ControlValuesTest, AccessibleNamesFollowTheLabels) {
    const struct {
        int ctrl;
        const char* label;
    } cases[] = {
        {fx::COUNT, "Count"}, {fx::GAIN, "Gain"},         {fx::CHANNEL, "Channel"},
        {fx::RUN, "Run"},     {fx::LINKED, "Linked"},     {fx::START, "Start"},
        {fx::NOTE, "Note"},   {fx::GRAPH, "Signals"},     {fx::GRP, "Settings"},
        {fx::LIMIT, "Limit"}, {fx::PROGRESS, "Progress"},
    };
    QWidget* window = GetPanelWidget(panel);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget* widget = GetCtrlWidget(panel, c.ctrl);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->accessibleName(), QString::fromUtf8(c.label));
        EXPECT_EQ(FindByAccessibleName(window, QString::fromUtf8(c.label)), widget);

        const std::string renamed = std::string("Neu ") + c.label + " & mehr";
        EXPECT_EQ(SetCtrlAttribute(panel, c.ctrl, ATTR_LABEL_TEXT, renamed.c_str()), 0);
        const QString expected = QString::fromStdString(renamed);
        EXPECT_EQ(widget->accessibleName(), expected);
        EXPECT_EQ(FindByAccessibleName(window, expected), widget);
        // Qt takes a single ampersand as a shortcut mark, so the drawn text doubles it: "Neu Count
        // & mehr" is drawn from "Neu Count && mehr", while the accessible name keeps one. The copy
        // is needed because replace changes the string in place.
        EXPECT_EQ(VisibleLabel(widget), QString(expected).replace("&", "&&"));

        const std::string viaTexts = std::string("Via ") + c.label;
        // This call reports success as true, unlike the attribute calls, where success is 0.
        EXPECT_TRUE(SetCtrlText(panel, c.ctrl, TextSlot::Label, 0, viaTexts));
        EXPECT_EQ(widget->accessibleName(), QString::fromStdString(viaTexts));
        std::string read;
        EXPECT_EQ(GetCtrlAttribute(panel, c.ctrl, ATTR_LABEL_TEXT, &read), 0);
        EXPECT_EQ(read, viaTexts);
    }
}

// Setting the value alone must rename the message; no label is involved.
TEST_F(ControlValuesTest, MessageIsNamedByItsText) {
    QWidget* message = GetCtrlWidget(panel, fx::STATUS);
    EXPECT_EQ(message->accessibleName(), QStringLiteral("Ready"));
    SetCtrlVal(panel, fx::STATUS, "Drive linked");
    EXPECT_EQ(message->accessibleName(), QStringLiteral("Drive linked"));
}

} // namespace
