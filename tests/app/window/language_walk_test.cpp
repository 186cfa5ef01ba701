// Both languages all the way: in English no German word is left in the main window, its menus,
// tooltips and the standard dialogs, and in German no English one; every label is one of a kind.
#include "link_diagnostics/drive_finder.h"
#include "link_diagnostics/link_diagnostics.h"
#include "link_diagnostics/traffic_monitor.h"
#include "localization/language_selection.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/ui_texts.h"
#include "safety/backup_store.h"
#include "safety/backups_window.h"
#include "safety/compare_window.h"
#include "state/control_ids.h"
#include "state/diagnose_ids.h"
#include "state/register_image.h"
#include "state/safety_ids.h"
#include "state/window_handles.h"
#include "support/main_window_fixture.h"
#include "window_texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <map>
#include <string>

namespace {

// The folders are compile-time macros joined to the file names as string literals, so the tests
// read these files at run time and a new text is covered without a change here.
const QString kGermanFile = QStringLiteral(MORVEX_RESOURCE_DIR "/Morvex_DE.lwl");
const QString kEnglishFile = QStringLiteral(MORVEX_RESOURCE_DIR "/Morvex_EN.lwl");
const QString kMessageTexts = QStringLiteral(MORVEX_SOURCE_DIR "/localization/message_texts.h");
const QString kCaptureTexts = QStringLiteral(MORVEX_SOURCE_DIR "/localization/capture_texts.h");

// Words of Qt's own dialogs in each language (buttons and captions of the message boxes and
// the file dialog).
const QSet<QString> kQtEnglish{"yes",  "cancel", "save", "open",    "look",   "file",      "files",
                               "name", "type",   "back", "forward", "parent", "directory", "create",
                               "new",  "folder", "list", "view",    "detail"};
// Entries in both sets must be lower case and at least three letters long, because WordsOf yields
// only such words; a shorter one like "ja" would never match.
const QSet<QString> kQtGerman{"nein",   "abbrechen", "speichern",     "öffnen",
                              "datei",  "dateiname", "dateien",       "dateityp",
                              "suchen", "zurück",    "verzeichnis",   "ordner",
                              "neues",  "liste",     "detailansicht", "übergeordnetes"};

// One test parameter: name becomes the suffix of the generated test name, so it must hold only
// letters, digits or underscores, and english is the language that must be in force at the end.
struct Language {
    const char* name;
    bool english;
};

// The texts of the next modal dialog, which is then closed without a choice.
QStringList textsOfDialogShownBy(const std::function<void()>& open) {
    QStringList texts;
    bool seen = false;
    std::function<void()> look;
    // It captures itself by reference so that it can set itself up again. It runs inside the event
    // loop of the dialog that open() shows, while these locals are still alive.
    look = [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) {
            QTimer::singleShot(10, look);
            return;
        }
        seen = true;
        texts = WidgetTexts(dialog);
        // The button texts are added explicitly; one that WidgetTexts has already gathered does no
        // harm, since the list is only searched for words.
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            for (QAbstractButton* b : box->buttons())
                texts << b->text();
        }
        // Queued, so the dialog closes only after this handler has returned to the event loop.
        // Calling the slot by name serves message boxes and file dialogs alike.
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    };
    // Must come before open(), which does not return until the dialog is closed.
    QTimer::singleShot(0, look);
    open();
    // Tells a dialog without texts apart from no dialog at all.
    EXPECT_TRUE(seen);
    return texts;
}

QStringList standardDialogTexts() {
    QStringList texts;
    texts << textsOfDialogShownBy([] { ConfirmPopup("Reset", "?"); });
    // "Fehler" may stand here in the English run too: the dialogs are checked only against the Qt
    // word lists, and neither holds it.
    texts << textsOfDialogShownBy([] { MessagePopup("Fehler", "!"); });
    QTemporaryDir dir;
    char path[512];
    // Saving and loading are both walked because the two dialogs word their buttons and captions
    // differently.
    for (int mode : {VAL_SAVE_BUTTON, VAL_LOAD_BUTTON}) {
        texts << textsOfDialogShownBy([&] {
            // "datafile" is one run of letters, so it does not count as the English word "file",
            // and "t" is too short to be a word. The path buffer is never read, as the dialog is
            // rejected.
            FileSelectPopup(dir.path().toUtf8().constData(), "*.qxcfg", "datafile", "t", mode, 0, 0,
                            1, 0, path, sizeof path);
        });
    }
    return texts;
}

// Both walks share one window, which each case gives back in German, the language it loads in.
class LanguageWalk : public SharedWindowTest, public testing::WithParamInterface<Language> {
protected:
    void TearDown() override {
        // Done before the base class tears down, while the window's handles are still in use by
        // this case.
        SetLanguageDE(MenuBarHandle, 0, nullptr, PanelHandle);
        SharedWindowTest::TearDown();
    }
};

