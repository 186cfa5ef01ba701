/*
 * Finds the manual page that fits the active window and opens it in the desktop's viewer. A panel
 * is turned into a page name, by tab page for the main window and by constant name for the others,
 * and that name is joined to the first manual folder that is complete and to the folder of the
 * current language. Whatever has no page of its own ends at the index page.
 */
#include "app/manual.h"

#include "localization/message_texts.h"
#include "platform/ui/ui_desktop.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/window_handles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <array>
#include <string_view>

namespace {

// The page of each parameter page of the main window, page 1 first.
constexpr std::array<const char*, kTabPageCount> kTabPagePages = {
    "page-1.html", "page-2.html", "page-3.html", "page-4.html", "page-5.html", "page-6.html"};

// The page of each other window, by the window's constant name. A new window: one line here.
struct WindowPage {
    std::string_view window;
    const char* page;
};
constexpr WindowPage kWindowPages[] = {
    {"PROGRESS", "files.html"},        // the download's progress
    {"BACKUPS", "files.html"},         // the backups
    {"COMPARE", "compare.html"},       // comparing two sets
    {"DIAG", "link-diagnostics.html"}, // the traffic monitor
    {"FINDER", "connect.html"},        // finding the drive
    {"TREND", "trend.html"},           // the live trend
    {"EVENTS", "events.html"},         // the event log
};

constexpr const char* kIndexPage = "index.html";

std::string mainWindowPage() {
    int active = -1;
    // The tab number counts from 0, so 0 gives page-1.html and 5 gives page-6.html. The range
    // check keeps a missing tab page or a failed query from indexing outside the array.
    if (GetActiveTabPage(PanelHandle, PANEL_TAB, &active) != 0 || active < 0 ||
        active >= kTabPageCount) {
        return kIndexPage;
    }
    return kTabPagePages[static_cast<size_t>(active)];
}

const char* languageFolder() {
    return LangEnglish ? "en" : "de";
}

// Both languages are required, so a half-copied folder is passed over and ManualFileFor can rely
// on an index page in either language.
bool holdsManual(const QString& folder) {
    return QFileInfo::exists(folder + QStringLiteral("/de/index.html")) &&
           QFileInfo::exists(folder + QStringLiteral("/en/index.html"));
}

} // namespace

std::string ManualPageFor(int panel) {
    // Handles are 0 before the main window is loaded; without the first test a panel of 0 would
    // then count as the main window.
    if (panel > 0 && panel == PanelHandle) return mainWindowPage();
    std::string name;
    if (panel <= 0 || GetPanelAttribute(panel, ATTR_CONSTANT_NAME, &name) != 0) return kIndexPage;
    for (const WindowPage& entry : kWindowPages) {
        if (entry.window == name) return entry.page;
    }
    return kIndexPage;
}

// The candidates are not checked here. The environment setting comes first and so wins over the
// installed manual if its folder is complete. The others are resolved from the executable's
// folder, not the working directory: from /usr/bin the second one becomes
// /usr/share/doc/vortana-morvex/manual.
std::vector<std::string> ManualFolderCandidates() {
    std::vector<std::string> folders;
    const QString setting = qEnvironmentVariable("VORTANA_MORVEX_MANUAL");
    if (!setting.isEmpty()) folders.push_back(QDir::cleanPath(setting).toStdString());
    const QDir exe(QCoreApplication::applicationDirPath());
    for (const char* relative :
         {"manual", "../share/doc/vortana-morvex/manual", "../docs/manual"}) {
        folders.push_back(
            QDir::cleanPath(exe.absoluteFilePath(QString::fromUtf8(relative))).toStdString());
    }
    return folders;
}

std::string ManualFolder() {
    for (const std::string& folder : ManualFolderCandidates()) {
        if (holdsManual(QString::fromStdString(folder))) return folder;
    }
    return {};
}

std::string ManualFileFor(int panel) {
    const std::string folder = ManualFolder();
    if (folder.empty()) return {};
    const std::string language = folder + "/" + languageFolder() + "/";
    const std::string page = language + ManualPageFor(panel);
    // A page not written in this language yet: its index.
    return QFileInfo::exists(QString::fromStdString(page)) ? page : language + kIndexPage;
}

void OpenManual(int, int, void*, int panel) {
    const int active = GetActivePanel();
    // The active window decides, and the panel passed by the menu serves only if no window is
    // active.
    const std::string file = ManualFileFor(active > 0 ? active : panel);
    if (file.empty()) {
        SetPanelStatusText(PanelHandle, Tr(texts::kManualMissing), 0);
        return;
    }
    OpenFileInDefaultViewer(file.c_str());
}
