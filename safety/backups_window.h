// The backups window: every backup, newest first, with what followed it; one is restored to the
// drive (a download under the progress window, command registers skipped) or compared with it.
#pragma once

#include <QString>

#include <string>

// Menu callback: shows the window with the backups as they are on disk now.
void ShowBackupsWindow(int menuBar, int menuItem, void* callbackData, int panel);
// Shows the window to choose a backup for one side of the comparison ("Use for the
// comparison" goes to the compare window).
void ChooseBackupForCompare(bool left);
// Puts the window, if loaded, into the language in force (called after a language choice).
void FollowLanguageInBackupsWindow();
// A backup's time (ISO 8601, UTC) as the user reads it: local time, in the language's form.
std::string BackupLocalTime(const QString& isoUtc);
// The window's handle (0 when it was never shown).
int BackupsWindowPanel();
// Forgets the window without discarding it (after every panel was discarded).
void ForgetBackupsWindow();
// Discards the window.
void CloseBackupsWindow();

// Callbacks of the window definition file.
int BackupsWindowCB(int panel, int control, int event, void* callbackData, int eventData1,
                    int eventData2);
int BackupsPanelCB(int panel, int event, void* callbackData, int eventData1, int eventData2);
