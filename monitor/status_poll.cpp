#include "monitor/status_poll.h"

#include "app/app_handles.h"
#include "app/control_ids.h"
#include "link/bus_rule.h"
#include "link/comm_error.h"
#include "link/link_flags.h"
#include "modbus/modbus.h"
#include "params/register_image.h"
#include "platform/ui/ui_runtime.h"

#include <array>

namespace {

constexpr unsigned kLiveStart = 2;
constexpr unsigned kLiveCount = 8; // registers 2..9

struct StatusLed {
    int bit; // of register 3
    int ctrl;
};

// In the order the indicators are set.
constexpr std::array kStatusLeds{
    StatusLed{5, PANEL_STATUS_BIT5},   StatusLed{3, PANEL_STATUS_BIT3},
    StatusLed{1, PANEL_STATUS_BIT1},   StatusLed{8, PANEL_STATUS_BIT8},
    StatusLed{10, PANEL_STATUS_BIT10}, StatusLed{9, PANEL_STATUS_BIT9},
};

// The live block as the poll shows it: R2, the six indicators, R4, R5/R6, R7, R8.
void showLiveBlock() {
    SetCtrlVal(PanelHandle, PANEL_LIVE_R2, ScaledView(MB_Data[2], 100.0));
    for (const StatusLed& led : kStatusLeds)
        SetCtrlVal(PanelHandle, led.ctrl, BitFieldView(MB_Data[3], led.bit, 1));
    SetCtrlVal(PanelHandle, PANEL_LIVE_R4, MB_Data[4]);
    SetCtrlVal(PanelHandle, PANEL_LIVE_R5_R6, PairView(MB_Data[5], MB_Data[6]));
    SetCtrlVal(PanelHandle, PANEL_LIVE_R7, Signed16View(MB_Data[7]));
    SetCtrlVal(PanelHandle, PANEL_LIVE_R8, Signed16View(MB_Data[8]));
}

} // namespace

int TIMERCB(int, int, int event, void*, int, int) {
    if (event != EVENT_TIMER_TICK) return 0;
    if (DriverLinked != 1) return 0;
    // A tick inside another operation's wait is dropped: that holder cannot resume before the
    // tick returns, so waiting here would never end.
    if (!TakeBusIfFree()) return 0;
    LastResult = MB_Read(1, kLiveStart, kLiveCount);
    ReleaseBus();
    if (LastResult != 0) {
        ReportCommError(LastResult);
        return 0;
    }
    showLiveBlock();
    Reg9Cache = MB_Data[9];
    Reg10Cache = MB_Data[10];
    return 0;
}
