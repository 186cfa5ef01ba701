#include "commissioning/motion_test.h"

#include "bus/bus_rule.h"
#include "channel/window_channel.h"
#include "localization/message_texts.h"
#include "platform/events/wait_clock.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/operation_tag.h"
#include "state/window_handles.h"

#include <map>
#include <memory>
#include <optional>

namespace {

constexpr int kMotionPage = 6;
constexpr int kClearCounterRegister = 23;
constexpr int kMotionCommand = 76;
constexpr int kMotionSwitch = 79;
constexpr int kStop = 0;
// A start that waited longer in the queue is dropped: the motor must never start late.
constexpr qint64 kLatestStartMs = 500; // on the wait clock, as the waits it sat out
constexpr int kStatusShownMs = 10000;

struct RegisterWrite {
    int reg;
    int value;
};

// What a press and a release of each motion button send to MotionCommand; nullopt: nothing.
struct ButtonRule {
    int control;
    std::optional<int> onPress;
    std::optional<int> onRelease;
};

constexpr ButtonRule kButtonRules[] = {
    {TAB6_HOLD_CMD4, 4, kStop}, // hold to run: the release stops
    {TAB6_HOLD_CMD3, 3, kStop},
    {TAB6_START_CMD2, 2, std::nullopt}, // start: runs until the next command
    {TAB6_START_CMD1, 1, std::nullopt},
};

// A command other than stop went to the drive and no stop since.
bool motionActive = false;
// Hold-to-run presses waiting in the bus queue, by button. A release before the press's turn
// cancels it: the press is not sent, and its stop only when a motion may be running then.
std::map<int, std::shared_ptr<bool>> pendingPresses;

const ButtonRule* ruleOf(int control) {
    for (const ButtonRule& rule : kButtonRules)
        if (rule.control == control) return &rule;
    return nullptr;
}

bool isRelease(int event) {
    return event == EVENT_COMMIT || event == EVENT_PRESS_LOST;
}

// The write an event of a motion-page control asks for, if any.
std::optional<RegisterWrite> chooseWrite(int control, int event) {
    if (control == TAB6_MOTION_SWITCH) {
        if (event != EVENT_COMMIT) return std::nullopt;
        int on = 0;
        GetCtrlVal(TabPage(kMotionPage), TAB6_MOTION_SWITCH, &on);
        return RegisterWrite{kMotionSwitch, on == 1 ? 1 : 0};
    }
    const ButtonRule* rule = ruleOf(control);
    if (!rule) return std::nullopt;
    const std::optional<int> value = event == EVENT_LEFT_CLICK ? rule->onPress
                                     : isRelease(event)        ? rule->onRelease
                                                               : std::nullopt;
    if (!value) return std::nullopt;
    return RegisterWrite{kMotionCommand, *value};
}

int send(const RegisterWrite& write) {
    const OperationScope tag(OperationKind::Motion);
    if (write.reg == kMotionCommand) motionActive = write.value != kStop;
    return MB_WriteSigle(kDriveSlave, write.reg, write.value);
}

// What a queued motion command knows of its own request.
struct Request {
    int control;
    RegisterWrite write;
    qint64 atMs;                     // WaitClock::nowMs() when the user asked
    std::shared_ptr<bool> cancelled; // hold-to-run presses only
    bool onlyWhileMoving = false;    // a stop that goes out only when a motion command is active
};

bool isStart(const Request& r) {
    return r.write.reg == kMotionCommand && r.write.value != kStop && !r.cancelled;
}

// Whether a queued request may still go out when its turn comes.
bool stillWanted(const Request& r) {
    if (r.cancelled && *r.cancelled) return false;
    if (isStart(r) && WaitClock::nowMs() - r.atMs > kLatestStartMs) {
        SetPanelStatusText(PanelHandle, Tr(texts::kStartDropped), kStatusShownMs);
        return false;
    }
    return true;
}

void forgetPendingPress(const Request& request) {
    const auto it = pendingPresses.find(request.control);
    if (it != pendingPresses.end() && it->second == request.cancelled) pendingPresses.erase(it);
}

// Whether the request sends nothing at the moment it would go out.
bool nothingToSend(const Request& request) {
    return request.onlyWhileMoving && !motionActive;
}

void run(const Request& request, bool queued) {
    if (queued && !stillWanted(request)) return;
    // From here on the press is on its way: a release during its write is an ordinary release,
    // queued behind it.
    if (request.cancelled) forgetPendingPress(request);
    const OperationRun result = RunDriveOperation(
        [request] { run(request, true); },
        [&] { return nothingToSend(request) ? 0 : send(request.write); }, Report::AfterRelease);
    if (request.cancelled && result.queued) pendingPresses[request.control] = request.cancelled;
}

// A release whose press still waits in the queue cancels it. The release's stop still follows
// in the queue, and goes out when, at its turn, a motion command is active (one that ran before
// the press, or a start queued ahead of it): the drive is never left running.
bool cancelPendingPress(int control) {
    const auto it = pendingPresses.find(control);
    if (it == pendingPresses.end()) return false;
    *it->second = true;
    pendingPresses.erase(it);
    run({control, {kMotionCommand, kStop}, WaitClock::nowMs(), nullptr, true}, false);
    return true;
}

} // namespace

int MotionTestCB(int, int control, int event, void*, int, int) {
    if (event != EVENT_COMMIT && event != EVENT_LEFT_CLICK && event != EVENT_PRESS_LOST) return 0;
    if (DriverLinked != 1) return 0;
    const std::optional<RegisterWrite> write = chooseWrite(control, event);
    if (!write) return 0; // a start button's release: nothing to send
    if (isRelease(event) && cancelPendingPress(control)) return 0;
    const ButtonRule* rule = ruleOf(control);
    const bool holdPress = event == EVENT_LEFT_CLICK && rule && rule->onRelease.has_value();
    // A release processed inside the press's write pause finds the bus held: it is queued and
    // sends its stop right after the press's command.
    run({control, *write, WaitClock::nowMs(), holdPress ? std::make_shared<bool>(false) : nullptr},
        false);
    return 0;
}

int ClearPulCntCB(int panel, int control, int event, void* callbackData, int eventData1,
                  int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    RunDriveOperation(
        [=] { ClearPulCntCB(panel, control, event, callbackData, eventData1, eventData2); },
        [] {
            const OperationScope tag(OperationKind::Motion);
            return MB_WriteSigle(kDriveSlave, kClearCounterRegister, 1);
        },
        Report::AfterRelease);
    return 0;
}

bool MotionCommandActive() {
    return motionActive;
}

void StopMotionBeforeClose() {
    if (!motionActive || ComOpen != 1) return;
    // Whatever transaction the program was in, the stop goes out now. Its echo is awaited only
    // briefly, so the drive has taken it before the port closes and the quit stays quick.
    constexpr double kStopEchoWait = 0.2;
    FlushInQ(ComPort);
    SetComTime(ComPort, kStopEchoWait);
    send({kMotionCommand, kStop});
}

void ResetMotionState() {
    motionActive = false;
    pendingPresses.clear();
}
