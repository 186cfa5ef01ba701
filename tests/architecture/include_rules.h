// The floors of the source tree as the table of ARCHITECTURE.md gives them (CMake reads the
// table and writes what it read to floors.txt in the build folder), and the checks of a source
// file's includes against them.
#pragma once

#include <istream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The floor of the folders beside the tool (tools, the simulated drive).
constexpr int kBesideTheTool = -1;

struct FolderRule {
    int floor = kBesideTheTool;
    std::set<std::string> qtModules; // "Core", "Widgets", ..., "QCustomPlot"
    std::set<std::string> includes;  // the folders its files may include besides its own
};
using FloorTable = std::map<std::string, FolderRule>;

// Reads lines "folder|floor|Qt modules|folders" (lists separated by spaces; floor a number or
// "beside"). Returns an empty table when a line cannot be read.
FloorTable ReadFloorTable(std::istream& in);
// The table this build was made from, read once.
const FloorTable& Floors();

// The folder of a path relative to the project root ("platform/ui/popups.cpp" gives
// "platform/ui"), or "" when the path lies in no folder of the table.
std::string FolderOf(std::string_view path);

// The Qt module of a header named in #include <...> ("QWidget" and "QtWidgets/QWidget" give
// "Widgets", "qcustomplot.h" gives "QCustomPlot"), or "" for a header of no Qt module.
std::string QtModuleOf(const std::string& header);

struct IncludeViolation {
    std::string file;
    int line = 0;
    std::string included;
    std::string why;
};

// The includes of `text` (the file at `path`, relative to the root) that the table does not
// allow: #include "..." of a folder its row does not name (includes without a folder are the
// file's own folder), a test header (*_testing.h) anywhere but in the file that implements it,
// and #include <...> of a Qt module its row does not name.
std::vector<IncludeViolation> CheckIncludes(const std::string& path, std::string_view text);

// A cycle in a graph of names (each with the names it reaches), as the names on it, or empty.
std::vector<std::string> FindCycle(const std::map<std::string, std::set<std::string>>& graph);
// A cycle among the table's folders, or empty.
std::vector<std::string> FindFolderCycle();

// What breaks the order of the floors: a folder that may include one on a higher floor, one
// beside it (allowed on floor 0 only, where the rows name each one), or a folder beside the
// tool. One text per problem.
std::vector<std::string> FloorOrderProblems();
// Folders outside platform/ whose row names a Qt module other than Core.
std::vector<std::string> QtBeyondCoreOutsidePlatform();
