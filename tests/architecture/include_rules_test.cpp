/*
 * Applies the include rules to the real source tree and tests the rule checker itself. The tree
 * tests walk the source folder, leave out what the floors do not govern and report each offending
 * line as a separate failure, so one run shows them all. Other tests look at the folder table and
 * at the include graph inside each platform folder. The rest feed made-up tables, graphs and
 * include lines to the checker, to show that it does find violations and that a clean result on
 * the tree means something.
 */
#include "architecture/include_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Binary mode leaves line ends as they are in the file. A file that cannot be opened gives an
// empty text, in which no include is found.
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

// Folders the floors do not govern: the tests, benchmarks and fuzzers (they may include
// anything), hidden folders and build folders.
bool ungoverned(const fs::path& dir, const fs::path& root) {
    // A build folder is recognised by its CMakeCache.txt, whatever it is called. The names tests,
    // bench and fuzz count only directly under the root; a folder of that name deeper down is
    // governed.
    const std::string name = dir.filename().string();
    const bool top = dir.parent_path() == root;
    return name.starts_with(".") || fs::exists(dir / "CMakeCache.txt") ||
           (top && (name == "tests" || name == "bench" || name == "fuzz"));
}

// Every source file of the tree the floors govern, relative to the root.
std::vector<std::string> governedSources(const fs::path& root) {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        if (it->is_directory() && ungoverned(it->path(), root)) {
            // Keeps the iterator from entering the folder; without it the files inside would still
            // be visited.
            it.disable_recursion_pending();
        } else if (it->is_regular_file() && isSource(it->path())) {
            // generic_string() writes "/" on every platform, which FolderOf() needs to match the
            // folders of the table.
            files.push_back(fs::relative(it->path(), root).generic_string());
        }
    }
    return files;
}

// The units of a folder (a header and its source file are one unit), each with the units of
// the same folder it includes.
std::map<std::string, std::set<std::string>> unitIncludes(const fs::path& root,
                                                          const std::string& folder) {
    std::map<std::string, std::set<std::string>> graph;
    // A folder of the table that does not exist on disk gives an empty graph, and so no cycle.
    if (!fs::is_directory(root / folder)) return graph;
    for (const auto& entry : fs::directory_iterator(root / folder)) {
        if (!entry.is_regular_file() || !isSource(entry.path())) continue;
        const std::string unit = entry.path().stem().string();
        // control.h and control.cpp share the stem "control", so the includes of both collect in
        // one entry.
        auto& reached = graph[unit];
        std::istringstream lines(readFile(entry.path()));
        const std::string prefix = "#include \"" + folder + "/";
        for (std::string line; std::getline(lines, line);) {
            // Only includes that name the folder in full from the start of the line are followed.
            // In platform/ui, the line for "platform/ui/control.h" leaves the name "control.h" and
            // the unit "control".
            if (!line.starts_with(prefix)) continue;
            const std::string name =
                line.substr(prefix.size(), line.find('"', prefix.size()) - prefix.size());
            const std::string other = fs::path(name).stem().string();
            // A source file including its own header would otherwise be a cycle of one. Names with
            // a further "/" lie in a subfolder and are not units of this one.
            if (other != unit && name.find('/') == std::string::npos) reached.insert(other);
        }
    }
    return graph;
}

std::string joined(const std::vector<std::string>& names) {
    std::string shown;
    for (const std::string& name : names)
        shown += name + " ";
    return shown;
}

} // namespace

// Compares a few known rows with the table as it was read. These values repeat ARCHITECTURE.md, so
// a change to those rows there needs a change here. The emptiness check has to stop the test
// first, because at() throws for a missing row.
TEST(IncludeRules, TheTableOfArchitectureMdIsRead) {
    ASSERT_FALSE(Floors().empty()) << "no floors in " << MORVEX_FLOORS_FILE;
    EXPECT_EQ(Floors().at("app").floor, 7);
    EXPECT_EQ(Floors().at("sim").floor, kBesideTheTool);
    // "and below": app stands on everything of the tool, the command-line tool on no window.
    EXPECT_TRUE(Floors().at("app").includes.contains("platform/events"));
    EXPECT_FALSE(Floors().at("cli").includes.contains("platform/ui"));
    EXPECT_EQ(Floors().at("platform/serial").qtModules,
              (std::set<std::string>{"Core", "SerialPort"}));
    EXPECT_TRUE(Floors().at("sim").qtModules.empty());
}

