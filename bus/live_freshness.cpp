/*
 * Flags every live value and status LED as stale or live in one pass, so the group changes
 * together.
 */
#include "bus/live_freshness.h"

#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/window_handles.h"

#include <array>

namespace {

constexpr std::array kLiveControls{
    PANEL_LIVE_R2,     PANEL_LIVE_R4,     PANEL_LIVE_R5_R6,   PANEL_LIVE_R7,
    PANEL_LIVE_R8,     PANEL_STATUS_BIT1, PANEL_STATUS_BIT3,  PANEL_STATUS_BIT5,
    PANEL_STATUS_BIT8, PANEL_STATUS_BIT9, PANEL_STATUS_BIT10,
};

void markAll(int stale) {
    for (int ctrl : kLiveControls)
        SetCtrlAttribute(PanelHandle, ctrl, ATTR_STALE, stale);
}

} // namespace

void MarkLiveValuesStale() {
    markAll(1);
}

void MarkLiveValuesLive() {
    markAll(0);
}

bool LiveValuesStale() {
    int stale = 0;
    // One control stands for the group, since markAll gives them all the same flag.
    GetCtrlAttribute(PanelHandle, PANEL_LIVE_R2, ATTR_STALE, &stale);
    return stale == 1;
}
