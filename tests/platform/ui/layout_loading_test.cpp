// Loading windows and menu bars from layout files: good files build, and every kind of bad
// file is refused with its code and a reason, leaving no window behind.
#include "ui_test_support.h"

#include "state/control_ids.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QTemporaryDir>
#include <QWidget>

namespace {

QByteArray FixtureBytes() {
    QFile file(QString::fromStdString(FixturePath()));
    // A fatal assertion needs a function returning void, so this one records the failure and goes
    // on; the caller then gets empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// A copy of node with the value at path ("panels/0/controls/1/id") replaced; an undefined
// value removes the key.
QJsonValue Replaced(const QJsonValue& node, QStringList path, const QJsonValue& value) {
    // With the path used up, this node is the one to replace. The recursion rebuilds the
    // containers on the way back, so the node passed in stays unchanged.
    if (path.isEmpty()) return value;
    const QString key = path.takeFirst();
    // In an array the key is a position. For "panels/0/controls/1/id" the calls go through the
    // object's "panels", element 0, its "controls", element 1 and end at "id". The position has to
    // exist already.
    if (node.isArray()) {
        QJsonArray array = node.toArray();
        array[key.toInt()] = Replaced(array.at(key.toInt()), path, value);
        return array;
    }
    QJsonObject object = node.toObject();
    // The key was taken off above, so an empty path here means this is the last one. Removal has
    // to be handled at the parent object, since the replaced value itself cannot take its key
    // away.
    if (path.isEmpty() && value.isUndefined()) {
        object.remove(key);
    } else {
        object[key] = Replaced(object.value(key), path, value);
    }
    return object;
}

// Gives the good fixture with exactly one value changed, so a refused load can be traced to that
// value. The result is written out anew and stays well-formed JSON.
QByteArray MutatedFixture(const char* path, const QJsonValue& value) {
    const QJsonObject root = QJsonDocument::fromJson(FixtureBytes()).object();
    const QStringList keys = QString::fromLatin1(path).split(QLatin1Char('/'));
    return QJsonDocument(Replaced(root, keys, value).toObject()).toJson();
}

int TopLevelWidgetCount() {
    // Widgets given to deleteLater stay in the list until their delete event is handled. Handling
    // those events first keeps windows already on their way out from being counted as left behind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return static_cast<int>(QApplication::topLevelWidgets().size());
}

// Adds a temporary folder for altered layout files to the common UI fixture. The folder and its
// files go away with the test object.
class LayoutLoadingTest : public UiTest {
protected:
    std::string Write(const QByteArray& content, const char* name = "layout.uir") {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        // Truncating lets cases reuse one name without remains of a longer earlier file. The file
        // is closed when it goes out of scope, so the content is complete on disk before the
        // caller loads the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path.toStdString();
    }

    QTemporaryDir m_dir;
};

TEST_F(LayoutLoadingTest, GoodFileBuildsPanelWithControlsInFileOrder) {
    const int panel = LoadPanel(0, FixturePath().c_str(), fx::MAIN);
    ASSERT_GT(panel, 0) << GetLastLoadError();
    EXPECT_TRUE(GetLastLoadError().empty());
    // The order counts as well as the set: the handles must come back as the controls stand in the
    // file.
    const std::vector<int> expected = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    EXPECT_EQ(GetPanelControls(panel), expected);
    std::string title;
    EXPECT_EQ(GetPanelAttribute(panel, ATTR_TITLE, &title), 0);
    EXPECT_EQ(title, "Test panel");

    const int popup = LoadPanel(0, FixturePath().c_str(), fx::POPUP);
    EXPECT_GT(popup, 0);
    EXPECT_NE(popup, panel);
    EXPECT_EQ(GetPanelControls(popup), std::vector<int>{fx::POPUP_BAR});
}

TEST_F(LayoutLoadingTest, BareNameIsLookedUpInTheExecutablesFolder) {
    // The process id in the name keeps test programs running at the same time from using the same
    // file in the shared folder.
    const QString name =
        QStringLiteral("ui_bare_name_%1.uir").arg(QCoreApplication::applicationPid());
    const QString inExeDir = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    ASSERT_TRUE(QFile::copy(QString::fromStdString(FixturePath()), inExeDir));
    const int panel = LoadPanel(0, name.toUtf8().constData(), fx::MAIN);
    // The copy is removed before the result is checked, so it does not stay behind when the load
    // fails. The second load must then miss the file, which shows that the first one really read
    // it from there.
    QFile::remove(inExeDir);
    EXPECT_GT(panel, 0) << GetLastLoadError();
    EXPECT_EQ(LoadPanel(0, name.toUtf8().constData(), fx::MAIN), UIE_FILE_NOT_FOUND);
}

TEST_F(LayoutLoadingTest, BadParentHandleIsRefused) {
    EXPECT_EQ(LoadPanel(999, FixturePath().c_str(), fx::POPUP), UIE_BAD_HANDLE);
}

TEST_F(LayoutLoadingTest, FileLevelFailuresGiveTheirCodes) {
    QByteArray broken = FixtureBytes();
    // Dropping the comma after the format entry makes the text invalid JSON. It depends on the
    // fixture's exact spelling; if that changes, the replacement finds nothing and the case would
    // load a good file.
    broken.replace("\"format\": 1,", "\"format\": 1");
    const QByteArray good = FixtureBytes();
    // The garbage case gives its length of 12 because it starts with a zero byte, which would
    // otherwise end the text at once and repeat the empty case. Resource 9 is asked for in a good
    // file, which separates a missing resource from a bad file.
    const struct {
        const char* name;
        QByteArray content; // empty name below: no file at all
        bool create;
        int resource;
        int expected;
    } cases[] = {
        {"missing file", {}, false, fx::MAIN, UIE_FILE_NOT_FOUND},
        {"broken JSON", broken, true, fx::MAIN, UIE_BAD_FILE},
        {"truncated", good.left(good.size() / 2), true, fx::MAIN, UIE_BAD_FILE},
        {"empty", QByteArray(), true, fx::MAIN, UIE_BAD_FILE},
        {"array document", "[1, 2, 3]", true, fx::MAIN, UIE_BAD_FILE},
        {"binary garbage", QByteArray("\x00\xff\x13{\"format\"", 12), true, fx::MAIN, UIE_BAD_FILE},
        {"no such resource", good, true, 9, UIE_NO_RESOURCE},
    };
    const int windowsBefore = TopLevelWidgetCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The missing file's path lies in the same folder under a name that is never written.
        const std::string path =
            c.create ? Write(c.content, "case.uir") : m_dir.filePath("absent.uir").toStdString();
        EXPECT_EQ(LoadPanel(0, path.c_str(), c.resource), c.expected);
        EXPECT_FALSE(GetLastLoadError().empty());
        // The menu bar loader must refuse the same files with the same codes. It needs a valid
        // panel, so that the file and not the handle is the cause.
        EXPECT_EQ(LoadMenuBar(LoadMain(), path.c_str(), c.resource), c.expected);
        // Clears the panel made for the menu bar, so that the window count after the loop shows
        // just what failed loads left behind.
        DiscardAllPanels();
    }
    EXPECT_EQ(TopLevelWidgetCount(), windowsBefore);
}

// Each case changes one value of the good fixture; the load must fail with the code and say
// why.
struct MutationCase {
    const char* name;
    const char* path;
    QJsonValue value;
    int expected;
    // A part of the message that must appear in the last load error. It names the key, value or
    // control at fault, so a file refused for some other reason does not pass.
    const char* reason;
};

TEST_F(LayoutLoadingTest, BadPanelDefinitionsAreRefusedWithReason) {
    // Passing this undefined value through Replaced removes the key, which is how the "missing"
    // cases are made.
    const QJsonValue none(QJsonValue::Undefined);
    // The values sit just past a limit or clash with a neighbour. Colour 16777216 is one above
    // 0xFFFFFF, and id 2 given to the second control is already taken by the first. Id 3 inside
    // the group clashes with a control outside it, so ids must be unique across the whole panel.
    // The last case uses a panel callback's name for a control: the two kinds are looked up apart.
    const MutationCase cases[] = {
        {"unknown kind", "panels/0/controls/0/kind", "slider", UIE_BAD_FILE, "unknown kind"},
        {"duplicate id", "panels/0/controls/1/id", 2, UIE_BAD_FILE, "duplicate control id 2"},
        {"duplicate id inside a group", "panels/0/controls/12/controls/0/id", 3, UIE_BAD_FILE,
         "duplicate control id 3"},
        {"id as text", "panels/0/controls/0/id", "2", UIE_BAD_FILE, "\"id\""},
        {"id zero", "panels/0/controls/0/id", 0, UIE_BAD_FILE, "\"id\""},
        {"label as number", "panels/0/controls/0/label", 5, UIE_BAD_FILE, "\"label\""},
        {"missing kind", "panels/0/controls/0/kind", none, UIE_BAD_FILE, "\"kind\""},
        {"missing constant name", "panels/0/controls/2/constantName", none, UIE_BAD_FILE,
         "constantName"},
        {"min above max", "panels/0/controls/0/min", 200000, UIE_BAD_FILE, "min"},
        {"fractional int value", "panels/0/controls/0/value", 1.5, UIE_BAD_FILE, "\"value\""},
        {"unknown data type", "panels/0/controls/1/dataType", "float", UIE_BAD_FILE, "dataType"},
        {"ring items not a list", "panels/0/controls/3/items", "Current", UIE_BAD_FILE,
         "\"items\""},
        {"ring value not an item", "panels/0/controls/3/value", 4, UIE_BAD_FILE, "value 4"},
        {"ring item without label", "panels/0/controls/3/items/1/label", none, UIE_BAD_FILE,
         "items[1]"},
        {"switch value 2", "panels/0/controls/4/value", 2, UIE_BAD_FILE, "\"value\""},
        {"colour out of range", "panels/0/controls/5/onColor", 16777216, UIE_BAD_FILE, "onColor"},
        {"timer interval zero", "panels/0/controls/10/interval", 0, UIE_BAD_FILE, "interval"},
        {"bool as text", "panels/0/controls/11/cursor", "yes", UIE_BAD_FILE, "cursor"},
        {"tab without pages", "panels/0/controls/14/pages", QJsonArray(), UIE_BAD_FILE, "pages"},
        {"page with a resource", "panels/0/controls/14/pages/0/resource", 5, UIE_BAD_FILE,
         "pages[0]"},
        {"duplicate panel resource", "panels/1/resource", 1, UIE_BAD_FILE, "duplicate resource 1"},
        {"controls not a list", "panels/0/controls", QJsonObject(), UIE_BAD_FILE, "controls"},
        {"control not an object", "panels/0/controls/0", 3, UIE_BAD_FILE, "controls[0]"},
        {"row span zero", "panels/0/controls/11/rowSpan", 0, UIE_BAD_FILE, "rowSpan"},
        {"format 2", "format", 2, UIE_BAD_FILE, "format"},
        {"no panels", "panels", none, UIE_BAD_FILE, "panels"},
        {"unknown control callback", "panels/0/controls/0/callback", "NoSuchCB",
         UIE_UNKNOWN_CALLBACK, "NoSuchCB"},
        {"unknown panel callback", "panels/0/callback", "NoPanelCB", UIE_UNKNOWN_CALLBACK,
         "NoPanelCB"},
        {"unknown callback in a group", "panels/0/controls/12/controls/0/callback", "Gone",
         UIE_UNKNOWN_CALLBACK, "LIMIT"},
        {"unknown callback on a page", "panels/0/controls/14/pages/0/controls/0/callback", "Gone",
         UIE_UNKNOWN_CALLBACK, "P1_VALUE"},
        {"control callback named as a panel callback", "panels/0/controls/0/callback", "PanelCB",
         UIE_UNKNOWN_CALLBACK, "PanelCB"},
    };
    const int windowsBefore = TopLevelWidgetCount();
    for (const MutationCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(MutatedFixture(c.path, c.value));
        EXPECT_EQ(LoadPanel(0, path.c_str(), fx::MAIN), c.expected);
        // The whole message is printed on failure, since the position of the missing part says
        // nothing by itself.
        EXPECT_NE(GetLastLoadError().find(c.reason), std::string::npos) << GetLastLoadError();
    }
    // Checked once after all cases: a window left by any refused load, even one that failed deep
    // inside a group or page, raises the count.
    EXPECT_EQ(TopLevelWidgetCount(), windowsBefore);
}

TEST_F(LayoutLoadingTest, BadMenuBarDefinitionsAreRefused) {
    const int panel = LoadMain();
    // The paths reach a top menu, its items and a submenu's item, so the checks have to go down
    // through every level. For an unknown callback in the submenu the reason looks for the item's
    // name, R1, and not the callback's.
    const MutationCase cases[] = {
        {"duplicate menu id", "menuBars/0/menus/1/items/0/id", 3, UIE_BAD_FILE,
         "duplicate menu id 3"},
        {"menu as separator", "menuBars/0/menus/0/separator", true, UIE_BAD_FILE, "separator"},
        {"name as number", "menuBars/0/menus/0/items/0/name", 1, UIE_BAD_FILE, "\"name\""},
        {"unknown item callback", "menuBars/0/menus/1/items/0/callback", "SetLanguageXX",
         UIE_UNKNOWN_CALLBACK, "SetLanguageXX"},
        {"unknown submenu item callback", "menuBars/0/menus/0/items/2/items/0/callback", "Nope",
         UIE_UNKNOWN_CALLBACK, "R1"},
        {"missing resource", "menuBars/0/resource", QJsonValue(QJsonValue::Undefined), UIE_BAD_FILE,
         "resource"},
        {"unknown shortcut", "menuBars/0/menus/0/items/0/shortcut", "NoSuchKey", UIE_BAD_FILE,
         "NoSuchKey"},
        {"shortcut as number", "menuBars/0/menus/0/items/0/shortcut", 1, UIE_BAD_FILE,
         "\"shortcut\""},
    };
    for (const MutationCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(MutatedFixture(c.path, c.value));
        EXPECT_EQ(LoadMenuBar(panel, path.c_str(), fx::MENU), c.expected);
        EXPECT_NE(GetLastLoadError().find(c.reason), std::string::npos) << GetLastLoadError();
        // All cases share one panel, so a half-built menu bar from a refused file would show here
        // as a handle other than 0.
        EXPECT_EQ(GetPanelMenuBar(panel), 0);
    }
    // With a good file the two remaining causes are told apart: a resource number the file does
    // not have, and a panel handle that does not exist.
    EXPECT_EQ(LoadMenuBar(panel, FixturePath().c_str(), 7), UIE_NO_RESOURCE);
    EXPECT_EQ(LoadMenuBar(999, FixturePath().c_str(), fx::MENU), UIE_BAD_HANDLE);
}

// A menu item's key reaches it from every window of the program, not only its own.
TEST_F(LayoutLoadingTest, MenuItemShortcutWorksFromEveryWindow) {
    const int panel = LoadMain();
    const std::string path = Write(MutatedFixture("menuBars/0/menus/0/items/0/shortcut", "F1"));
    ASSERT_GT(LoadMenuBar(panel, path.c_str(), fx::MENU), 0) << GetLastLoadError();
    QAction* open = nullptr;
    // The action is found by its object name, which carries the item's constant name and does not
    // depend on the text shown.
    for (QAction* action : GetPanelWidget(panel)->findChildren<QAction*>())
        if (action->objectName() == QLatin1String("OPEN")) open = action;
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->shortcut(), QKeySequence(Qt::Key_F1));
    // Qt's default context reacts just while the action's own window is active; the application
    // context is what lets the key work from the other windows too.
    EXPECT_EQ(open->shortcutContext(), Qt::ApplicationShortcut);
}

