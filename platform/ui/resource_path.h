// Where the program's resource files (layout and language files) are found: a bare name lies in
// the executable's folder, like the window definition file.
#pragma once

#include <string>

// The path a resource name stands for: a bare name in the resource folder, a name with a
// folder as given.
std::string ResolveResourcePath(const std::string& name);

// Tests: look bare names up in `folder` instead; an empty folder restores the executable's.
void SetResourceFolder(const std::string& folder);