TEST_P(LanguageWalk, NoWordOfTheOtherLanguageRemains) {
    const bool english = GetParam().english;
    // Start from the other language, so every text has had to change.
    (english ? SetLanguageDE : SetLanguageEN)(MenuBarHandle, 0, nullptr, PanelHandle);
    (english ? SetLanguageEN : SetLanguageDE)(MenuBarHandle, 0, nullptr, PanelHandle);

    const QSet<QString> german = LanguageFileWords(kGermanFile);
    const QSet<QString> englishWords = LanguageFileWords(kEnglishFile);
    // With an empty set for the other language, foreign would be empty too and the search below
    // would pass without checking anything.
    ASSERT_FALSE(german.isEmpty());
    ASSERT_FALSE(englishWords.isEmpty());
    // Words only the other language's file uses ("Open Loop" is in both, "Kanal" only German).
    const QSet<QString> foreign = english ? QSet<QString>(german).subtract(englishWords)
                                          : QSet<QString>(englishWords).subtract(german);

    const QStringList window = MainWindowTexts();
    // Guards against a walk that gathers next to nothing and so finds no foreign word.
    ASSERT_GT(window.size(), 100);
    EXPECT_EQ(TextsWithWords(window, foreign), QStringList{});

    stopRecording(); // the real dialogs
    const QStringList dialogs = standardDialogTexts();
    ASSERT_FALSE(dialogs.isEmpty());
    // Qt's own dialogs take their wording from Qt and not from the language files, hence the fixed
    // lists instead of foreign.
    EXPECT_EQ(TextsWithWords(dialogs, english ? kQtGerman : kQtEnglish), QStringList{});
    // The counter-check: without it, dialogs whose words are in neither list would pass.
    EXPECT_FALSE(TextsWithWords(dialogs, english ? kQtEnglish : kQtGerman).isEmpty())
        << "the dialogs speak the language in force";
}

// Every word of a language: its window file and the texts built into the code.
QSet<QString> allWords(bool english) {
    QSet<QString> words = LanguageFileWords(english ? kEnglishFile : kGermanFile);
    words.unite(MessageTextWords(kMessageTexts, english));
    words.unite(MessageTextWords(kCaptureTexts, english));
    return words;
}

// Every window the tool can open, open while the language changes.
class OpenWindowsWalk : public MainWindowTest, public testing::WithParamInterface<Language> {
protected:
    // The data folder is redirected before the base set-up, so whatever looks it up from then on
    // lands in the temporary folder. That keeps the user's own backups out and lets
    // openEveryWindow expect exactly one.
    void SetUp() override {
        ASSERT_TRUE(m_data.isValid());
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
        MainWindowTest::SetUp();
        ASSERT_EQ(StartLinkDiagnostics(""), 0);
    }
    // Reverse order of SetUp: the environment is put back last, so the base tear-down still runs
    // against the temporary folder.
    void TearDown() override {
        StopLinkDiagnostics();
        MainWindowTest::TearDown();
        qputenv("XDG_DATA_HOME", m_oldData);
    }
    // A backup on disk, as one before an edit of register 21.
    void storeBackup() {
        FileRegisters set{};
        std::copy_n(MB_Data.begin(), kFileRegisterCount, set.begin());
        BackupInfo info;
        info.time = QStringLiteral("2026-12-16T10:00:00.000Z");
        info.deviceCode = set[0];
        // Register 1 holds the version in tenths: 12 gives 1.2.
        info.version = set[1] / 10.0;
        info.port = QStringLiteral("/dev/ttyUSB0");
        info.reason = BackupReason::Edit;
        info.reg = 21;
        info.tool = QStringLiteral("Vortana_Morvex");
        // StoreBackup returns an error text, empty on success. A failure leaves only this helper,
        // and the backup count in openEveryWindow then fails as well.
        ASSERT_EQ(StoreBackup(set, info, nullptr), QString());
    }
    // Opens every window with something in it: frames, a search result, a backup, two sets.
    std::map<std::string, int> openEveryWindow() {
        linkDriveQuietly();
        // Stored before the backups window opens, so that the window has an entry to list.
        storeBackup();
        OpenTrafficMonitor(MenuBarHandle, MENUBAR_DIAGNOSE_MONITOR, nullptr, PanelHandle);
        RefreshTrafficMonitor();
        OpenDriveFinder(MenuBarHandle, MENUBAR_DIAGNOSE_FIND_DRIVE, nullptr, PanelHandle);
        FinderControlCB(DriveFinderPanel(), FINDER_START, EVENT_COMMIT, nullptr, 0, 0);
        ShowBackupsWindow(MenuBarHandle, MENU_PARAMETERS_BACKUPS, nullptr, PanelHandle);
        const std::vector<BackupEntry> backups = ListAllBackups();
        // EXPECT, because ASSERT cannot be used in a function that returns a value; the call below
        // therefore handles an empty list itself.
        EXPECT_EQ(backups.size(), 1u);
        FileRegisters left{};
        std::copy_n(MB_Data.begin(), kFileRegisterCount, left.begin());
        FileRegisters right = left;
        // Adding one makes this register differ whatever the drive holds, so the compare window
        // has a difference to show.
        right[21] += 1;
        right[80] = 3; // a register no field shows
        OpenCompareWindow(left, {}, right,
                          backups.empty() ? "" : backups[0].parameterFile.toStdString(),
                          QStringLiteral("2026-12-16T10:00:00.000Z"));
        return {{"main window", PanelHandle},
                {"traffic monitor", TrafficMonitorPanel()},
                {"drive finder", DriveFinderPanel()},
                {"backups", BackupsWindowPanel()},
                {"compare", CompareWindowPanel()}};
    }

private:
    QTemporaryDir m_data;
    QByteArray m_oldData;
};

