// What the commands of morvex share: reading the drive, the backup's sidecar, checking file
// arguments, the register labels and the comparison's output.
#pragma once

#include "cli/cli_options.h"
#include "cli/cli_output.h"
#include "cli/compare_lines.h"
#include "cli/drive_link.h"
#include "cli/register_labels.h"
#include "safety/backup_store.h"
#include "safety/parameter_compare.h"

#include <QJsonObject>
#include <QString>

#include <vector>

// The commands beside the basic ones (verify_command.cpp, station_commands.cpp).
int CmdVerify(const CliOptions& o, const CliOutput& out);
int CmdStepTest(const CliOptions& o, const CliOutput& out);
int CmdLinkTest(const CliOptions& o, const CliOutput& out);
int CmdReport(const CliOptions& o, const CliOutput& out);

namespace cli {

// A drive identified and, when asked for, its parameters read.
struct DriveRead {
    DriveIdentity identity;
    FileRegisters set{};
    QString device;
};

// The version as shown: register 1 in tenths.
double version(int raw);
// Opens the port, identifies the drive and reads its parameters into drive. Returns an exit code
// (after telling why when it is not kExitOk).
int readDrive(const CliOptions& o, const CliOutput& out, DriveLink& link, DriveRead& drive);
// Opens the port and identifies the drive, reading nothing more. Returns an exit code as above.
int identifyDrive(const CliOptions& o, const CliOutput& out, DriveLink& link, DriveRead& drive);
BackupInfo backupInfo(const DriveRead& read, BackupReason reason, const QString& file);
// Refuses a file argument that names something other than a regular file (a FIFO, a directory,
// a device): reading or replacing it could block or destroy what is not a parameter file.
// A missing file is left to the command. Returns kExitOk or kExitFileError.
int regularFileOrMissing(const QString& path, const CliOutput& out);
// The folder argument of backup: a folder, or not there yet.
int folderOrMissing(const QString& path, const CliOutput& out);
// Reads a parameter file into set. Returns kExitOk or kExitFileError (after telling why).
int readFile(const QString& path, const CliOutput& out, FileRegisters& set);
// The window's labels in the language asked for; without its files the registers are named by
// their numbers (and standard error says why).
RegisterLabels labelsFor(const CliOptions& o);
QJsonObject compareJson(const std::vector<CompareRow>& rows, const FileRegisters& left,
                        const FileRegisters& right, const RegisterLabels& labels);
void printCompare(const CliOutput& out, const std::vector<CompareLine>& lines,
                  const QString& leftName, const QString& rightName);

} // namespace cli
