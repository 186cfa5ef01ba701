// The command line of the drive-sim program.
#pragma once

#include "sim/drive_sim.h"

#include <optional>
#include <string>
#include <vector>

namespace sim {

// The options, or nothing with `error` set (also for --help, with the usage in `error`).
std::optional<DriveSimOptions> ParseSimOptions(const std::vector<std::string>& args,
                                               std::string& error);
// What --help prints.
std::string SimUsage();

} // namespace sim
