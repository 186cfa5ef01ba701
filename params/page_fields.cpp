/*
 * Ties each page control to its register, so that refreshing the pages, comparing them with the
 * drive and committing an edit all work from the same tables. The refresh and the comparison walk
 * the spans, while an edit looks its control up and gets a pointer into the table. Two page-1
 * fields sit in a table that only the lookup searches, because the walkers handle them separately.
 */
#include "params/page_fields.h"

#include "state/control_ids.h"

#include <algorithm>
#include <array>

namespace {

constexpr PageField plain(int page, int ctrl, int reg) {
    return {page, ctrl, reg, false, true};
}
// Still refreshed and compared, but the edit lookup passes over it, so committing the control
// writes nothing.
constexpr PageField shown(int page, int ctrl, int reg) {
    return {page, ctrl, reg, false, false};
}
// Takes the low register; the high word is in reg + 1, which therefore needs no row.
constexpr PageField pair(int page, int ctrl, int reg) {
    return {page, ctrl, reg, true, true};
}

constexpr std::array kPlainFields{
    plain(2, TAB2_R11, 11),
    plain(2, TAB2_R12, 12),
    plain(2, TAB2_R15, 15),
    plain(2, TAB2_R16, 16),
    plain(2, TAB2_R19, 19),
    plain(2, TAB2_R20, 20),
    plain(1, TAB1_R21, 21),
    plain(1, TAB1_R22, 22),
    plain(2, TAB2_R26, 26),
    plain(2, TAB2_R27, 27),
    plain(2, TAB2_R28, 28),
    plain(2, TAB2_R29, 29),
    plain(2, TAB2_R30, 30),
    plain(2, TAB2_R31, 31),
    plain(3, TAB3_R37, 37),
    shown(3, TAB3_R38, 38),
    shown(3, TAB3_R39, 39),
    plain(3, TAB3_R40, 40),
    plain(3, TAB3_R41, 41),
    plain(3, TAB3_R42, 42),
    plain(3, TAB3_STEP_PARAM_1, 46),
    plain(3, TAB3_STEP_PARAM_2, 47),
    plain(3, TAB3_STEP_PARAM_3, 48),
    shown(3, TAB3_STEP_PARAM_4, 49), // written only by the step test
    plain(4, TAB4_R51, 51),
    plain(4, TAB4_R52, 52),
    plain(4, TAB4_R53, 53),
    plain(4, TAB4_R54, 54),
    plain(4, TAB4_R55, 55),
    plain(5, TAB5_R56, 56),
    plain(5, TAB5_R57, 57),
    plain(5, TAB5_R59, 59),
    plain(5, TAB5_R60, 60),
    plain(5, TAB5_R61, 61),
    plain(5, TAB5_R62, 62),
    plain(5, TAB5_R63, 63),
    pair(6, TAB6_R66_R67, 66),
    pair(6, TAB6_R68_R69, 68),
    pair(6, TAB6_R70_R71, 70),
    plain(6, TAB6_R78, 78),
    plain(6, TAB6_R85, 85),
    plain(6, TAB6_R86, 86),
    plain(6, TAB6_R87, 87),
};

// Page-1 fields the refresh sets in steps of their own, outside the table above.
constexpr std::array kPage1Fields{
    plain(1, TAB1_MODE_SELECT, 36),
    plain(1, TAB1_R84, 84),
};

// A register value of 0xA5 gives 5, 0, 2 and 1 for these four fields.
constexpr std::array kReg9{
    BitFieldCtrl{TAB1_R9_BITS0_2, 0, 3},
    BitFieldCtrl{TAB1_R9_BIT3, 3, 1},
    BitFieldCtrl{TAB1_R9_BITS4_6, 4, 3},
    BitFieldCtrl{TAB1_R9_BIT7, 7, 1},
};

// Bits 0, 2, 6, 7 and 10 have no control here.
constexpr std::array kReg10{
    BitFieldCtrl{TAB1_R10_BITS8_9, 8, 2}, BitFieldCtrl{TAB1_R10_BIT1, 1, 1},
    BitFieldCtrl{TAB1_R10_BIT3, 3, 1},    BitFieldCtrl{TAB1_R10_BITS4_5, 4, 2},
    BitFieldCtrl{TAB1_R10_BIT11, 11, 1},
};

} // namespace

// The tables have static storage, so spans and pointers into them stay valid while the program
// runs.
std::span<const PageField> PlainPageFields() {
    return kPlainFields;
}
std::span<const BitFieldCtrl> Reg9Fields() {
    return kReg9;
}
std::span<const BitFieldCtrl> Reg10Fields() {
    return kReg10;
}

const PageField* FindEditableField(int page, int ctrl) {
    // Page and control must both match, since a control id is only meaningful on its own page.
    auto matches = [&](const PageField& f) {
        return f.page == page && f.ctrl == ctrl && f.editable;
    };
    auto own = std::find_if(kPage1Fields.begin(), kPage1Fields.end(), matches);
    if (own != kPage1Fields.end()) return &*own;
    auto it = std::find_if(kPlainFields.begin(), kPlainFields.end(), matches);
    return it == kPlainFields.end() ? nullptr : &*it;
}

// A null result matters: the page-1 edit handler then treats the control as a register 10 field.
const BitFieldCtrl* FindReg9Field(int ctrl) {
    auto it = std::find_if(kReg9.begin(), kReg9.end(),
                           [&](const BitFieldCtrl& f) { return f.ctrl == ctrl; });
    return it == kReg9.end() ? nullptr : &*it;
}
