/*
 * Starts the program far enough to prove that its layout and language files load, then leaves
 * through the regular quit command. Each stage needs the one before it, so a user interface or
 * layout that fails ends the check at once, while a language file that fails is reported and the
 * check goes on. File paths go to standard output and problems to standard error.
 */
#include "app/self_check.h"

#include "app/program_state.h"
#include "app/vortana_morvex.h"
#include "localization/ini_text.h"
#include "localization/language_selection.h"
#include "localization/localize_errors.h"
#include "platform/ui/resource_path.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/window_handles.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr std::string_view kSelfCheckOption = "--self-check";

// Reads one language file as a language switch would; reports where it is and whether it read.
bool languageFileReads(const char* name) {
    const std::string path = ResolveResourcePath(name);
    std::printf("language: %s\n", path.c_str());
    IniText ini;
    const int result = Ini_ReadFromFile(ini, path.c_str());
    if (result == LOCE_NO_ERROR) return true;
    std::fprintf(stderr, "self-check: %s: %s\n", path.c_str(), LocalizeErrorString(result));
    return false;
}

} // namespace

bool WantsSelfCheck(int argc, char** argv) {
    // Starts at 1 to skip the program name; the option must match exactly.
    for (int i = 1; argv && i < argc; ++i)
        if (argv[i] && argv[i] == kSelfCheckOption) return true;
    return false;
}

int RunSelfCheck(int argc, char** argv) {
    ResetProgramState();
    if (InitUserInterface(argc, argv) != 0) {
        std::fputs("self-check: the user interface cannot start (no display)\n", stderr);
        return -1;
    }
    const std::string layout = ResolveResourcePath(kLayoutFile);
    std::printf("layout: %s\n", layout.c_str());
    if (LoadMainWindow(kLayoutFile) != 0) {
        std::fprintf(stderr, "self-check: %s: %s\n", layout.c_str(), GetLastLoadError().c_str());
        return -1;
    }
    // Both results are stored before they are combined. Calling the reader inside the final
    // condition would skip the English file whenever the German one failed, and its path would go
    // unreported.
    const bool german = languageFileReads(kGermanLangFile);
    const bool english = languageFileReads(kEnglishLangFile);
    std::fflush(stdout);
    DisplayPanel(PanelHandle);
    // The quit command, as the user would give it; the event loop then returns at once.
    quitCB(PanelHandle, PANEL_QUIT, EVENT_COMMIT, nullptr, 0, 0);
    const int loop = RunUserInterface();
    DiscardPanel(PanelHandle);
    // A nonzero result of the event loop also fails the check. Since main returns this value, a
    // shell on Linux sees -1 as exit status 255.
    return german && english && loop == 0 ? 0 : -1;
}
