// lwl-check: keeps language files in step with the window definition file.
//   lwl-check check LAYOUT.uir FILE.lwl   one line per problem; exit code 1 if any
//   lwl-check skeleton LAYOUT.uir         a language file with the layout's texts, all flagged v
// The layout is loaded through the UI layer (offscreen), so the tool sees the windows exactly
// as the localizer does.
#include "layout_resources.h"
#include "localization/ini_text.h"
#include "localization/localize_errors.h"
#include "platform/ui/ui_runtime.h"
#include "tools/lwl-check/lang_check.h"
#include "tools/lwl-check/lang_skeleton.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitProblems = 1;
// Also returned when the user interface does not start or the layout does not load, so that 1
// speaks only of the language file.
constexpr int kExitUsage = 2;

int noControlCallback(int, int, int, void*, int, int) {
    return 0;
}
int noPanelCallback(int, int, void*, int, int) {
    return 0;
}
void noMenuCallback(int, int, void*, int) {}

// The tool runs no callback: every name the layout gives is accepted.
CallbackLookup acceptingLookup() {
    return {[](const std::string&) { return &noControlCallback; },
            [](const std::string&) { return &noPanelCallback; },
            [](const std::string&) { return &noMenuCallback; }};
}

struct LoadedLayout {
    std::vector<int> panels;
    std::vector<int> menuBars;
};

// Loads the panels, then the menu bars, and appends their handles in file order. The first failure
// ends it with a message on stderr; handles loaded until then stay in layout, which the caller
// gives up by ending the program.
bool loadLayout(const std::string& path, LoadedLayout* layout) {
    LayoutResources resources;
    std::string error;
    if (!ReadLayoutResources(path, &resources, &error)) {
        std::fprintf(stderr, "lwl-check: %s\n", error.c_str());
        return false;
    }
    for (int resource : resources.panels) {
        // Parent 0 makes it a top-level panel. Handles count as valid from 0 up, so only a
        // negative result is a failure.
        const int panel = LoadPanel(0, path.c_str(), resource);
        if (panel < 0) {
            std::fprintf(stderr, "lwl-check: panel %d: %s\n", resource, GetLastLoadError().c_str());
            return false;
        }
        layout->panels.push_back(panel);
    }
    for (int resource : resources.menuBars) {
        // A menu bar is loaded onto a panel, here the first one, which is why the panels come
        // first. With no panel the -1 takes the same failure path as a load that went wrong.
        const int menuBar = layout->panels.empty()
                                ? -1
                                : LoadMenuBar(layout->panels.front(), path.c_str(), resource);
        if (menuBar < 0) {
            std::fprintf(stderr, "lwl-check: menu bar %d: %s\n", resource,
                         GetLastLoadError().c_str());
            return false;
        }
        layout->menuBars.push_back(menuBar);
    }
    return true;
}

// Problems are the result of a check and go to stdout, each led by the file's path; stderr is left
// to failures of the run itself. A language file that cannot be read counts as a problem too, so
// it ends with 1, not 2.
int runCheck(const LoadedLayout& layout, const char* langPath) {
    IniText ini;
    const int result = Ini_ReadFromFile(ini, langPath);
    if (result != LOCE_NO_ERROR) {
        std::printf("%s: %s\n", langPath, LocalizeErrorString(result));
        return kExitProblems;
    }
    const std::vector<std::string> problems =
        CheckLanguageFile(ini, layout.panels, layout.menuBars);
    for (const std::string& problem : problems)
        std::printf("%s: %s\n", langPath, problem.c_str());
    return problems.empty() ? kExitOk : kExitProblems;
}

int usage() {
    std::fprintf(stderr, "usage: lwl-check check LAYOUT.uir FILE.lwl\n"
                         "       lwl-check skeleton LAYOUT.uir > FILE.lwl\n");
    return kExitUsage;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    // The argument count must match exactly: a surplus argument leads to the usage text instead of
    // being ignored.
    const bool check = command == "check" && argc == 4;
    const bool skeleton = command == "skeleton" && argc == 3;
    if (!check && !skeleton) return usage();
    // Has to happen before the user interface starts, because Qt picks its platform plugin when
    // the application object is made. A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    if (InitUserInterface(argc, argv) < 0) {
        std::fprintf(stderr, "lwl-check: the user interface cannot start\n");
        return kExitUsage;
    }
    // Set before any panel is loaded, so that callback names met in the layout find a function.
    SetCallbackLookup(acceptingLookup());
    LoadedLayout layout;
    if (!loadLayout(argv[2], &layout)) return kExitUsage;
    if (check) return runCheck(layout, argv[3]);
    // Nothing else is printed to stdout on this path, as the usage redirects it into the new
    // language file.
    std::fputs(WriteLangSkeleton(layout.panels, layout.menuBars).c_str(), stdout);
    return kExitOk;
}
