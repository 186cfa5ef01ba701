// The commands of morvex. Each returns its exit code (cli/exit_codes.h).
#pragma once

#include "cli/cli_options.h"

// Runs the command of options, printing through standard output and standard error.
int RunCliCommand(const CliOptions& options);
