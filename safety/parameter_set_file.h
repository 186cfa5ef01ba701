// Whole parameter files for the new paths (backups, compare, the command-line tool): a file is
// taken only when it is exactly 360 bytes, since the format has no header to tell a wrong file.
#pragma once

#include "params/parameter_file_format.h"

#include <QString>

// Reads a parameter file of exactly 360 bytes into set. Returns an empty string, or what is
// wrong with the file (cannot be opened, wrong size).
QString ReadParameterSetFile(const QString& path, FileRegisters& set);
// Writes set as a parameter file through a temporary file renamed over the target. Returns an
// empty string, or why it could not be written.
QString WriteParameterSetFile(const QString& path, const FileRegisters& set);
