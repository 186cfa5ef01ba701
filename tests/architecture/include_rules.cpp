/*
 * Checks include lines against a table of folders, each with a floor number, the Qt modules it may
 * use and the folders it may include. Floors() reads the table once and keeps it, and almost
 * everything else works from that shared copy. CheckIncludes() picks the include lines out of a
 * text and sends quoted ones to the folder check and angled ones to the Qt module check. The
 * remaining functions examine the table itself for cycles, a wrong floor order and Qt modules used
 * outside the platform folders. An unreadable table comes back empty, so callers should make sure
 * it has rows before they trust a result without findings.
 */
#include "architecture/include_rules.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Splits at any whitespace; an empty list gives an empty set, and repeated names count once.
std::set<std::string> words(const std::string& list) {
    std::istringstream in(list);
    std::set<std::string> all;
    for (std::string word; in >> word;)
        all.insert(word);
    return all;
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> parts;
    std::istringstream in(line);
    for (std::string part; std::getline(in, part, '|');)
        parts.push_back(part);
    // getline() does not report an empty field after the last "|". For "sim|beside||" it yields
    // "sim", "beside" and "", and this adds the fourth field that ReadFloorTable() insists on.
    if (!line.empty() && line.back() == '|') parts.emplace_back();
    return parts;
}

// Every header file of the Qt installation, by name, with its module.
std::map<std::string, std::string> qtHeaders() {
    // qcustomplot.h is entered by hand, as it is a library of its own and not among the Qt module
    // folders.
    std::map<std::string, std::string> modules{{"qcustomplot.h", "QCustomPlot"}};
    std::error_code error;
    // With the error code, a header folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& dir : fs::directory_iterator(MORVEX_QT_HEADERS, error)) {
        const std::string name = dir.path().filename().string();
        if (!dir.is_directory() || !name.starts_with("Qt")) continue;
        // A folder "QtWidgets" is entered as module "Widgets". emplace() keeps the first entry
        // when two modules have a header of the same name.
        for (const auto& file : fs::directory_iterator(dir.path(), error))
            modules.emplace(file.path().filename().string(), name.substr(2));
    }
    return modules;
}

// A test header: hooks for tests that the program itself never uses.
bool isTestHeader(const std::string& included) {
    return included.ends_with("_testing.h");
}

// The file that implements the test header `included`: same folder and name, ".cpp".
bool implements(const std::string& path, const std::string& included) {
    // For "platform/ui/ui_testing.cpp" the last four characters are replaced by ".h", giving
    // "platform/ui/ui_testing.h", which must equal the include as written, folder included.
    return path.ends_with(".cpp") && path.substr(0, path.size() - 4) + ".h" == included;
}

// Reports at most one violation per include: the folder rule is judged first, and the test header
// rule only for folders that may be reached.
void checkOwnHeader(const std::string& path, const std::string& included, int line,
                    std::vector<IncludeViolation>* found) {
    const std::string own = FolderOf(path);
    const auto rule = Floors().find(own);
    const std::string target =
        included.find('/') == std::string::npos ? own : FolderOf(included); // beside the file
    // An included path in no folder of the table has an empty target and is refused. So is
    // everything included by a file whose own folder has no row.
    const bool reachable = rule != Floors().end() && !target.empty() &&
                           (target == own || rule->second.includes.contains(target));
    if (!reachable) {
        found->push_back({path, line, included, "from a folder " + own + "/ may not stand on"});
    } else if (isTestHeader(included) && !implements(path, included)) {
        found->push_back({path, line, included, "a test header, in a file of the program"});
    }
}

void checkSystemHeader(const std::string& path, const std::string& header, int line,
                       std::vector<IncludeViolation>* found) {
    const std::string module = QtModuleOf(header);
    // Headers of no Qt module, such as <vector>, are not judged here.
    if (module.empty()) return;
    const std::string own = FolderOf(path);
    const auto rule = Floors().find(own);
    if (rule == Floors().end() || !rule->second.qtModules.contains(module))
        found->push_back(
            {path, line, header, "of Qt " + module + ", which " + own + "/ may not use"});
}

} // namespace

// One unreadable line discards the whole table, so a garbled row cannot quietly drop a rule. A
// blank line counts as unreadable too, having no fields. If a folder appears twice, the later row
// replaces the earlier.
FloorTable ReadFloorTable(std::istream& in) {
    FloorTable table;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> parts = fields(line);
        if (parts.size() != 4 || parts[0].empty()) return {};
        FolderRule rule;
        // "beside" leaves the floor at its default, kBesideTheTool. Anything else must be digits
        // only, so "-1" is refused and stoi() gets nothing it cannot parse.
        if (parts[1] != "beside") {
            if (parts[1].empty() || parts[1].find_first_not_of("0123456789") != std::string::npos)
                return {};
            rule.floor = std::stoi(parts[1]);
        }
        rule.qtModules = words(parts[2]);
        rule.includes = words(parts[3]);
        table[parts[0]] = rule;
    }
    return table;
}

// The first call reads the file and later calls return the same object, so references into the
// table stay valid. A file that cannot be opened has no lines and gives an empty table.
const FloorTable& Floors() {
    static const FloorTable table = [] {
        std::ifstream in(MORVEX_FLOORS_FILE);
        return ReadFloorTable(in);
    }();
    return table;
}