// Each governed file must lie in a folder of the table and have no violation. A new source folder
// therefore needs a row before its files pass.
TEST(IncludeRules, EveryIncludeOfTheTreeKeepsToTheFloors) {
    const fs::path root = MORVEX_SOURCE_DIR;
    const std::vector<std::string> files = governedSources(root);
    for (const std::string& path : files) {
        EXPECT_FALSE(FolderOf(path).empty()) << path << " lies in no folder of the table";
        for (const IncludeViolation& v : CheckIncludes(path, readFile(root / path)))
            ADD_FAILURE() << v.file << ":" << v.line << " includes " << v.included << ", " << v.why;
    }
    // Without this, a wrong root with few or no sources would let the loop pass with nothing
    // checked.
    EXPECT_GT(files.size(), 250u) << "the tree was not found";
}

TEST(IncludeRules, TheFloorsHaveNoCycle) {
    EXPECT_TRUE(FindFolderCycle().empty()) << "cycle: " << joined(FindFolderCycle());
}

TEST(IncludeRules, FoldersStandOnLowerFloorsAndSidewaysOnlyOnFloorZero) {
    for (const std::string& problem : FloorOrderProblems())
        ADD_FAILURE() << problem;
}

TEST(IncludeRules, OnlyPlatformUsesQtBeyondCore) {
    EXPECT_TRUE(QtBeyondCoreOutsidePlatform().empty()) << joined(QtBeyondCoreOutsidePlatform());
}

// The tool reaches ports, files, paths and processes through Qt; a system header is included
// only by the simulated drive and by the runtime-layer files ARCHITECTURE.md names, where Qt has
// no call for what they do.
TEST(IncludeRules, SystemHeadersOnlyWhereQtHasNoCall) {
    // Paths relative to the root, written with "/" as governedSources() returns them. A file that
    // is moved or renamed has to be changed here too.
    const std::set<std::string> allowed{"platform/serial/serial_port.cpp",
                                        "platform/serial/serial_port_win.cpp",
                                        "platform/files/user_file_writer.cpp"};
    // The two raw strings form one pattern. "sys/" covers any header in that folder, while the
    // others must follow "<" directly, so "io\.h" matches <io.h> but not <stdio.h>.
    const std::regex system(
        R"(^\s*#\s*include\s*<(sys/|unistd\.h|fcntl\.h|termios\.h|poll\.h|grp\.h|pwd\.h|)"
        R"(dirent\.h|pty\.h|signal\.h|windows\.h|io\.h))");
    const fs::path root = MORVEX_SOURCE_DIR;
    for (const std::string& path : governedSources(root)) {
        if (FolderOf(path) == "sim" || allowed.contains(path)) continue;
        std::istringstream lines(readFile(root / path));
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            if (std::regex_search(line, system))
                ADD_FAILURE() << path << ":" << number << " " << line;
        }
    }
}

// Looks at each platform folder by itself. Header and source count as one unit, so a.h including
// b.h while b.cpp includes a.h is a tangle here, although it compiles.
TEST(IncludeRules, TheRuntimeLayersHaveNoTangle) {
    for (const auto& [folder, rule] : Floors()) {
        if (!folder.starts_with("platform/")) continue;
        const std::vector<std::string> cycle = FindCycle(unitIncludes(MORVEX_SOURCE_DIR, folder));
        EXPECT_TRUE(cycle.empty()) << folder << ": " << joined(cycle);
    }
}

