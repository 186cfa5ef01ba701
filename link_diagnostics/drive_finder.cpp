/*
 * Looks for drives by trying the given ports at one or several baud rates, and shows the answers
 * in a panel. FindDrive needs no panel and reports through a callback; startSearch ties it to the
 * controls, and showRun puts the chosen port and rate into the main window. Events are processed
 * between tries, so cancel, hide and close can arrive while FindDrive is still on the stack. The
 * shared variables running, cancelRequested and finderPanel carry their effect back to it and to
 * startSearch.
 */
#include "link_diagnostics/drive_finder.h"

#include "channel/drive_access.h"
#include "link_diagnostics/frame_text.h"
#include "link_diagnostics/link_healer.h"
#include "localization/language_selection.h"
#include "localization/message_texts.h"
#include "localization/number_text.h"
#include "platform/events/event_wait.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/diagnose_ids.h"
#include "state/link_flags.h"
#include "state/operation_tag.h"
#include "state/window_handles.h"

#include <functional>

namespace {

// A drive answers 9 bytes within a few milliseconds; a port without one costs this much.
constexpr double kAttemptTimeout = 0.3;

bool cancelRequested = false;
bool running = false;
int finderPanel = 0;

// Asks the port at the baud rate on a channel of its own; an answer goes to `answer`.
bool ask(int port, int baud, FinderAnswer& answer) {
    OwnImageChannel channel;
    channel.port = port;
    channel.baudRate = baud;
    channel.timeout = kAttemptTimeout;
    if (OpenDrivePort(channel) != 0) return false;
    DriveIdentity identity;
    const int result = IdentifyDrive(channel, identity);
    // Closed before the result is looked at, so the port is released with or without an answer and
    // the next rate can open it again.
    CloseDrivePort(channel);
    if (result != 0) return false;
    answer.deviceCode = identity.deviceCode;
    answer.version = identity.versionRaw;
    answer.known = identity.known;
    return true;
}

} // namespace

std::vector<int> AllComPorts() {
    // Port numbers are positions in the device list counted from 1: three devices give 1, 2, 3.
    std::vector<int> ports(ComPortDevices().size());
    for (size_t i = 0; i < ports.size(); ++i)
        ports[i] = static_cast<int>(i) + 1;
    return ports;
}

FinderRun FindDrive(const std::vector<int>& ports, bool allBaudRates, int onlyBaud,
                    const std::function<void(const FinderProgress&)>& progress) {
    FinderRun run;
    // A second search, or one beside an open port or a linked drive, returns the run with no
    // attempt made.
    if (running || ComOpen == 1 || DriverLinked == 1) return run;
    running = true;
    cancelRequested = false;
    const OperationScope tag(OperationKind::FindDrive);
    const std::vector<int> bauds =
        allBaudRates ? std::vector<int>(std::begin(kFinderBaudRates), std::end(kFinderBaudRates))
                     : std::vector<int>{onlyBaud};
    // A copy, so the reference to the device name stays valid while events are processed.
    const std::vector<std::string> devices = ComPortDevices();
    // An upper bound for the progress display: two ports at three rates give 6. A port that
    // answers skips its remaining rates, so run.attempts can end lower.
    const int attempts = static_cast<int>(ports.size() * bauds.size());
    for (size_t p = 0; p < ports.size() && !cancelRequested; ++p) {
        const int port = ports[p];
        if (port < 1 || port > static_cast<int>(devices.size())) continue;
        const std::string& device = devices[static_cast<size_t>(port - 1)];
        for (size_t b = 0; b < bauds.size() && !cancelRequested; ++b) {
            if (progress) progress({run.attempts + 1, attempts, port, device, bauds[b]});
            DelayWithEventProcessing(0.0); // the cancel button gets its turn
            // A cancel that came in during the event processing stops here, before the attempt is
            // counted or the port opened.
            if (cancelRequested) break;
            ++run.attempts;
            FinderAnswer answer{port, device, bauds[b]};
            if (!ask(port, bauds[b], answer)) continue;
            run.answers.push_back(answer);
            // The first known drive wins and later ones are only listed. With answers unknown,
            // known, known, chosen becomes 1.
            if (run.chosen < 0 && answer.known)
                run.chosen = static_cast<int>(run.answers.size()) - 1;
            break; // this port is found: the next port
        }
    }
    run.cancelled = cancelRequested;
    running = false;
    return run;
}

void CancelDriveFinder() {
    if (running) cancelRequested = true;
}

bool DriveFinderRunning() {
    return running;
}

void ResetDriveFinder() {
    cancelRequested = false;
    running = false;
    finderPanel = 0;
}

