#include "platform/ui/resource_path.h"

#include <QCoreApplication>
#include <QString>

#include <filesystem>

namespace {

std::string g_folder; // set by tests; empty: the executable's folder

std::string resourceFolder() {
    if (!g_folder.empty()) return g_folder;
    if (!QCoreApplication::instance()) return {};
    return QCoreApplication::applicationDirPath().toStdString();
}

} // namespace

std::string ResolveResourcePath(const std::string& name) {
    if (std::filesystem::path(name).has_parent_path()) return name;
    const std::string folder = resourceFolder();
    return folder.empty() ? name : (std::filesystem::path(folder) / name).string();
}

void SetResourceFolder(const std::string& folder) {
    g_folder = folder;
}