TEST(IncludeRules, ACycleIsFound) {
    const std::map<std::string, std::set<std::string>> tangle{
        {"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}};
    // The search starts at "a", the first key in map order, and returns a, b, c, a. "d" is not
    // reached before the cycle is found.
    EXPECT_EQ(FindCycle(tangle).size(), 4u); // the way in and back to the start
    // "c" leads to "a" and "b", which are both explored by then; two ways to the same node must
    // not count as a cycle.
    EXPECT_TRUE(FindCycle({{"a", {"b"}}, {"b", {}}, {"c", {"a", "b"}}}).empty());
}

TEST(IncludeRules, TheReaderRefusesAGarbledTable) {
    // The second row ends in two empty lists, so it also tests that an empty last field is kept.
    std::istringstream good("app|7|Core|params bus\nsim|beside||\n");
    const FloorTable table = ReadFloorTable(good);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at("app").includes, (std::set<std::string>{"bus", "params"}));
    EXPECT_EQ(table.at("sim").floor, kBesideTheTool);
    // One fault each: only three fields, a floor that is not a number, and an empty folder name.
    for (const char* bad : {"app|7|Core\n", "app|seven|Core|\n", "|7|Core|\n"}) {
        std::istringstream in(bad);
        EXPECT_TRUE(ReadFloorTable(in).empty()) << bad;
    }
}

// One planted include: the path it pretends to come from, the include with its quotes or brackets,
// and whether the table permits it. The name becomes part of the test's name, so it must be unique
// and made of letters and digits.
struct IncludeCase {
    const char* name;
    const char* file;
    const char* include; // as written after #include
    bool allowed;
};

class IncludeRuleCases : public ::testing::TestWithParam<IncludeCase> {};

TEST_P(IncludeRuleCases, AreJudgedByTheTable) {
    const IncludeCase& c = GetParam();
    const std::string text = std::string("// x\n#include ") + c.include + "\n";
    const std::vector<IncludeViolation> found = CheckIncludes(c.file, text);
    if (c.allowed) {
        // GoogleTest evaluates the streamed message only when the expectation fails, so front() is
        // not called on an empty list.
        EXPECT_TRUE(found.empty()) << found.front().why;
    } else {
        // Has to stop the test when it fails, as the lines below read found[0].
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].file, c.file);
        EXPECT_EQ(found[0].line, 2);
        const std::string written = c.include; // "name" or <name>
        // Cuts off the first and last character, since the checker reports the name without its
        // delimiters.
        EXPECT_EQ(found[0].included, written.substr(1, written.size() - 2));
    }
}

