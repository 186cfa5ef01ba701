/*
 * Reads the live registers on each timer tick, brings the window up to date and then passes the
 * same values on to the live feed. The register image MB_Data links the steps: the read comes
 * first, and the display, the caches and the published block all take their values from it.
 */
#include "commissioning/status_poll.h"

#include "bus/bus_rule.h"
#include "bus/live_freshness.h"
#include "channel/window_channel.h"
#include "commissioning/live_feed.h"
#include "commissioning/status_bits.h"
#include "params/display_refresh.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/operation_tag.h"
#include "state/register_image.h"
#include "state/window_handles.h"

#include <array>

namespace {

constexpr unsigned kLiveStart = 2;
constexpr unsigned kLiveCount = 8; // registers 2..9

void showStatusLeds() {
    for (const StatusBit& led : kStatusBits) // in the order the indicators are set
        SetCtrlVal(PanelHandle, led.ctrl, BitFieldView(MB_Data[3], led.bit, 1));
}

int readLiveBlock() {
    const OperationScope tag(OperationKind::StatusPoll);
    LastResult = MB_Read(kDriveSlave, kLiveStart, kLiveCount);
    return LastResult;
}

// The block holds its own copy of the values, with register 2 at index 0 and register 9 at index
// 7, as LiveBlock::reg expects.
void publishLiveBlock() {
    LiveBlock block{QDateTime::currentDateTime(), {}};
    for (unsigned i = 0; i < kLiveCount; ++i)
        block.regs[i] = MB_Data[kLiveStart + i];
    PublishLiveBlock(block);
}

} // namespace

int TIMERCB(int, int, int event, void*, int, int) {
    if (event != EVENT_TIMER_TICK) return 0;
    const OperationRun poll = RunIfBusFree(readLiveBlock, Report::AfterRelease);
    // A poll that did not run or that failed ends here, so listeners get no block and the next
    // tick tries again.
    if (!poll.ran || poll.result != 0) return 0;
    ShowLiveValues();
    showStatusLeds();
    MarkLiveValuesLive();
    Reg9Cache = MB_Data[9];
    Reg10Cache = MB_Data[10];
    publishLiveBlock();
    return 0;
}
