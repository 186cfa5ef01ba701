// A parameter set as CSV for documentation: one line per row with register, label, value in the
// field's view and raw value, under a header line in the language in force.
#pragma once

#include "params/parameter_file_format.h"
#include "safety/register_rows.h"

#include <QString>

#include <array>
#include <functional>
#include <string>

// The CSV text (UTF-8, comma separated, fields quoted where they need it, lines ending in
// CRLF). headers: register, label, value, raw value.
std::string ParameterCsv(const FileRegisters& set, const std::array<std::string, 4>& headers,
                         const std::function<std::string(const RegisterRow&)>& label);
// Writes text to path through a temporary file. Returns an empty string or why it failed.
QString WriteTextFile(const QString& path, const std::string& text);
