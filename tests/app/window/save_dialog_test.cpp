// The file dialogs: a name saved without an extension gets ".qxcfg"; the load dialog offers
// parameter files and all files. On the real dialog, as the user types into it.
#include "params/parameter_files.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/window_handles.h"
#include "support/main_window_fixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Answers the next file dialog: notes its filters and accepts `name` typed into it (an empty
// name cancels).
struct DialogAnswer {
    QStringList filters;
    bool seen = false;
};

void answerNextFileDialog(const QString& folder, const QString& name, DialogAnswer* answer) {
    QTimer::singleShot(10, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return answerNextFileDialog(folder, name, answer);
        answer->seen = true;
        answer->filters = dialog->nameFilters();
        if (name.isEmpty()) return dialog->reject();
        dialog->setDirectory(folder);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (edit) edit->setText(name);
        static_cast<QDialog*>(dialog)->accept(); // as the Save button does
    });
}

using FileDialogs = MainWindowTest;

TEST_F(FileDialogs, SavingANameWithoutExtensionAddsQxcfg) {
    stopRecording(); // the real dialog
    QTemporaryDir dir;
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"audit1", "audit1.qxcfg"}, {"audit2.qxcfg", "audit2.qxcfg"}, {"audit3.bin", "audit3.bin"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        DialogAnswer answer;
        answerNextFileDialog(dir.path(), QString::fromUtf8(c.typed), &answer);
        SaveToDisk_CB(PanelHandle, PANEL_SAVE_FILE, EVENT_COMMIT, nullptr, 0, 0);
        ASSERT_TRUE(answer.seen);
        const QFileInfo saved(dir.filePath(QString::fromUtf8(c.saved)));
        EXPECT_TRUE(saved.exists());
        EXPECT_EQ(saved.size(), 360);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(FileDialogs, PathChosenWithoutExtensionGetsItToo) {
    // However the name is chosen (here by the popup handler), the rule is the same.
    QTemporaryDir dir;
    fileAnswers = {dir.filePath("set").toStdString()};
    char path[512];
    EXPECT_EQ(FileSelectPopup("", "*.qxcfg", "datafile", "t", VAL_SAVE_BUTTON, 0, 0, 1, 0, path,
                              sizeof path),
              2);
    EXPECT_EQ(QString::fromUtf8(path), dir.filePath("set.qxcfg"));
    fileAnswers = {dir.filePath("set").toStdString()};
    EXPECT_EQ(FileSelectPopup("", "*.qxcfg", "datafile", "t", VAL_LOAD_BUTTON, 0, 0, 1, 0, path,
                              sizeof path),
              2);
    EXPECT_EQ(QString::fromUtf8(path), dir.filePath("set")) << "a load takes the name as it is";
}

TEST_F(FileDialogs, LoadDialogOffersParameterFilesAndAllFiles) {
    stopRecording();
    QTemporaryDir dir;
    DialogAnswer answer;
    answerNextFileDialog(dir.path(), QString(), &answer);
    LoadFromDisk_CB(PanelHandle, PANEL_LOAD_FILE, EVENT_COMMIT, nullptr, 0, 0);
    ASSERT_TRUE(answer.seen);
    ASSERT_EQ(answer.filters.size(), 2) << answer.filters.join("|").toStdString();
    EXPECT_TRUE(answer.filters[0].contains("(*.qxcfg)"));
    EXPECT_TRUE(answer.filters[1].endsWith("(*)"));
    EXPECT_TRUE(popups.empty());
}

} // namespace
