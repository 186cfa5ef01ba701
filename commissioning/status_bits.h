// The six status bits of register 3 the window shows, each with its indicator, in the order the
// indicators stand.
#pragma once

#include "state/control_ids.h"

#include <array>

struct StatusBit {
    int bit; // of register 3
    int ctrl;
};

inline constexpr std::array kStatusBits{
    StatusBit{5, PANEL_STATUS_BIT5},   StatusBit{3, PANEL_STATUS_BIT3},
    StatusBit{1, PANEL_STATUS_BIT1},   StatusBit{8, PANEL_STATUS_BIT8},
    StatusBit{10, PANEL_STATUS_BIT10}, StatusBit{9, PANEL_STATUS_BIT9},
};
