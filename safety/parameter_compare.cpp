/*
 * Compares two register sets at two levels: display rows, where a pair is one row, and single
 * registers.
 */
#include "safety/parameter_compare.h"

#include "channel/register_layout.h"

std::vector<CompareRow> CompareParameterSets(const FileRegisters& left, const FileRegisters& right,
                                             bool differencesOnly) {
    std::vector<CompareRow> rows;
    for (const RegisterRow& row : ParameterRows()) {
        const bool differs = RowDiffers(row, left, right);
        if (differencesOnly && !differs) continue;
        // The row pointer goes into the static table behind ParameterRows, so it stays valid for
        // the life of the program.
        rows.push_back({&row, FormatRowValue(row, left), FormatRowValue(row, right), differs});
    }
    return rows;
}

// A differing command register marks its row in CompareParameterSets but is not listed here, so
// this list can be empty while rows differ.
std::vector<int> DifferingRegisters(const FileRegisters& left, const FileRegisters& right) {
    std::vector<int> regs;
    for (int reg = 0; reg < kFileRegisterCount; ++reg)
        if (left[reg] != right[reg] && !IsCommandRegister(reg) && !IsLiveRegister(reg))
            regs.push_back(reg);
    return regs;
}

bool ParameterSetsDiffer(const FileRegisters& left, const FileRegisters& right) {
    for (const RegisterRow& row : ParameterRows())
        if (RowDiffers(row, left, right)) return true;
    return false;
}
