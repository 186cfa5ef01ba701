/*
 * Switches the parts of the diagnostics on and off together and carries the trace commands of the
 * menu and the command line. Both ways of starting a trace go through StartTrace, which reports
 * the outcome to the user. The traffic log owns the trace and its path; the code here asks the log
 * and keeps no state of its own.
 */
#include "link_diagnostics/link_diagnostics.h"

#include "link_diagnostics/drive_finder.h"
#include "link_diagnostics/frame_log.h"
#include "link_diagnostics/frame_text.h"
#include "link_diagnostics/link_healer.h"
#include "link_diagnostics/link_status.h"
#include "link_diagnostics/traffic_monitor.h"
#include "localization/file_write_text.h"
#include "localization/language_selection.h"
#include "localization/message_texts.h"
#include "platform/ui/ui_runtime.h"
#include "state/window_handles.h"

#include <QTimer>

#include <string_view>

std::string TraceOptionPath(int argc, char** argv) {
    constexpr std::string_view kOption = "--trace";
    for (int i = 1; i < argc && argv[i]; ++i) {
        const std::string_view arg = argv[i];
        if (arg == kOption && i + 1 < argc && argv[i + 1]) return argv[i + 1];
        // The length test comes first, so a bare "--trace" at the end is passed over.
        // "--trace=a.csv" is cut after 8 characters and gives "a.csv"; "--tracefile" has no '=' at
        // that place and is ignored.
        if (arg.starts_with(kOption) && arg.size() > kOption.size() && arg[kOption.size()] == '=')
            return std::string(arg.substr(kOption.size() + 1));
    }
    return {};
}

namespace {

void showCannotWrite(const FileWriteResult& written) {
    const std::string text =
        std::string(Tr(texts::diag::kCannotWrite)) + "\n" + FileWriteProblem(written);
    MessagePopup(Tr(texts::diag::kFileErrorTitle), text.c_str());
}

} // namespace

bool StartTrace(const std::string& path) {
    const FileWriteResult started = TheFrameLog().startTrace(path);
    if (started.ok()) {
        const std::string text = FillText(Tr(texts::diag::kTraceStarted), {path});
        SetPanelStatusText(PanelHandle, text.c_str(), 0);
        RefreshLinkStatusField();
        return true;
    }
    showCannotWrite(started);
    return false;
}

int StartLinkDiagnostics(const std::string& tracePath) {
    TheFrameLog().install();
    // A trace write fails inside a transaction: the message waits for the next event turn.
    TheFrameLog().onTraceFailure([](const FileWriteResult& written) {
        // The result is captured by value, because the reference is not sure to be valid once the
        // timer fires.
        QTimer::singleShot(0, [written] { showCannotWrite(written); });
    });
    ShowLinkStatusField();
    AddLanguageFollower(RefreshLinkStatusField);
    EnableLinkHealing(true);
    if (!tracePath.empty() && !StartTrace(tracePath)) return -1;
    return 0;
}

void StopLinkDiagnostics() {
    // Healing goes first, which ends a running search and its port lookout before the windows and
    // the log are taken down.
    EnableLinkHealing(false);
    CloseDriveFinder();
    CloseTrafficMonitor();
    TheFrameLog().stopTrace();
    TheFrameLog().uninstall();
}

void StartTraceFile(int, int, void*, int) {
    char path[1024] = "";
    if (FileSelectPopup("", "*.csv", "*.csv", Tr(texts::diag::kTraceTitle), VAL_SAVE_BUTTON, 0, 1,
                        1, 1, path, sizeof path) == 0)
        return;
    StartTrace(path);
}

void StopTraceFile(int, int, void*, int) {
    // A copy, not a reference: stopTrace empties the log's path, and the message below still needs
    // it.
    const std::string path = TheFrameLog().tracePath();
    if (path.empty()) {
        SetPanelStatusText(PanelHandle, Tr(texts::diag::kNoTrace), 0);
        return;
    }
    TheFrameLog().stopTrace();
    const std::string text = FillText(Tr(texts::diag::kTraceStopped), {path});
    SetPanelStatusText(PanelHandle, text.c_str(), 0);
    RefreshLinkStatusField();
}
