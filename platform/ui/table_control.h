// Tables of text rows inside a group control of a panel: the window definition file places the
// group, the program fills the table. Rows can be marked (bold on a tinted background).
#pragma once

#include <string>
#include <vector>

// Puts a read-only table with these column headers into group control ctrl (once; later calls
// rename the columns). The user selects whole rows, one at a time. Returns 0 or a UiError.
int SetTableColumns(int panel, int ctrl, const std::vector<std::string>& headers);
// Replaces the rows of the table in group ctrl; marked[i] marks row i.
int SetTableRows(int panel, int ctrl, const std::vector<std::vector<std::string>>& rows,
                 const std::vector<bool>& marked);
// The selected row, -1 when none. Returns 0 or a UiError.
int GetSelectedTableRow(int panel, int ctrl, int* row);
int SelectTableRow(int panel, int ctrl, int row);
// The rows and marks as the table shows them.
int GetTableRows(int panel, int ctrl, std::vector<std::vector<std::string>>* rows,
                 std::vector<bool>* marked);
