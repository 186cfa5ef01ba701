// After the link healed itself: what the pages show, what the drive holds and the last backup,
// side by side, and the user's choice where pages and drive differ.
#pragma once

#include "params/page_registers.h"
#include "params/parameter_file_format.h"

#include <functional>
#include <optional>
#include <vector>

// The newest backup of the linked drive, if there is one. The parameter safety installs it at
// start-up; without one the backup column stays empty.
using LastBackupSource = std::function<std::optional<FileRegisters>()>;
void SetLastBackupSource(LastBackupSource source);

enum class RelinkChoice { Kept, TookDrive, WrotePages };

// Lists the differing registers (page / drive / last backup) and asks whether the pages take
// the drive's values; if not, whether the pages' values are written to the drive (the change
// guard takes its backup first; the registers are read back). Answered no twice, nothing
// changes; a write the change guard refuses leaves the pages showing the drive's values.
// `drive`: registers 10..91 as just read. Returns what was done.
RelinkChoice OfferRelinkChoice(const RegisterValues& page, const RegisterValues& drive,
                               const std::vector<int>& differing);
