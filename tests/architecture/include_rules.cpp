#include "architecture/include_rules.h"

#include <functional>
#include <regex>
#include <sstream>

namespace {

using Folders = std::set<std::string>;

const Folders kPlatform{"platform/events", "platform/serial", "platform/ui", "platform/files"};

Folders join(const Folders& a, const Folders& b) {
    Folders all = a;
    all.insert(b.begin(), b.end());
    return all;
}

} // namespace

const std::map<std::string, Folders>& AllowedIncludes() {
    static const std::map<std::string, Folders> table = [] {
        std::map<std::string, Folders> t;
        t["platform/events"] = {};
        t["platform/serial"] = {"platform/events"};
        t["platform/files"] = {};
        t["platform/ui"] = {"platform/events", "platform/files"};
        t["state"] = {};
        t["captures"] = {};
        t["modbus"] = {"state", "platform/serial", "platform/events"};
        t["localization"] = {"state", "platform/ui", "platform/events", "platform/files"};
        const Folders bus = join({"modbus", "localization", "state"}, kPlatform);
        t["bus"] = bus;
        t["channel"] = {"modbus", "state", "platform/serial", "platform/events"};
        t["params"] = join(bus, {"bus", "channel"});
        t["link"] = join(t["params"], {"params"});
        t["monitor"] = join(t["params"], {"params", "captures"});
        t["safety"] = join(t["params"], {"params", "captures"});
        t["app"] = join(t["params"], {"params", "link", "monitor", "safety", "captures"});
        t["cli"] = {"safety",       "params", "channel",         "modbus",
                    "localization", "state",  "platform/serial", "platform/events"};
        t["platform/diag_ui"] = {"platform/ui", "platform/events"};
        t["diagnostics"] = {"modbus", "state"};
        t["diagnose"] = join(t["params"], {"params", "link", "monitor", "diagnostics",
                                           "platform/diag_ui", "captures"});
        t["app"].insert("diagnose");
        t["tools/lwl-check"] = {"localization", "platform/ui"};
        t["sim"] = {};
        return t;
    }();
    return table;
}

std::string FolderOf(std::string_view path) {
    std::string best;
    for (const auto& [folder, allowed] : AllowedIncludes()) {
        const bool inside =
            path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
        if (inside && folder.size() > best.size()) best = folder;
    }
    return best;
}

std::vector<IncludeViolation> CheckIncludes(const std::string& path, std::string_view text) {
    static const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<IncludeViolation> found;
    const std::string own = FolderOf(path);
    const auto& table = AllowedIncludes();
    const auto rule = table.find(own);
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, includeLine)) continue;
        const std::string included = match[1];
        if (included.find('/') == std::string::npos) continue; // beside the file itself
        const std::string target = FolderOf(included);
        const bool allowed = rule != table.end() && !target.empty() &&
                             (target == own || rule->second.contains(target));
        if (!allowed) found.push_back({path, number, included});
    }
    return found;
}

std::vector<std::string> FindFolderCycle() {
    const auto& table = AllowedIncludes();
    std::map<std::string, int> state; // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<bool(const std::string&)> visit = [&](const std::string& folder) {
        state[folder] = 1;
        path.push_back(folder);
        const auto it = table.find(folder);
        if (it != table.end()) {
            for (const std::string& next : it->second) {
                if (state[next] == 1) {
                    path.push_back(next);
                    return true;
                }
                if (state[next] == 0 && visit(next)) return true;
            }
        }
        path.pop_back();
        state[folder] = 2;
        return false;
    };
    for (const auto& [folder, allowed] : table)
        if (state[folder] == 0 && visit(folder)) return path;
    return {};
}
