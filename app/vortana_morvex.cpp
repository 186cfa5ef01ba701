/*
 * Brings the program up, runs its event loop and takes it down again. RunVortanaMorvex loads the
 * window, restores the session, starts the background services and then stays in the loop. The
 * close box and the quit command both go through shutDown, which ends the loop from inside a
 * callback; RunVortanaMorvex then stops the services and discards the panel.
 */
#include "app/vortana_morvex.h"

#include "app/callback_table.h"
#include "app/event_log_window.h"
#include "app/port_selector.h"
#include "app/program_state.h"
#include "app/session.h"
#include "bus/comm_error.h"
#include "bus/live_freshness.h"
#include "commissioning/capture_tools.h"
#include "commissioning/commissioning_report.h"
#include "commissioning/motion_test.h"
#include "commissioning/status_events.h"
#include "commissioning/trend_recording.h"
#include "commissioning/trend_window.h"
#include "link_diagnostics/link_diagnostics.h"
#include "localization/language_selection.h"
#include "localization/message_texts.h"
#include "platform/events/event_wait.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/ui_runtime.h"
#include "safety/backup_guard.h"
#include "safety/safety_menu.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/window_handles.h"

#include <cstdlib>
#include <string>

namespace {

constexpr const char* kDefaultWebPage = "https://www.vortana-morvex.com/";

// Every wait in progress ends at once; a running motion is stopped before the port closes.
void shutDown() {
    // Reads the controls of the main panel, so it has to run before RunVortanaMorvex discards that
    // panel.
    SaveSession();
    RequestQuit();
    StopMotionBeforeClose();
    CloseLink();
    DriverLinked = 0;
    QuitUserInterface(0);
}

} // namespace

const char* WebPageAddress() {
    const char* setting = std::getenv("VORTANA_MORVEX_WEBSITE");
    // A variable that is set but empty counts as unset, so the default page is used.
    return setting && *setting ? setting : kDefaultWebPage;
}

int LoadMainWindow(const char* layoutFile) {
    SetCallbackLookup(ProgramCallbacks());
    PanelHandle = LoadPanel(0, layoutFile, PANEL);
    // The negative handle stays in PanelHandle, and none of the set-up below has run.
    if (PanelHandle < 0) return -1;
    for (int i = 0; i < kTabPageCount; ++i)
        GetPanelHandleFromTabPage(PanelHandle, PANEL_TAB, i, &TabPages[i]);
    SetActiveTabPage(PanelHandle, PANEL_TAB, 0);
    SetPanelAttribute(PanelHandle, ATTR_TITLE, Tr(texts::kErrorTitle));
    MenuBarHandle = LoadMenuBar(PanelHandle, layoutFile, MENUBAR);
    InstallCaptureTools();
    StartStatusEvents();
    FillPortSelector();
    MarkLiveValuesStale(); // nothing live before a drive answers a poll
    ApplyStartupLanguage();
    return 0;
}

int RunVortanaMorvex(int argc, char** argv) {
    ResetProgramState();
    const std::string tracePath = TraceOptionPath(argc, argv); // before Qt takes its options
    const std::string port = PortOption(argc, argv);
    if (InitUserInterface(argc, argv) != 0) return -1;
    if (LoadMainWindow(kLayoutFile) != 0) return -1;
    // LoadMainWindow has already filled the port selector once. The request has to come before
    // RestoreSession, which ends by filling it again.
    RequestPortDevice(port); // chosen whatever the settings remember
    RestoreSession();
    StartPortSelectorWatch();
    StartParameterSafety();
    SessionBackupLines = BackupsTakenThisSession; // the report lists them
    SessionEventLines = EventLogReportLines;
    DisplayPanel(PanelHandle);
    StartLinkDiagnostics(tracePath);
    ShowTrendMenuState();
    StartTrendIfAskedAtStartup();
    // Returns after shutDown has called QuitUserInterface; by then the session is saved and
    // CloseLink has run, so the steps below can't count on the drive.
    RunUserInterface();
    StopTrend(); // the last second of the trend to its file
    CloseTrendWindow();
    StopPortSelectorWatch();
    StopLinkDiagnostics();
    DiscardPanel(PanelHandle);
    return 0;
}

int panelCB(int, int event, void*, int, int) {
    if (event == EVENT_CLOSE) shutDown();
    return 0;
}

int quitCB(int, int, int event, void*, int, int) {
    if (event == EVENT_COMMIT) shutDown();
    return 0;
}

int HelpCB(int, int, int event, void*, int, int) {
    // Control callbacks also get events other than a commit, such as focus changes, hence the
    // check; the menu callback below is given no event.
    if (event == EVENT_COMMIT) OpenDocumentInDefaultViewer(WebPageAddress(), 0);
    return 0;
}

void Openwebsite(int, int, void*, int) {
    OpenDocumentInDefaultViewer(WebPageAddress(), 0);
}