TEST_F(LayoutLoadingTest, EveryTruncationOfTheFileIsRefusedWithoutCrash) {
    const QByteArray good = FixtureBytes();
    const int panel = LoadMain();
    // Counted after the main panel is loaded, since that panel stays open for the menu bar loads
    // and belongs to both counts.
    const int windowsBefore = TopLevelWidgetCount();
    // Starts with an empty file and cuts 97 bytes later each time, which lands at varied places in
    // the text without writing a file for every length. It stops short of the end because losing
    // just a trailing line break would leave a complete document.
    for (qsizetype cut = 0; cut < good.size() - 2; cut += 97) {
        SCOPED_TRACE(cut);
        const std::string path = Write(good.left(cut), "cut.uir");
        EXPECT_EQ(LoadPanel(0, path.c_str(), fx::MAIN), UIE_BAD_FILE);
        EXPECT_EQ(LoadMenuBar(panel, path.c_str(), fx::MENU), UIE_BAD_FILE);
    }
    EXPECT_EQ(TopLevelWidgetCount(), windowsBefore);
}

TEST_F(LayoutLoadingTest, UnknownNamesFailWithoutAnyLookup) {
    // All three lookup functions are empty here. Calling an empty std::function throws, so the
    // loader has to treat one as a name not found.
    SetCallbackLookup(CallbackLookup{});
    EXPECT_EQ(LoadPanel(0, FixturePath().c_str(), fx::MAIN), UIE_UNKNOWN_CALLBACK);
    // A panel that names no callback needs none.
    EXPECT_GT(LoadPanel(0, FixturePath().c_str(), fx::POPUP), 0);
}

