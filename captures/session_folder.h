// The folder of this session's records (trend, event log): one per start of the tool, named
// after the local time it was first asked for, under the tool's data folder.
#pragma once

#include <QString>

// The tool's data folder: <generic data location>/vortana-morvex.
QString DataRoot();

// <data root>/sessions/<yyyy-MM-dd_HH-mm-ss>, made on first call; empty when it cannot be made.
QString SessionFolder();

// The next call of SessionFolder() starts a new folder (program-state reset).
void ResetSessionFolder();
