// The label of a parameter row as the main window shows it, in the language in force: the label
// of the field that shows the register (bit fields joined with " | "); a register no field
// shows is named by what the register map says of it, or "Register 13".
#pragma once

#include "safety/register_rows.h"

#include <string>

std::string RowLabel(const RegisterRow& row);
