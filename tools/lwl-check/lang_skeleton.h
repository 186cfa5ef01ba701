// Writing a language-file skeleton for windows and menu bars: their current texts, every text
// flagged as supplied by the file, ready to be translated.
#pragma once

#include <string>
#include <vector>

// The file text (Version 102, UTF-8, LF line ends). The panels are written with their child
// windows; a text a control does not have is flagged u and left out.
std::string WriteLangSkeleton(const std::vector<int>& panels, const std::vector<int>& menuBars);
