/*
 * Turns resource names into paths, working out the folders afresh at each call, so a folder set by
 * SetResourceFolder counts from the next lookup on.
 */
#include "platform/ui/resource_path.h"

#include <QCoreApplication>
#include <QString>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string g_folder; // set by tests; empty: the executable's folders

} // namespace

std::vector<std::string> ResourceFolders() {
    if (!g_folder.empty()) return {g_folder};
    if (!QCoreApplication::instance()) return {};
    const fs::path exeFolder = QCoreApplication::applicationDirPath().toStdString();
    // Normalized as text, without touching the disk: /opt/x/bin plus ../share/y gives
    // /opt/x/share/y.
    return {exeFolder.string(), (exeFolder / kInstalledResourceFolder).lexically_normal().string()};
}

std::string FindResourceIn(const std::vector<std::string>& folders, const std::string& name) {
    if (fs::path(name).has_parent_path() || folders.empty()) return name;
    for (const std::string& folder : folders) {
        const fs::path candidate = fs::path(folder) / name;
        // With an error code, a folder that cannot be read counts as not holding the file instead
        // of throwing.
        std::error_code ignored;
        if (fs::is_regular_file(candidate, ignored)) return candidate.string();
    }
    return (fs::path(folders.front()) / name).string();
}

std::string ResolveResourcePath(const std::string& name) {
    return FindResourceIn(ResourceFolders(), name);
}

void SetResourceFolder(const std::string& folder) {
    g_folder = folder;
}