// The files need not exist, because only the path and the made-up text are judged. The verdicts
// come from the real table, so allowing a new include in a row can turn a refused case into a
// permitted one. The pairs show both sides of a rule: ui_testing.h is refused in
// event_dispatch.cpp and accepted in ui_testing.cpp.
INSTANTIATE_TEST_SUITE_P(
    Planted, IncludeRuleCases,
    ::testing::Values(
        IncludeCase{"ModbusReachingUp", "modbus/modbus.cpp", "\"params/page_fields.h\"", false},
        IncludeCase{"StateReachingUp", "state/link_flags.cpp", "\"modbus/modbus.h\"", false},
        IncludeCase{"ParamsSideways", "params/x.cpp", "\"link/connection.h\"", false},
        IncludeCase{"CommissioningBesideLink", "commissioning/x.cpp", "\"link/connection.h\"",
                    false},
        IncludeCase{"PlatformReachingUp", "platform/ui/x.cpp", "\"state/control_ids.h\"", false},
        IncludeCase{"SerialBesideUi", "platform/serial/x.cpp", "\"platform/ui/ui_runtime.h\"",
                    false},
        IncludeCase{"LocalizationUpToBus", "localization/x.cpp", "\"bus/bus_rule.h\"", false},
        IncludeCase{"SimReachingTheTool", "sim/x.cpp", "\"modbus/rtu_frame.h\"", false},
        IncludeCase{"UnknownFolder", "params/x.cpp", "\"nowhere/x.h\"", false},
        IncludeCase{"CapturesReachingUp", "captures/x.cpp", "\"state/link_flags.h\"", false},
        IncludeCase{"TrafficReachingUp", "traffic/x.cpp", "\"bus/bus_rule.h\"", false},
        IncludeCase{"LinkDiagnosticsBesideCli", "link_diagnostics/x.cpp", "\"cli/cli_options.h\"",
                    false},
        IncludeCase{"ChannelBesideBus", "channel/x.cpp", "\"bus/bus_rule.h\"", false},
        IncludeCase{"CliWithoutWindow", "cli/x.cpp", "\"platform/ui/ui_runtime.h\"", false},
        IncludeCase{"DiagnosticsUiBesideSerial", "platform/link_diagnostics_ui/x.cpp",
                    "\"platform/serial/serial_port.h\"", false},
        IncludeCase{"ToolReachingBeside", "app/x.cpp", "\"tools/lwl-check/lang_check.h\"", false},
        IncludeCase{"TestHeaderInTheProgram", "platform/ui/event_dispatch.cpp",
                    "\"platform/ui/ui_testing.h\"", false},
        IncludeCase{"TestHeaderAbove", "app/x.cpp", "\"platform/ui/ui_testing.h\"", false},
        IncludeCase{"WidgetsAboveThePlatform", "bus/x.cpp", "<QWidget>", false},
        IncludeCase{"GuiInCaptures", "captures/x.cpp", "<QtGui/QImage>", false},
        IncludeCase{"SerialPortInTheCli", "cli/x.cpp", "<QSerialPort>", false},
        IncludeCase{"GraphBesideTheGraphLayer", "platform/link_diagnostics_ui/x.cpp",
                    "<qcustomplot.h>", false},
        IncludeCase{"WidgetsInTheSerialLayer", "platform/serial/x.cpp", "<QWidget>", false},
        IncludeCase{"QtInTheSimulatedDrive", "sim/x.cpp", "<QString>", false},
        IncludeCase{"OwnFolder", "params/x.cpp", "\"params/page_fields.h\"", true},
        IncludeCase{"Down", "commissioning/x.cpp", "\"params/display_refresh.h\"", true},
        IncludeCase{"ToTheFloor", "modbus/x.cpp", "\"state/modbus_buffers.h\"", true},
        IncludeCase{"AppOnTop", "app/x.cpp", "\"link/connection.h\"", true},
        IncludeCase{"AppOnTraffic", "app/x.cpp", "\"traffic/frame_ring.h\"", true},
        IncludeCase{"BesideTheFile", "tools/lwl-check/main.cpp", "\"layout_resources.h\"", true},
        IncludeCase{"DiagnosticsUiOnUiSideways", "platform/link_diagnostics_ui/x.cpp",
                    "\"platform/ui/control.h\"", true},
        IncludeCase{"TestHeaderImplemented", "platform/ui/ui_testing.cpp",
                    "\"platform/ui/ui_testing.h\"", true},
        IncludeCase{"CoreEverywhere", "state/x.cpp", "<QString>", true},
        IncludeCase{"CoreByModule", "captures/x.cpp", "<QtCore/QByteArray>", true},
        IncludeCase{"WidgetsInTheLayer", "platform/ui/x.cpp", "<QtWidgets/QWidget>", true},
        IncludeCase{"SerialPortInTheLayer", "platform/serial/x.cpp", "<QSerialPort>", true},
        IncludeCase{"GraphInTheLayer", "platform/ui/x.cpp", "<qcustomplot.h>", true},
        IncludeCase{"StandardLibrary", "sim/x.cpp", "<vector>", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IncludeRules, CommentedIncludesAreNotJudged) {
    EXPECT_TRUE(
        CheckIncludes("state/x.cpp", "// #include <QWidget>\n// #include \"app/x.h\"\n").empty());
    // The counterpart of the check above: the same header without the comment marks is reported,
    // so the empty result there does not come from a table that permits it.
    EXPECT_EQ(CheckIncludes("state/x.cpp", "#include <QWidget>\n").size(), 1u);
}
