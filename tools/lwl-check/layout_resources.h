// The resource ids of a window definition file's top-level panels and menu bars: all the
// layout format the tool reads itself; everything else comes through the UI layer.
#pragma once

#include <string>
#include <vector>

struct LayoutResources {
    std::vector<int> panels;
    std::vector<int> menuBars;
};

// Reads the ids; false with a reason when the file cannot be read or is no layout document.
bool ReadLayoutResources(const std::string& path, LayoutResources* resources, std::string* error);
