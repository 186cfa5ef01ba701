#include "monitor/motion_test.h"

#include "bus/bus_rule.h"
#include "modbus/modbus.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/window_handles.h"

#include <optional>

namespace {

constexpr int kMotionPage = 6;
constexpr int kClearCounterRegister = 23;
constexpr int kMotionCommand = 76;
constexpr int kMotionSwitch = 79;
constexpr int kStop = 0;

struct RegisterWrite {
    int reg;
    int value;
};

// What a press and a commit of each motion button send to MotionCommand; nullopt: nothing.
struct ButtonRule {
    int control;
    std::optional<int> onPress;
    std::optional<int> onCommit;
};

constexpr ButtonRule kButtonRules[] = {
    {TAB6_HOLD_CMD4, 4, kStop}, // hold to run: the release stops
    {TAB6_HOLD_CMD3, 3, kStop},
    {TAB6_START_CMD2, 2, std::nullopt}, // start: runs until the next command
    {TAB6_START_CMD1, 1, std::nullopt},
};

std::optional<RegisterWrite> switchWrite() {
    int on = 0;
    GetCtrlVal(TabPage(kMotionPage), TAB6_MOTION_SWITCH, &on);
    return RegisterWrite{kMotionSwitch, on == 1 ? 1 : 0};
}

// The write an event of a motion-page control asks for, if any.
std::optional<RegisterWrite> chooseWrite(int control, int event) {
    if (control == TAB6_MOTION_SWITCH) {
        if (event == EVENT_COMMIT) return switchWrite();
        return std::nullopt;
    }
    for (const ButtonRule& rule : kButtonRules) {
        if (rule.control != control) continue;
        const std::optional<int> value = event == EVENT_LEFT_CLICK ? rule.onPress : rule.onCommit;
        if (value) return RegisterWrite{kMotionCommand, *value};
    }
    return std::nullopt;
}

} // namespace

int MotionTestCB(int panel, int control, int event, void* callbackData, int eventData1,
                 int eventData2) {
    if (event != EVENT_COMMIT && event != EVENT_LEFT_CLICK) return 0;
    // A release processed inside the press's write pause finds the bus held: it is queued and
    // sends its stop right after the press's command.
    RunDriveOperation(
        [=] { MotionTestCB(panel, control, event, callbackData, eventData1, eventData2); },
        [=] {
            const std::optional<RegisterWrite> write = chooseWrite(control, event);
            return write ? MB_WriteSigle(kDriveSlave, write->reg, write->value) : 0;
        },
        Report::AfterRelease);
    return 0;
}

int ClearPulCntCB(int panel, int control, int event, void* callbackData, int eventData1,
                  int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    RunDriveOperation(
        [=] { ClearPulCntCB(panel, control, event, callbackData, eventData1, eventData2); },
        [] { return MB_WriteSigle(kDriveSlave, kClearCounterRegister, 1); }, Report::AfterRelease);
    return 0;
}
