#include "architecture/include_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The folders whose sources the floors govern; tests and benchmarks may include anything.
const char* const kGovernedRoots[] = {"app",    "link",         "monitor", "params",   "bus",
                                      "modbus", "localization", "state",   "platform", "tools",
                                      "sim",    "safety",       "cli",     "channel"};

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isSource(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".cpp" || ext == ".h";
}

} // namespace

TEST(IncludeRules, EveryIncludeOfTheTreeKeepsToTheFloors) {
    const fs::path root = MORVEX_SOURCE_DIR;
    int files = 0;
    for (const char* top : kGovernedRoots) {
        ASSERT_TRUE(fs::is_directory(root / top)) << top;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file() || !isSource(entry.path())) continue;
            const std::string path = fs::relative(entry.path(), root).generic_string();
            ++files;
            EXPECT_FALSE(FolderOf(path).empty()) << path << " lies in no folder of the table";
            for (const IncludeViolation& v : CheckIncludes(path, readFile(entry.path())))
                ADD_FAILURE() << v.file << ":" << v.line << " includes " << v.included
                              << " from a folder it may not stand on";
        }
    }
    EXPECT_GT(files, 100) << "the tree was not found";
}

TEST(IncludeRules, TheFloorsHaveNoCycle) {
    const std::vector<std::string> cycle = FindFolderCycle();
    std::string shown;
    for (const std::string& folder : cycle)
        shown += folder + " ";
    EXPECT_TRUE(cycle.empty()) << "cycle: " << shown;
}

struct IncludeCase {
    const char* name;
    const char* file;
    const char* include;
    bool allowed;
};

class IncludeRuleCases : public ::testing::TestWithParam<IncludeCase> {};

TEST_P(IncludeRuleCases, AreJudgedByTheTable) {
    const IncludeCase& c = GetParam();
    const std::string text = std::string("// x\n#include \"") + c.include + "\"\n";
    const std::vector<IncludeViolation> found = CheckIncludes(c.file, text);
    if (c.allowed) {
        EXPECT_TRUE(found.empty());
    } else {
        EXPECT_EQ(found, (std::vector<IncludeViolation>{{c.file, 2, c.include}}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Planted, IncludeRuleCases,
    ::testing::Values(
        IncludeCase{"ModbusReachingUp", "modbus/modbus.cpp", "params/page_fields.h", false},
        IncludeCase{"StateReachingUp", "state/link_flags.cpp", "modbus/modbus.h", false},
        IncludeCase{"ParamsSideways", "params/x.cpp", "link/connection.h", false},
        IncludeCase{"MonitorBesideLink", "monitor/x.cpp", "link/connection.h", false},
        IncludeCase{"PlatformReachingUp", "platform/ui/x.cpp", "state/control_ids.h", false},
        IncludeCase{"SerialBesideUi", "platform/serial/x.cpp", "platform/ui/ui_runtime.h", false},
        IncludeCase{"LocalizationUpToBus", "localization/x.cpp", "bus/bus_rule.h", false},
        IncludeCase{"SimReachingTheTool", "sim/x.cpp", "modbus/rtu_frame.h", false},
        IncludeCase{"UnknownFolder", "params/x.cpp", "nowhere/x.h", false},
        IncludeCase{"OwnFolder", "params/x.cpp", "params/page_fields.h", true},
        IncludeCase{"Down", "monitor/x.cpp", "params/display_refresh.h", true},
        IncludeCase{"ToTheFloor", "modbus/x.cpp", "state/modbus_buffers.h", true},
        IncludeCase{"AppOnTop", "app/x.cpp", "link/connection.h", true},
        IncludeCase{"BesideTheFile", "tools/lwl-check/main.cpp", "layout_resources.h", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IncludeRules, SystemIncludesAndCommentsAreNotJudged) {
    EXPECT_TRUE(CheckIncludes("state/x.cpp", "#include <QWidget>\n// #include <x>\n").empty());
}