// The tool's own window definition file loads with this layer and has what the program
// addresses: the six tab pages, the progress window and the menu bar.
int AnyControlCallback(int, int, int, void*, int, int) {
    return 0;
}
int AnyPanelCallback(int, int, void*, int, int) {
    return 0;
}
void AnyMenuCallback(int, int, void*, int) {}

TEST_F(LayoutLoadingTest, ToolWindowDefinitionFileLoads) {
    const std::string path = std::string(MORVEX_RESOURCE_DIR) + "/" + kLayoutFile;
    // The file may not be there in every build, so the test is skipped and not failed. A file that
    // exists but does not load is still a failure.
    if (!QFile::exists(QString::fromStdString(path))) GTEST_SKIP() << "no " << path;
    // Every name is answered with a do-nothing function of the right kind, so the result depends
    // on the layout file alone and not on the program's real callbacks.
    CallbackLookup lookup;
    lookup.control = [](const std::string&) { return &AnyControlCallback; };
    lookup.panel = [](const std::string&) { return &AnyPanelCallback; };
    lookup.menu = [](const std::string&) { return &AnyMenuCallback; };
    SetCallbackLookup(lookup);

    const int panel = LoadPanel(0, path.c_str(), PANEL);
    ASSERT_GT(panel, 0) << GetLastLoadError();
    // The page handle starts at 0 in each round, so a call that reports success without giving a
    // handle is noticed.
    for (int index = 0; index < 6; ++index) {
        int page = 0;
        EXPECT_EQ(GetPanelHandleFromTabPage(panel, PANEL_TAB, index, &page), 0);
        EXPECT_GT(page, 0);
    }
    EXPECT_GT(LoadMenuBar(panel, path.c_str(), MENUBAR), 0) << GetLastLoadError();
    const int progress = LoadPanel(0, path.c_str(), PROGRESS);
    ASSERT_GT(progress, 0) << GetLastLoadError();
    // Setting a double checks that the bar exists under its id and takes that type of value.
    EXPECT_EQ(SetCtrlVal(progress, PROGRESS_BAR, 50.0), 0);
}

} // namespace
