// The compare window: two parameter sets side by side (the drive read now, a file or a backup),
// one row per register in the field's own view, differing rows marked, a "differences only"
// filter, a download of the differing registers, and either side saved as a file or CSV.
#pragma once

#include "params/parameter_file_format.h"

#include <QString>

#include <string>

// Menu callback: shows the window, the drive on the left when one is linked.
void ShowCompareWindow(int menuBar, int menuItem, void* callbackData, int panel);
// Shows the window with these two sets; an empty leftName names the left side the drive. With
// rightBackupTime (ISO 8601, UTC) the right side is the backup in file rightName.
void OpenCompareWindow(const FileRegisters& left, const std::string& leftName,
                       const FileRegisters& right, const std::string& rightName,
                       const QString& rightBackupTime = {});
// Puts a backup (its registers, parameter file and time) on one side and shows the window.
void SetCompareSideFromBackup(bool left, const FileRegisters& set, const QString& file,
                              const QString& time);
// Puts the window, if loaded, into the language in force (called after a language choice).
void FollowLanguageInCompareWindow();
// Reads the drive's registers 0..89 now (bus rule, failures reported). Returns whether it did.
bool ReadDriveParameters(FileRegisters& set);
// Whether each side holds a set, and the sets.
bool CompareSideLoaded(bool left);
const FileRegisters& CompareSide(bool left);
// The window's handle (0 when it is not shown).
int CompareWindowPanel();
// Forgets the window and its sets without discarding it (after every panel was discarded).
void ForgetCompareWindow();
// Discards the window and forgets its sets.
void CloseCompareWindow();

// Callbacks of the window definition file.
int CompareWindowCB(int panel, int control, int event, void* callbackData, int eventData1,
                    int eventData2);
int ComparePanelCB(int panel, int event, void* callbackData, int eventData1, int eventData2);
