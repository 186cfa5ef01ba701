// Where the program's resource files (layout and language files) are found: a bare name lies
// beside the executable (a build folder), or else in the installed share folder next to the
// executable's bin/ (../share/vortana-morvex/), like the window definition file.
#pragma once

#include <string>
#include <vector>

// The installed resource folder, relative to the executable's folder.
inline constexpr const char* kInstalledResourceFolder = "../share/vortana-morvex";

// The path a resource name stands for: a bare name in the first resource folder that holds it
// (the first folder when none does), a name with a folder as given.
std::string ResolveResourcePath(const std::string& name);

// The folders searched for bare names, in order: the test folder when one is set, else beside
// the executable, then the installed share folder. Empty before the application object exists.
std::vector<std::string> ResourceFolders();

// The path of `name` in the first of `folders` that holds it; in the first folder when none
// does; `name` unchanged when it has a folder or `folders` is empty.
std::string FindResourceIn(const std::vector<std::string>& folders, const std::string& name);

// Tests: look bare names up in `folder` only; an empty folder restores the executable's.
void SetResourceFolder(const std::string& folder);
