// The traffic monitor's table of frames: a view over rows the caller hands out by index, so a
// ring of 100,000 frames is shown without copying it. Only the rows in sight are asked for.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct FrameTableRow {
    std::vector<std::string> cells; // one text per column
    bool fault = false;             // shown in a warning colour
};

struct FrameTableSource {
    std::function<size_t()> count;
    std::function<FrameTableRow(size_t)> row; // 0 .. count() - 1, oldest first
};

// Puts the table into group control `groupCtrl` of `panel`, with these column headers.
// Returns 0, or a UiError.
int AttachFrameTable(int panel, int groupCtrl, FrameTableSource source);
// widths: of the columns but the last, in digits of the table's font (the last takes the rest).
int SetFrameTableHeaders(int panel, int groupCtrl, const std::vector<std::string>& headers,
                         const std::vector<int>& widths = {});
// The rows changed (more of them, or others): the view follows the newest row when the user
// has it in sight. Returns 0, or a UiError.
int RefreshFrameTable(int panel, int groupCtrl);
// Rows the view knows of (what count() said at the last refresh); < 0: a UiError.
int FrameTableRowCount(int panel, int groupCtrl);
// The text of a cell as the view shows it (for tests and accessibility).
std::string FrameTableCell(int panel, int groupCtrl, int row, int column);
