// Both languages all the way: in English no German word is left in the main window, its menus,
// tooltips and the standard dialogs, and in German no English one; every label is one of a kind.
#include "localization/language_selection.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/ui_texts.h"
#include "state/control_ids.h"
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

const QString kGermanFile = QStringLiteral(MORVEX_RESOURCE_DIR "/Morvex_DE.lwl");
const QString kEnglishFile = QStringLiteral(MORVEX_RESOURCE_DIR "/Morvex_EN.lwl");

// Words of Qt's own dialogs in each language (buttons and captions of the message boxes and
// the file dialog).
const QSet<QString> kQtEnglish{"yes",  "cancel", "save", "open",    "look",   "file",      "files",
                               "name", "type",   "back", "forward", "parent", "directory", "create",
                               "new",  "folder", "list", "view",    "detail"};
const QSet<QString> kQtGerman{"nein",   "abbrechen", "speichern",     "öffnen",
                              "datei",  "dateiname", "dateien",       "dateityp",
                              "suchen", "zurück",    "verzeichnis",   "ordner",
                              "neues",  "liste",     "detailansicht", "übergeordnetes"};

struct Language {
    const char* name;
    bool english;
};

// The texts of the next modal dialog, which is then closed without a choice.
QStringList textsOfDialogShownBy(const std::function<void()>& open) {
    QStringList texts;
    bool seen = false;
    std::function<void()> look;
    look = [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) {
            QTimer::singleShot(10, look);
            return;
        }
        seen = true;
        texts = WidgetTexts(dialog);
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            for (QAbstractButton* b : box->buttons())
                texts << b->text();
        }
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    };
    QTimer::singleShot(0, look);
    open();
    EXPECT_TRUE(seen);
    return texts;
}

QStringList standardDialogTexts() {
    QStringList texts;
    texts << textsOfDialogShownBy([] { ConfirmPopup("Reset", "?"); });
    texts << textsOfDialogShownBy([] { MessagePopup("Fehler", "!"); });
    QTemporaryDir dir;
    char path[512];
    for (int mode : {VAL_SAVE_BUTTON, VAL_LOAD_BUTTON}) {
        texts << textsOfDialogShownBy([&] {
            FileSelectPopup(dir.path().toUtf8().constData(), "*.qxcfg", "datafile", "t", mode, 0, 0,
                            1, 0, path, sizeof path);
        });
    }
    return texts;
}

class LanguageWalk : public MainWindowTest, public testing::WithParamInterface<Language> {};

TEST_P(LanguageWalk, NoWordOfTheOtherLanguageRemains) {
    const bool english = GetParam().english;
    // Start from the other language, so every text has had to change.
    (english ? SetLanguageDE : SetLanguageEN)(MenuBarHandle, 0, nullptr, PanelHandle);
    (english ? SetLanguageEN : SetLanguageDE)(MenuBarHandle, 0, nullptr, PanelHandle);

    const QSet<QString> german = LanguageFileWords(kGermanFile);
    const QSet<QString> englishWords = LanguageFileWords(kEnglishFile);
    ASSERT_FALSE(german.isEmpty());
    ASSERT_FALSE(englishWords.isEmpty());
    // Words only the other language's file uses ("Open Loop" is in both, "Kanal" only German).
    const QSet<QString> foreign = english ? QSet<QString>(german).subtract(englishWords)
                                          : QSet<QString>(englishWords).subtract(german);

    const QStringList window = MainWindowTexts();
    ASSERT_GT(window.size(), 100);
    EXPECT_EQ(TextsWithWords(window, foreign), QStringList{});

    stopRecording(); // the real dialogs
    const QStringList dialogs = standardDialogTexts();
    ASSERT_FALSE(dialogs.isEmpty());
    EXPECT_EQ(TextsWithWords(dialogs, english ? kQtGerman : kQtEnglish), QStringList{});
    EXPECT_FALSE(TextsWithWords(dialogs, english ? kQtEnglish : kQtGerman).isEmpty())
        << "the dialogs speak the language in force";
}

INSTANTIATE_TEST_SUITE_P(BothWays, LanguageWalk,
                         testing::Values(Language{"English", true}, Language{"German", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Labels of every control of a panel and its pages, and the names of the menus and items.
void collectLabels(int panel, std::map<std::string, int>* seen) {
    for (int ctrl : GetPanelControls(panel)) {
        std::string label;
        if (GetCtrlAttribute(panel, ctrl, ATTR_LABEL_TEXT, &label) == 0 && !label.empty())
            ++(*seen)[label];
    }
    for (int child : GetChildPanels(panel))
        collectLabels(child, seen);
}

void collectMenuNames(const std::vector<MenuNode>& nodes, std::map<std::string, int>* seen) {
    for (const MenuNode& node : nodes) {
        ++(*seen)[node.name];
        collectMenuNames(node.children, seen);
    }
}

class UniqueLabels : public MainWindowTest, public testing::WithParamInterface<Language> {};

TEST_P(UniqueLabels, EveryLabelAndMenuNameIsOneOfAKind) {
    (GetParam().english ? SetLanguageEN : SetLanguageDE)(MenuBarHandle, 0, nullptr, PanelHandle);
    std::map<std::string, int> seen;
    collectLabels(PanelHandle, &seen);
    collectMenuNames(GetMenuBarTree(MenuBarHandle), &seen);
    ASSERT_GT(seen.size(), 80u);
    std::vector<std::string> repeated;
    for (const auto& [label, count] : seen) {
        if (count > 1) repeated.push_back(label);
    }
    EXPECT_EQ(repeated, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, UniqueLabels,
                         testing::Values(Language{"English", true}, Language{"German", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
