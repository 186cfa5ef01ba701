// Value ranges in the window definition file: a missing "min" or "max" counts at its default
// (numeric int: the 32-bit range, numeric double: ±1e9, progress: 0..100), a file whose range
// ends up reversed is refused with the control named, and every range that holds is what the
// widget keeps its value in.
#include "ui_test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

// Builds small window definition files as text, writes them to a temporary folder and loads them
// to see how a control's value range is settled. OneControlFile wraps the kind keys of a table row
// in a complete file, and the fixture's Load writes and loads it, handing back a panel handle or
// an error code. One table holds ranges that must be refused, with the bounds the error text
// states; the other holds ranges that must load, probed by writing values far outside them.
constexpr int kResource = 1;
constexpr int kCtrl = 7;

// Where the control under test sits: directly on the panel, in a group or on a tab page.
enum class Placement { Panel, Group, TabPage };

// A file with one panel holding the control LEVEL (id 7) with the given kind keys.
QByteArray OneControlFile(const char* kindKeys, Placement placement) {
    // kindKeys is a bare run of JSON members without braces or a trailing comma, because it is
    // pasted between the label's comma and the closing brace.
    const std::string control =
        std::string(R"({"id": 7, "constantName": "LEVEL", "label": "Level", )") + kindKeys + "}";
    std::string controls;
    switch (placement) {
    case Placement::Panel:
        controls = control;
        break;
    case Placement::Group:
        controls =
            R"({"id": 3, "constantName": "BOX", "kind": "group", "controls": [)" + control + "]}";
        break;
    case Placement::TabPage:
        // A tab nests one level deeper than a group: PAGES holds the page list and PAGE holds the
        // control, so "]}]}" closes the controls, the page, the page list and the tab in that
        // order.
        controls = R"({"id": 3, "constantName": "PAGES", "kind": "tab", "pages": [)"
                   R"({"constantName": "PAGE", "controls": [)" +
                   control + "]}]}";
        break;
    }
    // The resource number written here has to equal kResource, which Load asks for.
    const std::string file = R"({"format": 1, "panels": [{"resource": 1, "constantName": "MAIN", )"
                             R"("controls": [)" +
                             controls + "]}]}";
    return QByteArray::fromStdString(file);
}

