// The commands of morvex. Each returns its exit code (cli/exit_codes.h).
#pragma once

#include "cli/cli_options.h"
#include "cli/cli_output.h"

// Runs the command of options, printing through out. A command that does not take what was
// given ends with kExitUsage before it touches a port or a file.
int RunCliCommand(const CliOptions& options, const CliOutput& out);
