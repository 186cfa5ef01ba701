// The one map between page fields and registers, in the order the display refresh sets them.
#pragma once

#include <span>

// A page field showing one register as it stands, or a 32-bit pair (low register first).
struct PageField {
    int page;      // 1..6
    int ctrl;      // control id on that page
    int reg;       // the register, or the low register of a pair
    bool pair;     // shows reg + (reg + 1) * 65536
    bool editable; // committing the field writes the register
};

// A page-1 field showing some bits of register 9 or 10.
struct BitFieldCtrl {
    int ctrl;
    int position;
    int width;
};

// Plain and pair fields of all pages in refresh order, from TAB2_R11 on.
std::span<const PageField> PlainPageFields();
// The fields of register 9 and register 10, in refresh order.
std::span<const BitFieldCtrl> Reg9Fields();
std::span<const BitFieldCtrl> Reg10Fields();
// The editable plain or pair field on page `page` with id ctrl, or nullptr.
const PageField* FindEditableField(int page, int ctrl);
// The register-9 field with id ctrl, or nullptr.
const BitFieldCtrl* FindReg9Field(int ctrl);
