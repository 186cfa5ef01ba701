#include "monitor/motion_test.h"

#include "app/app_handles.h"
#include "app/control_ids.h"
#include "link/bus_rule.h"
#include "link/comm_error.h"
#include "link/link_flags.h"
#include "modbus/modbus.h"
#include "platform/ui/ui_runtime.h"

#include <optional>

namespace {

constexpr int kSlave = 1;
constexpr int kMotionPage = 5; // page 6 of the tab control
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
    GetCtrlVal(TabPages[kMotionPage], TAB6_MOTION_SWITCH, &on);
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
    if (DriverLinked != 1) return 0;
    // A release processed inside the press's write pause finds the bus held: it is queued and
    // sends its stop right after the press's command.
    if (!TakeBus(
            [=] { MotionTestCB(panel, control, event, callbackData, eventData1, eventData2); }))
        return 0;
    const std::optional<RegisterWrite> write = chooseWrite(control, event);
    const int result = write ? MB_WriteSigle(kSlave, write->reg, write->value) : 0;
    ReleaseBus();
    if (result != 0) ReportCommError(result);
    return 0;
}

int ClearPulCntCB(int panel, int control, int event, void* callbackData, int eventData1,
                  int eventData2) {
    if (event != EVENT_COMMIT) return 0;
    if (DriverLinked != 1) return 0;
    if (!TakeBus(
            [=] { ClearPulCntCB(panel, control, event, callbackData, eventData1, eventData2); }))
        return 0;
    const int result = MB_WriteSigle(kSlave, kClearCounterRegister, 1);
    ReleaseBus();
    if (result != 0) ReportCommError(result);
    return 0;
}