// The longest matching folder wins: with rows "a" and "a/b", the path "a/b/c.cpp" belongs to
// "a/b". Requiring "/" right after the name keeps a row "app" from claiming "apple/x.cpp", and the
// size test keeps that index in range.
std::string FolderOf(std::string_view path) {
    std::string best;
    for (const auto& [folder, rule] : Floors()) {
        const bool inside =
            path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
        if (inside && folder.size() > best.size()) best = folder;
    }
    return best;
}

std::string QtModuleOf(const std::string& header) {
    static const std::map<std::string, std::string> modules = qtHeaders();
    const auto slash = header.find('/');
    if (slash != std::string::npos) {
        const std::string top = header.substr(0, slash);
        // Qt modules have a header named like their folder, so "QtGui" is itself a key of the map
        // when that module is installed. This accepts "QtGui/QImage" as "Gui" and gives "" for
        // "sys/types.h".
        return top.starts_with("Qt") && modules.contains(top) ? top.substr(2) : "";
    }
    const auto it = modules.find(header);
    return it == modules.end() ? "" : it->second;
}

std::vector<IncludeViolation> CheckIncludes(const std::string& path, std::string_view text) {
    // The "#" must be the first character after any spaces, so an include behind "//" does not
    // match. Group 1 is the opening quote or bracket, group 2 the name without its delimiters.
    static const std::regex includeLine(R"re(^\s*#\s*include\s*(["<])([^">]+)[">])re");
    std::vector<IncludeViolation> found;
    std::istringstream lines{std::string(text)};
    std::string line;
    // The count goes up in the loop header, so lines skipped by `continue` are counted and the
    // reported numbers match the file.
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, includeLine)) continue;
        if (match[1] == "\"") {
            checkOwnHeader(path, match[2], number, &found);
        } else {
            checkSystemHeader(path, match[2], number, &found);
        }
    }
    return found;
}

// Depth-first search. `path` holds the nodes from the start of the search to the current one;
// reaching a node that is still on it closes a cycle. The result ends with that node repeated and
// may begin with nodes that only lead into the cycle: starting at d with d to a, a to b and b to a
// gives d, a, b, a.
std::vector<std::string> FindCycle(const std::map<std::string, std::set<std::string>>& graph) {
    std::map<std::string, int> state; // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path;
    // A std::function because the lambda has to call itself by name.
    std::function<bool(const std::string&)> visit = [&](const std::string& node) {
        state[node] = 1;
        path.push_back(node);
        const auto it = graph.find(node);
        if (it != graph.end()) {
            for (const std::string& next : it->second) {
                // state[] enters an unseen name as 0. A node marked 2 has been fully explored
                // without a cycle, so meeting it again by another way is harmless.
                if (state[next] == 1) {
                    path.push_back(next);
                    return true;
                }
                if (state[next] == 0 && visit(next)) return true;
            }
        }
        // Reached only when no cycle was found below; the early returns skip it, which leaves the
        // path intact for the result.
        path.pop_back();
        state[node] = 2;
        return false;
    };
    for (const auto& [node, next] : graph)
        if (state[node] == 0 && visit(node)) return path;
    return {};
}

std::vector<std::string> FindFolderCycle() {
    std::map<std::string, std::set<std::string>> graph;
    for (const auto& [folder, rule] : Floors())
        graph[folder] = rule.includes;
    return FindCycle(graph);
}

std::vector<std::string> FloorOrderProblems() {
    std::vector<std::string> problems;
    for (const auto& [folder, rule] : Floors()) {
        for (const std::string& below : rule.includes) {
            const auto other = Floors().find(below);
            if (other == Floors().end()) {
                problems.push_back(folder + "/ names " + below + "/, which has no row");
                continue;
            }
            const int mine = rule.floor, theirs = other->second.floor;
            // This comes first because kBesideTheTool is -1 and would pass as a lower floor in the
            // comparisons below. A folder beside the tool may itself include folders of any floor.
            // Otherwise floor 3 to 5 is reported as higher and 3 to 3 as sideways, while 0 to 0
            // passes.
            if (theirs == kBesideTheTool) {
                problems.push_back(folder + "/ may include " + below + "/, beside the tool");
            } else if (mine != kBesideTheTool && theirs > mine) {
                problems.push_back(folder + "/ may include " + below + "/ on a higher floor");
            } else if (mine != kBesideTheTool && theirs == mine && mine != 0) {
                problems.push_back(folder + "/ may include " + below +
                                   "/ beside it, above floor 0");
            }
        }
    }
    return problems;
}

std::vector<std::string> QtBeyondCoreOutsidePlatform() {
    std::vector<std::string> folders;
    for (const auto& [folder, rule] : Floors()) {
        // Core is discounted when present: {Core} compares 1 > 1 and passes, {SerialPort} compares
        // 1 > 0 and is reported, an empty set compares 0 > 0 and passes.
        const bool beyondCore = rule.qtModules.size() > (rule.qtModules.contains("Core") ? 1u : 0u);
        if (!folder.starts_with("platform/") && beyondCore) folders.push_back(folder);
    }
    return folders;
}
