// Two parameter sets side by side: which rows differ and which registers a download of the
// differences writes.
#pragma once

#include "params/parameter_file_format.h"
#include "safety/register_rows.h"

#include <string>
#include <vector>

struct CompareRow {
    const RegisterRow* row;
    std::string left; // the row's value in its view
    std::string right;
    bool differs;
};

// Every parameter row with both values; differencesOnly keeps the rows that differ.
std::vector<CompareRow> CompareParameterSets(const FileRegisters& left, const FileRegisters& right,
                                             bool differencesOnly);
// The registers (not rows) whose values differ, ascending, the command registers and the live
// values left out: what a download of the differences writes.
// Whether any parameter row differs.
bool ParameterSetsDiffer(const FileRegisters& left, const FileRegisters& right);
std::vector<int> DifferingRegisters(const FileRegisters& left, const FileRegisters& right);
