// A comparison as morvex prints it: every register named as the window names it, and a bit-field
// register split into its fields, each with its name and value.
#pragma once

#include "cli/register_labels.h"
#include "safety/parameter_compare.h"

#include <QJsonObject>
#include <QString>

#include <vector>

// One printed line: a register (or one bit field of it) with its label and both values.
struct CompareLine {
    QString reg;   // "R11", "R66/67", "R10[5:4]"
    QString label; // the window's label, or "Register 13" when no field shows it
    QString left;
    QString right;
    bool differs;
};

// The lines of rows; a bit-field row gives one line per field (only the differing ones when
// differencesOnly).
std::vector<CompareLine> CompareLines(const std::vector<CompareRow>& rows,
                                      const FileRegisters& left, const FileRegisters& right,
                                      const RegisterLabels& labels, bool differencesOnly);
// A row as JSON: register, name, label, both values in their view and raw, whether it differs;
// a bit-field row adds its fields.
QJsonObject CompareRowJson(const CompareRow& row, const FileRegisters& left,
                           const FileRegisters& right, const RegisterLabels& labels);
