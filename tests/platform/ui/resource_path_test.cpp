// Where bare names of the layout and language files are found: beside the executable first (a
// build folder), then the installed share folder next to the executable's bin/ folder.
#include "platform/ui/resource_path.h"
#include "support/case_names.h"
#include "support/ui_app.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>

namespace fs = std::filesystem;

namespace {

// What lies where in an installed tree: nothing, a file or a folder of the looked-up name.
enum class Entry { None, File, Folder };

struct LookupCase {
    const char* what;
    Entry beside;    // in bin/
    Entry installed; // in share/vortana-morvex/
    const char* expectedFolder;
};

void PrintTo(const LookupCase& c, std::ostream* out) {
    *out << c.what;
}

class ResourceLookup : public ::testing::TestWithParam<LookupCase> {};

void place(const fs::path& path, Entry entry) {
    if (entry == Entry::File) std::ofstream(path) << "[x]\n";
    if (entry == Entry::Folder) fs::create_directory(path);
}

TEST_P(ResourceLookup, FirstFolderHoldingTheFileWins) {
    const LookupCase& c = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const fs::path bin = fs::path(root.path().toStdString()) / "bin";
    const fs::path share = bin / kInstalledResourceFolder;
    fs::create_directories(bin);
    fs::create_directories(share);
    place(bin / "Morvex_DE.lwl", c.beside);
    place(share / "Morvex_DE.lwl", c.installed);

    const std::string found = FindResourceIn({bin.string(), share.string()}, "Morvex_DE.lwl");
    const fs::path expected = std::string(c.expectedFolder) == "bin" ? bin : share;
    EXPECT_EQ(found, (expected / "Morvex_DE.lwl").string());
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ResourceLookup,
    ::testing::Values(
        LookupCase{"only installed", Entry::None, Entry::File, "share"},
        LookupCase{"beside the executable and installed", Entry::File, Entry::File, "bin"},
        LookupCase{"only beside the executable", Entry::File, Entry::None, "bin"},
        // A missing file is named where a build folder keeps it, as before installing existed.
        LookupCase{"nowhere", Entry::None, Entry::None, "bin"},
        LookupCase{"a folder of that name beside", Entry::Folder, Entry::File, "share"}),
    NameFromWhat());

TEST(ResourceLookupNames, NamesWithAFolderAreTakenAsGiven) {
    EXPECT_EQ(FindResourceIn({"/opt/a", "/opt/b"}, "lang/Morvex_DE.lwl"), "lang/Morvex_DE.lwl");
    EXPECT_EQ(FindResourceIn({"/opt/a"}, "/tmp/x.lwl"), "/tmp/x.lwl");
    EXPECT_EQ(FindResourceIn({}, "Morvex_DE.lwl"), "Morvex_DE.lwl");
}

TEST(ResourceLookupNames, ExecutablesFolderThenItsShareFolder) {
    EnsureUserInterface();
    SetResourceFolder("");
    const fs::path exeFolder = fs::read_symlink("/proc/self/exe").parent_path();
    const std::vector<std::string> folders = ResourceFolders();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], exeFolder.string());
    EXPECT_EQ(folders[1], (exeFolder.parent_path() / "share" / "vortana-morvex").string());

    SetResourceFolder("/opt/morvex");
    EXPECT_EQ(ResourceFolders(), std::vector<std::string>{"/opt/morvex"});
    SetResourceFolder("");
}

} // namespace
