/*
 * Builds the table that says how each register is shown, and formats, names and compares rows from
 * it. Fixed rows are entered first, then the plain page fields, and a register still uncovered
 * gets a row without a field. The table is built once, on first use, and the formatting functions
 * only read it together with the set they are given.
 */
#include "safety/register_rows.h"

#include "params/page_fields.h"
#include "state/control_ids.h"
#include "state/register_image.h"

#include <QString>

#include <map>

namespace {

constexpr int kMainWindow = 0;

RegisterRow plainRow(int reg, int page, int ctrl) {
    return {reg, 1, RowView::Unsigned, 1.0, {page, ctrl}, {}};
}

// Rows of the live values and the status word on the main window, and the bit-field registers.
std::map<int, RegisterRow> fixedRows() {
    std::map<int, RegisterRow> rows;
    rows[0] = plainRow(0, kMainWindow, PANEL_DEVICE);
    rows[1] = {1, 1, RowView::Scaled, 10.0, {kMainWindow, PANEL_VERSION}, {}};
    rows[2] = {2, 1, RowView::Scaled, 100.0, {kMainWindow, PANEL_LIVE_R2}, {}};
    rows[3] = {3,
               1,
               RowView::Bits,
               1.0,
               {kMainWindow, 0},
               {{1, 1, PANEL_STATUS_BIT1},
                {3, 1, PANEL_STATUS_BIT3},
                {5, 1, PANEL_STATUS_BIT5},
                {8, 1, PANEL_STATUS_BIT8},
                {9, 1, PANEL_STATUS_BIT9},
                {10, 1, PANEL_STATUS_BIT10}}};
    rows[4] = plainRow(4, kMainWindow, PANEL_LIVE_R4);
    // This row also covers register 6, which therefore has no entry of its own.
    rows[5] = {5, 2, RowView::Pair, 1.0, {kMainWindow, PANEL_LIVE_R5_R6}, {}};
    rows[7] = {7, 1, RowView::Signed16, 1.0, {kMainWindow, PANEL_LIVE_R7}, {}};
    rows[8] = {8, 1, RowView::Signed16, 1.0, {kMainWindow, PANEL_LIVE_R8}, {}};
    for (int reg : {9, 10}) {
        RegisterRow row{reg, 1, RowView::Bits, 1.0, {1, 0}, {}};
        for (const BitFieldCtrl& f : reg == 9 ? Reg9Fields() : Reg10Fields())
            row.bits.push_back({f.position, f.width, f.ctrl});
        rows[reg] = row;
    }
    rows[36] = plainRow(36, 1, TAB1_MODE_SELECT);
    rows[84] = plainRow(84, 1, TAB1_R84);
    return rows;
}

// Rows are keyed by register, so a page field for a register that already has a fixed row would
// replace that row.
std::vector<RegisterRow> buildRows() {
    std::map<int, RegisterRow> rows = fixedRows();
    for (const PageField& f : PlainPageFields()) {
        if (f.pair)
            rows[f.reg] = {f.reg, 2, RowView::Pair, 1.0, {f.page, f.ctrl}, {}};
        else
            rows[f.reg] = plainRow(f.reg, f.page, f.ctrl);
    }
    // Set after both sources are merged, so no entry is missed. The filler rows below keep false,
    // which fits because the fixed rows cover all of 2..8.
    for (auto& [reg, row] : rows)
        row.live = IsLiveRegister(reg);
    std::vector<RegisterRow> ordered;
    for (int reg = 0; reg < kFileRegisterCount; ++reg) {
        auto it = rows.find(reg);
        if (it != rows.end()) {
            ordered.push_back(it->second);
            // Steps over the high half of a pair: the row at 5 has count 2, so reg becomes 6 and
            // the loop goes on at 7.
            reg += it->second.count - 1;
        } else {
            ordered.push_back({reg, 1, RowView::Unsigned, 1.0, {}, {}});
        }
    }
    return ordered;
}

} // namespace

const std::vector<RegisterRow>& ParameterRows() {
    static const std::vector<RegisterRow> rows = buildRows();
    return rows;
}

std::string FormatRowValue(const RegisterRow& row, const FileRegisters& set) {
    const int32_t value = set[row.reg];
    switch (row.view) {
    case RowView::Unsigned:
        return std::to_string(value);
    case RowView::Scaled:
        // The decimals follow the scale: 2400 with scale 100 shows as "24.00", 100 with scale 10
        // as "10.0".
        return QString::number(ScaledView(value, row.scale), 'f', row.scale >= 100.0 ? 2 : 1)
            .toStdString();
    case RowView::Signed16:
        return std::to_string(Signed16View(value));
    case RowView::Pair:
        // The low word comes first: 3392 and 3 give 3392 + 3 * 65536 = 200000, while 64536 and
        // 65535 give -1000.
        return std::to_string(PairView(value, set[row.reg + 1]));
    case RowView::Bits: {
        std::string text;
        for (const RowBits& b : row.bits) {
            if (!text.empty()) text += " | ";
            text += std::to_string(BitFieldView(value, b.position, b.width));
        }
        return text;
    }
    }
    return {};
}

std::string FormatRowRaw(const RegisterRow& row, const FileRegisters& set) {
    std::string text = std::to_string(set[row.reg]);
    if (row.count == 2) text += "/" + std::to_string(set[row.reg + 1]);
    return text;
}

std::string RowRegisterName(const RegisterRow& row) {
    std::string name = "R" + std::to_string(row.reg);
    if (row.count == 2) name += "/" + std::to_string(row.reg + 1);
    return name;
}

// The live flag of the rows and DifferingRegisters both use this range, so a change here moves the
// row marking and the list of differing registers together.
bool IsLiveRegister(int reg) {
    return reg >= 2 && reg <= 8;
}

// Compares raw registers, not the formatted text: a change in a bit that no field shows still
// makes the row differ, and either half of a pair is enough.
bool RowDiffers(const RegisterRow& row, const FileRegisters& a, const FileRegisters& b) {
    if (row.live) return false;
    for (int k = 0; k < row.count; ++k)
        if (a[row.reg + k] != b[row.reg + k]) return true;
    return false;
}
