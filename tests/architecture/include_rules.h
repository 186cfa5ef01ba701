// The floors of the source tree as a table of allowed includes, and the check of a source file's
// #include "..." lines against it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// For each folder of the tool, the folders its files may include (its own always may).
const std::map<std::string, std::set<std::string>>& AllowedIncludes();

// The folder of a path relative to the project root ("platform/ui/popups.cpp" gives
// "platform/ui"), or "" when the path lies in no folder of the table.
std::string FolderOf(std::string_view path);

struct IncludeViolation {
    std::string file;
    int line;
    std::string included;
    bool operator==(const IncludeViolation&) const = default;
};

// The #include "..." lines of `text` (the file at `path`, relative to the root) that reach a
// folder the table does not allow. Includes without a folder are the file's own folder.
std::vector<IncludeViolation> CheckIncludes(const std::string& path, std::string_view text);

// A cycle among the table's folders, as the folders on it, or empty when there is none.
std::vector<std::string> FindFolderCycle();