namespace {

std::string answerText(const FinderAnswer& a) {
    const std::string version = NumberText(a.version / 10.0, 1);
    std::string text = FillText(Tr(texts::diag::kFinderAnswered),
                                {"COM" + std::to_string(a.port) + " " + a.device,
                                 std::to_string(a.baud), std::to_string(a.deviceCode), version});
    if (!a.known) text += Tr(texts::diag::kFinderUnknownCode);
    return text;
}

void showProgress(const FinderProgress& p) {
    const std::string text =
        FillText(Tr(texts::diag::kFinderTrying),
                 {"COM" + std::to_string(p.port) + " " + p.device, std::to_string(p.baud)});
    SetCtrlVal(finderPanel, FINDER_TRYING, text.c_str());
    // Counts finished attempts: while the third of 6 runs, the bar shows 100 * 2 / 6, about 33.
    // The max keeps a total of 0 from dividing.
    SetCtrlVal(finderPanel, FINDER_PROGRESS, 100.0 * (p.attempt - 1) / std::max(1, p.attempts));
}

// The result line is made again in the language in force when the language changes.
std::function<std::string()> resultWords;

void showResult(std::function<std::string()> words) {
    // Kept as a function rather than as text, so FollowLanguageInDriveFinder can call it again
    // after a language change. An empty function blanks the line.
    resultWords = std::move(words);
    SetCtrlVal(finderPanel, FINDER_RESULT, resultWords ? resultWords().c_str() : "");
}

std::string runText(const FinderRun& run) {
    std::string text;
    for (const FinderAnswer& a : run.answers)
        text += answerText(a) + "\n";
    if (run.answers.empty()) text = Tr(texts::diag::kFinderNothing);
    if (run.cancelled) text += std::string("\n") + Tr(texts::diag::kFinderCancelled);
    if (run.chosen >= 0) {
        const FinderAnswer& chosen = run.answers[static_cast<size_t>(run.chosen)];
        text +=
            std::string("\n") + FillText(Tr(texts::diag::kFinderSelected), {answerText(chosen)});
    }
    return text;
}

void showRun(const FinderRun& run) {
    if (run.chosen >= 0) {
        const FinderAnswer& chosen = run.answers[static_cast<size_t>(run.chosen)];
        SetCtrlVal(PanelHandle, PANEL_COMPORT, chosen.port);
        SetCtrlVal(PanelHandle, PANEL_BAUDRATE, chosen.baud);
    }
    // The run is captured by copy because the function outlives the local run in startSearch.
    showResult([run] { return runText(run); });
    SetCtrlVal(finderPanel, FINDER_TRYING, "");
    // After a cancel the bar stays where the last attempt left it.
    if (!run.cancelled) SetCtrlVal(finderPanel, FINDER_PROGRESS, 100.0);
}

void startSearch() {
    if (ComOpen == 1 || DriverLinked == 1 || LinkHealing()) {
        showResult([] { return std::string(Tr(texts::diag::kFinderDisconnectFirst)); });
        return;
    }
    int allBauds = 1;
    int baud = BaudRate;
    GetCtrlVal(finderPanel, FINDER_ALL_BAUDS, &allBauds);
    GetCtrlVal(PanelHandle, PANEL_BAUDRATE, &baud);
    SetCtrlAttribute(finderPanel, FINDER_START, ATTR_DIMMED, 1);
    SetCtrlAttribute(finderPanel, FINDER_CANCEL, ATTR_DIMMED, 0);
    showResult({});
    // Does not return until the search ends, yet button events are handled meanwhile; hence Start
    // is dimmed and Cancel enabled beforehand.
    const FinderRun run = FindDrive(AllComPorts(), allBauds == 1, baud, showProgress);
    // CloseDriveFinder may have run during the search and set the handle to 0; the controls are
    // then gone and the result is dropped.
    if (finderPanel <= 0) return; // closed meanwhile
    SetCtrlAttribute(finderPanel, FINDER_START, ATTR_DIMMED, 0);
    SetCtrlAttribute(finderPanel, FINDER_CANCEL, ATTR_DIMMED, 1);
    showRun(run);
}

void hideFinder() {
    // Hiding only asks the search to stop. The panel stays loaded, so startSearch can still write
    // its result there, and OpenDriveFinder shows it again.
    CancelDriveFinder();
    if (finderPanel > 0) HidePanel(finderPanel);
}

} // namespace

void OpenDriveFinder(int, int, void*, int) {
    int visible = 0;
    // A failing attribute query means the remembered handle no longer names a panel, so it is
    // forgotten and the panel loaded anew.
    if (finderPanel > 0 && GetPanelAttribute(finderPanel, ATTR_VISIBLE, &visible) != 0)
        finderPanel = 0; // discarded with every window
    if (finderPanel <= 0) {
        finderPanel = LoadPanel(0, kLayoutFile, FINDER);
        if (finderPanel < 0) {
            finderPanel = 0;
            return;
        }
    }
    LocalizeInCurrentLanguage(finderPanel);
    AddLanguageFollower(FollowLanguageInDriveFinder);
    // A search may still be winding down when the panel is opened again, so Cancel follows the
    // running flag.
    SetCtrlAttribute(finderPanel, FINDER_CANCEL, ATTR_DIMMED, running ? 0 : 1);
    DisplayPanel(finderPanel);
}

void FollowLanguageInDriveFinder() {
    int visible = 0;
    if (finderPanel <= 0 || GetPanelAttribute(finderPanel, ATTR_VISIBLE, &visible) != 0) return;
    LocalizeInCurrentLanguage(finderPanel);
    if (resultWords) SetCtrlVal(finderPanel, FINDER_RESULT, resultWords().c_str());
}

int DriveFinderPanel() {
    return finderPanel;
}

void CloseDriveFinder() {
    // The cancel comes before the handle is cleared, so FindDrive stops before it calls
    // showProgress again for a discarded panel.
    CancelDriveFinder();
    if (finderPanel > 0) DiscardPanel(finderPanel);
    finderPanel = 0;
    resultWords = {};
}

int FinderPanelCB(int, int event, void*, int, int) {
    if (event == EVENT_CLOSE) hideFinder();
    return 0;
}

int FinderControlCB(int, int control, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    // Events also get here from within a running search, so this check keeps a second one from
    // starting inside it.
    if (control == FINDER_START && !running) startSearch();
    if (control == FINDER_CANCEL) CancelDriveFinder();
    if (control == FINDER_CLOSE) hideFinder();
    return 0;
}
