// The manual's screenshots show the windows as they are: each picture's outline (its controls and
// tabs, written beside it by scripts/screenshot-manual.sh) matches the live window opened the
// same way, so a window that changed fails here until its screenshot is made again.
#include "link_diagnostics/link_diagnostics.h"
#include "localization/language_selection.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_testing.h"
#include "state/control_ids.h"
#include "state/window_handles.h"
#include "support/main_window_fixture.h"
#include "support/window_outline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <string>

namespace {

// Pairs each picture in the manual's folder with a text outline and replays that outline against
// the running program. The first test compares the folder's file names in both directions. The
// second takes the first line of each outline as an opening command, passes it to the fixture's
// open(), and compares the remaining lines with what WindowOutline reports for the window that
// comes back.
const QString kPictures = QStringLiteral(MORVEX_SOURCE_DIR "/docs/manual/img");

class ManualScreenshots : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_EQ(StartLinkDiagnostics(""), 0);
    }
    // Undoes SetUp in reverse, so the diagnostics stop while the main window's fixture is still
    // up.
    void TearDown() override {
        StopLinkDiagnostics();
        MainWindowTest::TearDown();
    }
    // Opens the window as the outline's first line says ("open tab N", "open menu ITEM").
    static QWidget* open(const QString& how) {
        const QStringList words = how.split(' ', Qt::SkipEmptyParts);
        // The size check comes first because the words are indexed below; a malformed line gives
        // nullptr, which the caller's assertion reports.
        if (words.size() != 3 || words[0] != "open") return nullptr;
        QWidget* main = GetPanelWidget(PanelHandle);
        if (words[1] == "tab") {
            // Outlines count tabs from 1 and pages count from 0: "open tab 3" selects page 2.
            SetActiveTabPage(PanelHandle, PANEL_TAB, words[2].toInt() - 1);
            return main;
        }
        return OpenFromMenu(words[2].toStdString());
    }
};

TEST_F(ManualScreenshots, EveryPictureHasItsOutline) {
    const QDir folder(kPictures);
    const QStringList pictures = folder.entryList({"*.png"}, QDir::Files);
    // A missing or empty folder yields an empty list, and the loops below would then pass without
    // checking anything.
    EXPECT_GE(pictures.size(), 20);
    for (const QString& picture : pictures)
        EXPECT_TRUE(folder.exists(QFileInfo(picture).completeBaseName() + ".outline"))
            << picture.toStdString();
    for (const QString& outline : folder.entryList({"*.outline"}, QDir::Files))
        EXPECT_TRUE(folder.exists(QFileInfo(outline).completeBaseName() + ".png"))
            << outline.toStdString();
}

TEST_F(ManualScreenshots, EveryPicturedWindowStillLooksAsPictured) {
    const QStringList outlines = QDir(kPictures).entryList({"*.outline"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(outlines.isEmpty());
    for (const QString& name : outlines) {
        SCOPED_TRACE(name.toStdString() + ": the window changed; make its screenshot again with "
                                          "scripts/screenshot-manual.sh");
        QFile file(kPictures + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Dropping empty parts keeps the file's final newline from adding an empty last entry to
        // the comparison.
        QStringList recorded = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        ASSERT_GE(recorded.size(), 2);
        // The language is set before the window opens, and anew for each outline, since the
        // previous one may have left the other in force.
        const bool english = QFileInfo(name).completeBaseName().endsWith("-en");
        (english ? SetLanguageEN : SetLanguageDE)(MenuBarHandle, 0, nullptr, PanelHandle);
        // takeFirst also removes the command, leaving only outline lines to compare.
        QWidget* window = open(recorded.takeFirst());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(WindowOutline(window).join('\n').toStdString(),
                  recorded.join('\n').toStdString());
        // The main window serves later tab outlines and the fixture's teardown, so only windows
        // opened from a menu are closed.
        if (window != GetPanelWidget(PanelHandle)) window->close();
    }
}

} // namespace
