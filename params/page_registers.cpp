/*
 * Builds a register set from what the controls show and finds where two sets differ. The set
 * starts as a copy of the register image, and control values are laid over it, so MB_Data and the
 * bit-field caches stay unchanged.
 */
#include "params/page_registers.h"

#include "params/page_fields.h"
#include "params/parameter_download.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/window_handles.h"

#include <span>

namespace {

int fieldValue(int page, int ctrl) {
    int value = 0;
    GetCtrlVal(TabPage(page), ctrl, &value);
    return value;
}

int32_t withBitFields(int32_t value, std::span<const BitFieldCtrl> fields) {
    for (const BitFieldCtrl& f : fields)
        value = InsertBitField(value, f.position, f.width, fieldValue(1, f.ctrl));
    return value;
}

} // namespace

RegisterValues PageRegisters() {
    RegisterValues values = MB_Data;
    values[9] = withBitFields(values[9], Reg9Fields());
    values[10] = withBitFields(values[10], Reg10Fields());
    values[36] = fieldValue(1, TAB1_MODE_SELECT);
    values[84] = fieldValue(1, TAB1_R84);
    for (const PageField& f : PlainPageFields()) {
        const int value = fieldValue(f.page, f.ctrl);
        if (!f.pair) {
            values[f.reg] = value;
            continue;
        }
        // A field showing 65541 gives low word 5 and high word 1.
        const PairWords words = SplitPair(value);
        values[f.reg] = words.low;
        values[f.reg + 1] = words.high;
    }
    return values;
}

std::vector<int> RegistersThatDiffer(const RegisterValues& a, const RegisterValues& b, int first,
                                     int last) {
    std::vector<int> differing;
    // The bound on kRegisterCount keeps a too-large last inside the arrays. Masking to 16 bits
    // makes -1 and 65535 count as equal.
    for (int reg = first; reg <= last && reg < kRegisterCount; ++reg)
        if (!IsCommandRegister(reg) && ((a[reg] ^ b[reg]) & 0xFFFF) != 0) differing.push_back(reg);
    return differing;
}
