// Automatic backups: before the first change to a linked drive and before every download and
// factory reset, the drive's parameter block is stored as a backup. It is taken from the
// register image, which holds the block read at connect, kept current by the reads and writes
// since: the backup adds no frame to the change it protects.
#pragma once

#include "params/change_guard.h"

#include <string>
#include <vector>

// Whether automatic backups are on (a setting of the user, on unless switched off).
bool AutomaticBackupsOn();
void SetAutomaticBackups(bool on);

// Takes the backup a change needs. A backup that cannot be written is reported in a popup and
// the change does not go ahead. Returns whether it may go ahead.
bool BackUpBeforeChange(const PlannedChange& change);
// Installs BackUpBeforeChange as the change guard.
void InstallBackupGuard();
// A drive was linked: its first change takes a backup again.
void NoteNewLink();
// Forgets that a backup was taken for the link in force (tests).
void ResetBackupGuard();
// One line per backup taken since start-up, oldest first: its time, what followed and its file.
std::vector<std::string> BackupsTakenThisSession();
