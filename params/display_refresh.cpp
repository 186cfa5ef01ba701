/*
 * Carries values from MB_Data to the controls. A full refresh runs from the live values through
 * page 1, where the mode selector and the bit fields have steps of their own, to the fields listed
 * in the page table. Bit fields are drawn from the register caches, which edits also build on.
 */
#include "params/display_refresh.h"

#include "params/page_fields.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/register_image.h"
#include "state/window_handles.h"

#include <span>

namespace {

void showBitFields(std::span<const BitFieldCtrl> fields, int32_t cache) {
    for (const BitFieldCtrl& f : fields)
        SetCtrlVal(TabPage(1), f.ctrl, BitFieldView(cache, f.position, f.width));
}

void showPageField(const PageField& f) {
    // With 5 in the low register and 1 in the high one, a pair shows 65541.
    const int value = f.pair ? PairView(MB_Data[f.reg], MB_Data[f.reg + 1]) : MB_Data[f.reg];
    SetCtrlVal(TabPage(f.page), f.ctrl, value);
}

} // namespace

void ShowLiveValues() {
    SetCtrlVal(PanelHandle, PANEL_LIVE_R2, ScaledView(MB_Data[2], 100.0));
    SetCtrlVal(PanelHandle, PANEL_LIVE_R4, MB_Data[4]);
    SetCtrlVal(PanelHandle, PANEL_LIVE_R5_R6, PairView(MB_Data[5], MB_Data[6]));
    SetCtrlVal(PanelHandle, PANEL_LIVE_R7, Signed16View(MB_Data[7]));
    SetCtrlVal(PanelHandle, PANEL_LIVE_R8, Signed16View(MB_Data[8]));
}

void ApplyModePageRule(int modeSelect) {
    SetTabPageAttribute(PanelHandle, PANEL_TAB, TabIndex(4), ATTR_DIMMED, modeSelect != 1);
    SetTabPageAttribute(PanelHandle, PANEL_TAB, TabIndex(5), ATTR_DIMMED, modeSelect != 2);
}

void UpdateParameterDisplay() {
    ShowLiveValues();
    SetCtrlVal(TabPage(1), TAB1_MODE_SELECT, MB_Data[36]);
    ApplyModePageRule(MB_Data[36]);
    // Replaces whatever an earlier edit left in the cache; the next edit inserts its bits into
    // this value.
    Reg9Cache = MB_Data[9];
    showBitFields(Reg9Fields(), Reg9Cache);
    SetCtrlVal(TabPage(1), TAB1_R84, MB_Data[84]);
    Reg10Cache = MB_Data[10];
    showBitFields(Reg10Fields(), Reg10Cache);
    for (const PageField& f : PlainPageFields())
        showPageField(f);
}