TEST_P(OpenWindowsWalk, EveryOpenWindowFollowsTheLanguage) {
    const bool english = GetParam().english;
    (english ? SetLanguageDE : SetLanguageEN)(MenuBarHandle, 0, nullptr, PanelHandle);
    // Opened while the other language is in force, so each window must change its texts in place
    // and cannot pass by being built in the new language.
    const std::map<std::string, int> windows = openEveryWindow();
    (english ? SetLanguageEN : SetLanguageDE)(MenuBarHandle, 0, nullptr, PanelHandle);

    const QSet<QString> own = allWords(english);
    // Words found in both languages are taken out, since they prove nothing about which one is
    // shown.
    const QSet<QString> foreign = QSet<QString>(allWords(!english)).subtract(own);
    ASSERT_GT(foreign.size(), 200);
    for (const auto& [name, panel] : windows) {
        SCOPED_TRACE(name);
        ASSERT_GT(panel, 0);
        const QStringList texts = PanelTexts(panel);
        ASSERT_GT(texts.size(), 5);
        // Joined one per line, so a failure prints each offending text with the word it holds.
        EXPECT_EQ(TextsWithWords(texts, foreign).join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_FALSE(TextsWithWords(texts, own).isEmpty()) << "the window speaks the language";
    }
}

INSTANTIATE_TEST_SUITE_P(BothWays, OpenWindowsWalk,
                         testing::Values(Language{"DeToEn", true}, Language{"EnToDe", false}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(BothWays, LanguageWalk,
                         testing::Values(Language{"English", true}, Language{"German", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Labels of every control of a panel and its pages, and the names of the menus and items.
void collectLabels(int panel, std::map<std::string, int>* seen) {
    for (int ctrl : GetPanelControls(panel)) {
        std::string label;
        // Controls without a label are skipped; otherwise they would all count as repeats of the
        // empty text.
        if (GetCtrlAttribute(panel, ctrl, ATTR_LABEL_TEXT, &label) == 0 && !label.empty())
            ++(*seen)[label];
    }
    for (int child : GetChildPanels(panel))
        collectLabels(child, seen);
}

// Counts into the same map as the labels, so a menu item named like a control is a repeat too.
void collectMenuNames(const std::vector<MenuNode>& nodes, std::map<std::string, int>* seen) {
    for (const MenuNode& node : nodes) {
        ++(*seen)[node.name];
        collectMenuNames(node.children, seen);
    }
}

// A suite of its own that inherits the shared window and the return to German; being a separate
// type, it needs its own instantiation below.
class UniqueLabels : public LanguageWalk {};

TEST_P(UniqueLabels, EveryLabelAndMenuNameIsOneOfAKind) {
    (GetParam().english ? SetLanguageEN : SetLanguageDE)(MenuBarHandle, 0, nullptr, PanelHandle);
    std::map<std::string, int> seen;
    collectLabels(PanelHandle, &seen);
    collectMenuNames(GetMenuBarTree(MenuBarHandle), &seen);
    ASSERT_GT(seen.size(), 80u);
    std::vector<std::string> repeated;
    for (const auto& [label, count] : seen) {
        // Texts are compared exactly: a label used by one control and one menu item has count 2
        // and is listed, while a difference in case makes two labels.
        if (count > 1) repeated.push_back(label);
    }
    EXPECT_EQ(repeated, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, UniqueLabels,
                         testing::Values(Language{"English", true}, Language{"German", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
