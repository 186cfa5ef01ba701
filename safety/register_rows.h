// How a parameter set is shown register by register: one row per register (a 32-bit pair is one
// row), each with the view of the field that shows it and where that field's label lives.
#pragma once

#include "params/parameter_file_format.h"

#include <span>
#include <string>
#include <vector>

// How a row's value is shown.
enum class RowView {
    Unsigned, // the value as it stands
    Scaled,   // unsigned 32-bit divided by `scale`
    Signed16, // low 16 bits as two's complement
    Pair,     // low + high * 65536 as signed 32 bits
    Bits,     // the bit fields listed in `bits`
};

// A bit field of a row and the control that shows it.
struct RowBits {
    int position;
    int width;
    int ctrl;
};

// A field that shows a register: page 0 is the main window, 1..6 the parameter pages.
struct RowField {
    int page = -1; // -1: no field shows the register
    int ctrl = 0;
};

struct RegisterRow {
    int reg;       // the register, or the low register of a pair
    int count = 1; // 2 for a pair
    RowView view = RowView::Unsigned;
    double scale = 1.0;
    RowField field;            // plain, scaled, signed and pair rows
    std::vector<RowBits> bits; // bit rows; their fields are on page `field.page`
    bool live = false;         // a live value or the status word: shown, never a difference
};

// Registers 0..89 as rows, in register order.
const std::vector<RegisterRow>& ParameterRows();
// The row's value in its view: "12", "10.0", "-1", "5 | 0 | 2 | 1" for bit fields.
std::string FormatRowValue(const RegisterRow& row, const FileRegisters& set);
// The row's raw register values: "41" or "65535/65535" for a pair (low register first).
std::string FormatRowRaw(const RegisterRow& row, const FileRegisters& set);
// Whether reg is a live value or the status word (registers 2..8), which move on their own.
bool IsLiveRegister(int reg);
// "R9" or "R66/67".
std::string RowRegisterName(const RegisterRow& row);
// Whether the row is a parameter and any of its registers differs between the sets.
bool RowDiffers(const RegisterRow& row, const FileRegisters& a, const FileRegisters& b);
