// A check that runs before a change the user asked for reaches the drive: a page edit, a
// parameter download or a factory reset. The parameter safety installs one at start-up to take
// its backup first. Without one every change goes ahead; the check sends nothing on the line.
#pragma once

#include <functional>
#include <string>

enum class ChangeKind { Edit, Download, FactoryReset };

struct PlannedChange {
    ChangeKind kind;
    int reg = -1;     // Edit: the register written (the low register of a pair)
    std::string file; // Download: the file downloaded, when it comes from one
    // Download of differences: the other side of the comparison (file is the side written)
    std::string comparedWith;
};

// Returns whether the change may go ahead; a guard that says no has told the user why.
using ChangeGuard = std::function<bool(const PlannedChange&)>;

// Installs guard (an empty one removes it).
void SetChangeGuard(ChangeGuard guard);
// Asks the guard, if one is installed.
bool ChangeMayGoAhead(const PlannedChange& change);
// The last change the guard was asked about (the event log names a download's file by it).
const PlannedChange& LastPlannedChange();