class LayoutRangeTest : public UiTest {
protected:
    int Load(const char* kindKeys, Placement placement = Placement::Panel) {
        const QString path = m_dir.filePath(QStringLiteral("range.uir"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(OneControlFile(kindKeys, placement));
        // Closing flushes the buffered bytes, so LoadPanel, which opens the path by itself, finds
        // the whole file.
        file.close();
        return LoadPanel(0, path.toUtf8().constData(), kResource);
    }

    // Removed with its contents when the fixture is destroyed; gtest makes a new fixture per test,
    // so no case sees the range.uir of another.
    QTemporaryDir m_dir;
};

struct RefusedRange {
    const char* name;
    const char* kindKeys;
    Placement placement;
    const char* reason; // the bounds as the message states them
};

// gtest finds this by argument-dependent lookup and prints the case name in failures in place of
// the struct's raw bytes.
void PrintTo(const RefusedRange& c, std::ostream* out) {
    *out << c.name;
}

class RefusedRanges : public LayoutRangeTest, public ::testing::WithParamInterface<RefusedRange> {};

TEST_P(RefusedRanges, FileIsRefusedNamingTheControl) {
    const RefusedRange& c = GetParam();
    EXPECT_EQ(Load(c.kindKeys, c.placement), UIE_BAD_FILE);
    const std::string error = GetLastLoadError();
    EXPECT_NE(error.find("LEVEL (id 7)"), std::string::npos) << error;
    // The reason is matched as text, so it pins how numbers are printed as well as which bound is
    // called a default.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
}

// Rows with one bound test it against the default of the other side: "min" 101 meets the default
// max 100 and is refused. The double rows go just past 1e9, by 1 or by 0.5, and expect those
// digits in full, while the default itself prints as 1e+09.
const RefusedRange kRefused[] = {
    {"ProgressOnlyMinAboveDefaultMax", R"("kind": "progress", "min": 101)", Placement::Panel,
     "min 101 is above the default max 100"},
    {"ProgressOnlyMaxBelowDefaultMin", R"("kind": "progress", "max": -1)", Placement::Panel,
     "the default min 0 is above max -1"},
    {"ProgressBothReversed", R"("kind": "progress", "min": 5, "max": 4.5)", Placement::Panel,
     "min 5 is above max 4.5"},
    {"RealFieldOnlyMaxBelowDefaultMin",
     R"("kind": "numeric", "dataType": "double", "max": -1000000001)", Placement::Panel,
     "the default min -1e+09 is above max -1000000001"},
    {"RealFieldOnlyMinAboveDefaultMax",
     R"("kind": "numeric", "dataType": "double", "min": 1000000000.5)", Placement::Panel,
     "min 1000000000.5 is above the default max 1e+09"},
    {"RealFieldBothReversed", R"("kind": "numeric", "dataType": "double", "min": 0, "max": -0.5)",
     Placement::Panel, "min 0 is above max -0.5"},
    {"IntFieldBothReversed", R"("kind": "numeric", "min": 3, "max": 2)", Placement::Panel,
     "min 3 is above max 2"},
    {"ProgressInAGroup", R"("kind": "progress", "min": 250)", Placement::Group,
     "min 250 is above the default max 100"},
    {"RealFieldOnATabPage", R"("kind": "numeric", "dataType": "double", "max": -2e9)",
     Placement::TabPage, "the default min -1e+09 is above max -2e+09"},
};

// The row name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Layout, RefusedRanges, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

struct AcceptedRange {
    const char* name;
    const char* kindKeys;
    double low;  // the value kept for anything below the range
    double high; // the value kept for anything above it
};

void PrintTo(const AcceptedRange& c, std::ostream* out) {
    *out << c.name;
}

class AcceptedRanges : public LayoutRangeTest,
                       public ::testing::WithParamInterface<AcceptedRange> {};

TEST_P(AcceptedRanges, ControlKeepsItsValueInTheResultingRange) {
    const AcceptedRange& c = GetParam();
    const int panel = Load(c.kindKeys);
    // Stops here on a refused file, since the calls below need a valid panel handle.
    ASSERT_GT(panel, 0) << GetLastLoadError();
    EXPECT_TRUE(GetLastLoadError().empty());
    double value = 0.0;
    // 1e12 in either direction lies outside both the ±1e9 and the 32-bit defaults, so the value
    // read back is the bound itself. The write still returns 0: a value out of range is moved to
    // the bound, not rejected.
    EXPECT_EQ(SetCtrlVal(panel, kCtrl, -1e12), 0);
    EXPECT_EQ(GetCtrlVal(panel, kCtrl, &value), 0);
    EXPECT_EQ(value, c.low);
    EXPECT_EQ(SetCtrlVal(panel, kCtrl, 1e12), 0);
    EXPECT_EQ(GetCtrlVal(panel, kCtrl, &value), 0);
    EXPECT_EQ(value, c.high);
}

// Equal bounds are a valid range with a single value. With "min" 99.5 alone, progress keeps -1e12
// as 99.5 and 1e12 as the default 100; with "max" -2147483648 alone, the int field has its default
// min at the same number, so both writes read back as that.
const AcceptedRange kAccepted[] = {
    {"ProgressMinEqualsMax", R"("kind": "progress", "min": 50, "max": 50)", 50, 50},
    {"ProgressOnlyMinBelowDefaultMax", R"("kind": "progress", "min": 99.5)", 99.5, 100},
    {"ProgressOnlyMinAtDefaultMax", R"("kind": "progress", "min": 100)", 100, 100},
    {"ProgressOnlyMaxAtDefaultMin", R"("kind": "progress", "max": 0)", 0, 0},
    {"ProgressNegativeRange", R"("kind": "progress", "min": -20, "max": -10)", -20, -10},
    {"RealFieldOnlyMaxAtDefaultMin", R"("kind": "numeric", "dataType": "double", "max": -1e9)",
     -1e9, -1e9},
    {"RealFieldOnlyMinBelowDefaultMax", R"("kind": "numeric", "dataType": "double", "min": 5)", 5,
     1e9},
    {"IntFieldMinEqualsMax", R"("kind": "numeric", "min": -4, "max": -4)", -4, -4},
    {"IntFieldOnlyMaxAtIntMin", R"("kind": "numeric", "max": -2147483648)", -2147483648.0,
     -2147483648.0},
};

INSTANTIATE_TEST_SUITE_P(Layout, AcceptedRanges, ::testing::ValuesIn(kAccepted),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
