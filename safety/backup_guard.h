// Automatic backups: before the first change to a linked drive and before every download and
// factory reset, the drive's parameter block is stored as a backup. It is taken from the
// register image, which holds the block read at connect, kept current by the reads and writes
// since: the backup adds no frame to the change it protects.
#pragma once

#include "params/change_guard.h"
#include "params/parameter_file_format.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

// Whether automatic backups are on. Every start of the tool begins with them on; switching them
// off lasts until the tool quits.
bool AutomaticBackupsOn();
void SetAutomaticBackups(bool on);

// The parameter block a backup stores: registers 0..89 of the image, registers 0 and 1 as the
// linked drive identified itself. Backups are filed under that device code.
FileRegisters DriveSetForBackup();
// Takes the backup a change needs. A backup that cannot be written is reported in a popup and
// the change does not go ahead. Returns whether it may go ahead.
bool BackUpBeforeChange(const PlannedChange& change);
// The newest readable backup filed under the linked drive's device code.
std::optional<FileRegisters> NewestBackupOfLinkedDrive();
// Installs BackUpBeforeChange as the change guard, and the newest backup as the one a relink
// compares with.
void InstallBackupGuard();
// A drive was linked: its first change takes a backup again.
void NoteNewLink();
// Forgets that a backup was taken for the link in force (tests).
void ResetBackupGuard();
// One line per backup taken since start-up, oldest first: its time, what followed and its file.
std::vector<std::string> BackupsTakenThisSession();
// The parameter files of those backups, oldest first.
std::vector<QString> BackupFilesThisSession();
