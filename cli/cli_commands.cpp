/*
 * Runs one command of the command line and turns its outcome into an exit code. RunCliCommand
 * looks the name up in a table, has the arguments checked and calls the handler. A handler checks
 * its files first, then opens the link and reads the drive if it needs one, and ends either in
 * out.fail or in printed lines followed by one JSON result with the same exit code it returns.
 * Handlers share no state: link, register sets and names are locals of each call.
 */
#include "cli/cli_commands.h"

#include "cli/cli_output.h"
#include "cli/command_helpers.h"
#include "cli/compare_lines.h"
#include "cli/drive_link.h"
#include "cli/exit_codes.h"
#include "cli/register_labels.h"
#include "platform/serial/serial_port.h"
#include "safety/backup_store.h"
#include "safety/parameter_compare.h"
#include "safety/parameter_set_file.h"

#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace {

using namespace cli;

// ---- the commands ------------------------------------------------------------------------

int cmdPorts(const CliOptions&, const CliOutput& out) {
    QJsonArray list;
    const auto& devices = ComPortDevices();
    // Ports are numbered from 1 in the order of the device list, so devices[0] is shown as port 1,
    // in the text and in the JSON alike.
    for (size_t i = 0; i < devices.size(); ++i) {
        const QString device = QString::fromStdString(devices[i]);
        out.line(QStringLiteral("%1  %2").arg(i + 1).arg(device));
        list.append(QJsonObject{{"port", static_cast<int>(i + 1)}, {"device", device}});
    }
    out.result(QJsonObject{{"ports", list}}, kExitOk);
    return kExitOk;
}

// Needs no file, only a port. Opening and identifying share one result r, so identify runs only on
// an open link and the first failure is the one reported.
int cmdIdentify(const CliOptions& o, const CliOutput& out) {
    if (o.port.isEmpty()) return out.fail(kExitUsage, QStringLiteral("--port is missing"));
    DriveLink link;
    DriveIdentity identity;
    LinkResult r = link.open(o.port, o.baudRate);
    if (r.exitCode == kExitOk) r = link.identify(identity);
    // An unknown device code is not a dead end here: the drive did answer, so its code and version
    // are still printed. The message then goes to stderr, and the result and the return value keep
    // the unknown-device exit code.
    if (r.exitCode != kExitOk && r.exitCode != kExitUnknownDevice)
        return out.fail(r.exitCode, r.message);
    out.line(QStringLiteral("port: %1").arg(link.devicePath()));
    out.line(QStringLiteral("device code: %1%2")
                 .arg(identity.deviceCode)
                 .arg(identity.known ? QString() : QStringLiteral(" (unknown)")));
    out.line(QStringLiteral("version: %1").arg(version(identity.versionRaw), 0, 'f', 1));
    if (r.exitCode != kExitOk) std::fprintf(stderr, "morvex: %s\n", qPrintable(r.message));
    out.result(QJsonObject{{"port", link.devicePath()},
                           {"deviceCode", identity.deviceCode},
                           {"version", version(identity.versionRaw)},
                           {"known", identity.known}},
               r.exitCode);
    return r.exitCode;
}

int cmdRead(const CliOptions& o, const CliOutput& out) {
    // The target is checked before the link is opened, so a bad path ends the command without any
    // traffic to the drive.
    if (int c = regularFileOrMissing(o.files[0], out); c != kExitOk) return c;
    DriveLink link;
    DriveRead drive;
    if (int c = readDrive(o, out, link, drive); c != kExitOk) return c;
    // The file is written only after the whole drive read went well, so a failed read leaves an
    // existing file as it was.
    if (QString why = WriteParameterSetFile(o.files[0], drive.set); !why.isEmpty())
        return out.fail(kExitFileError, why);
    out.line(QStringLiteral("saved the parameters of device %1 to %2")
                 .arg(drive.identity.deviceCode)
                 .arg(o.files[0]));
    out.result(QJsonObject{{"file", o.files[0]},
                           {"deviceCode", drive.identity.deviceCode},
                           {"port", drive.device}},
               kExitOk);
    return kExitOk;
}

// The order matters: read the file, read the drive, compare device codes, back up, write. Each
// step before the write can still end the command with the drive's parameters unchanged.
int cmdWrite(const CliOptions& o, const CliOutput& out) {
    FileRegisters file{};
    if (int c = readFile(o.files[0], out, file); c != kExitOk) return c;
    DriveLink link;
    DriveRead drive;
    if (int c = readDrive(o, out, link, drive); c != kExitOk) return c;
    // Register 0 holds the device code, in the file as on the drive. A file with 2049 is refused
    // by a drive that answers 2050 unless force is set.
    if (file[0] != drive.identity.deviceCode && !o.force)
        return out.fail(kExitWriteRefused,
                        QStringLiteral("%1 is for device code %2, the drive is %3 (--force writes "
                                       "it all the same)")
                            .arg(o.files[0])
                            .arg(file[0])
                            .arg(drive.identity.deviceCode));
    // Stays empty when the backup is skipped, and the JSON result then carries an empty "backup".
    QString backup;
    if (!o.noBackup) {
        const BackupInfo info =
            backupInfo(drive, BackupReason::Download, QFileInfo(o.files[0]).absoluteFilePath());
        // What is stored is the set just read from the drive, not the file's. A failure returns
        // here, before the first register is written.
        if (QString why = StoreBackup(drive.set, info, &backup); !why.isEmpty())
            return out.fail(kExitBackupFailed,
                            QStringLiteral("no backup, nothing written: ") + why);
        out.line(QStringLiteral("backup: %1").arg(backup));
    }
    // The file's values for the command registers are left out, so the count reported below is 85,
    // not 90.
    const std::vector<int> regs = DownloadRegisters();
    const LinkResult r = link.writeRegisters(file, regs, [&](int done, int total) {
        out.progress(QStringLiteral("writing"), done, total);
    });
    if (r.exitCode != kExitOk) return out.fail(r.exitCode, r.message);
    out.line(QStringLiteral("wrote %1 registers to device %2")
                 .arg(regs.size())
                 .arg(drive.identity.deviceCode));
    out.result(QJsonObject{{"file", o.files[0]},
                           {"registersWritten", static_cast<int>(regs.size())},
                           {"backup", backup},
                           {"deviceCode", drive.identity.deviceCode}},
               kExitOk);
    return kExitOk;
}

// The left side is the drive when a port is given, else the first file; the right side is the last
// file named. Differing sets are a normal outcome with an exit code of their own, not a failure.
int cmdCompare(const CliOptions& o, const CliOutput& out) {
    FileRegisters left{}, right{};
    QString leftName, rightName;
    DriveLink link;
    // Both files are looked at before the drive is asked.
    for (const QString& file : o.files)
        if (int c = regularFileOrMissing(file, out); c != kExitOk) return c;
    if (o.port.isEmpty()) {
        if (int c = readFile(o.files[0], out, left); c != kExitOk) return c;
        leftName = o.files[0];
    } else {
        DriveRead drive;
        if (int c = readDrive(o, out, link, drive); c != kExitOk) return c;
        left = drive.set;
        leftName = QStringLiteral("drive");
    }
    // With a port and one file, back() is that file; with two files it is the second.
    rightName = o.files.back();
    if (int c = readFile(rightName, out, right); c != kExitOk) return c;
    const RegisterLabels labels = labelsFor(o);
    const std::vector<CompareRow> rows = CompareParameterSets(left, right, !o.all);
    // Equality is judged on the two sets themselves, not on the rows, whose selection depends on
    // the all option.
    const bool equal = !ParameterSetsDiffer(left, right);
    printCompare(out, CompareLines(rows, left, right, labels, !o.all), leftName, rightName);
    // Counts by the differs flag instead of rows.size(), so rows that are equal do not add to the
    // number.
    out.line(equal ? QStringLiteral("the parameter sets are equal")
                   : QStringLiteral("%1 row(s) differ")
                         .arg(std::count_if(rows.begin(), rows.end(),
                                            [](const CompareRow& c) { return c.differs; })));
    QJsonObject object = compareJson(rows, left, right, labels);
    object["equal"] = equal;
    object["left"] = leftName;
    object["right"] = rightName;
    const int exitCode = equal ? kExitOk : kExitDiffer;
    out.result(object, exitCode);
    return exitCode;
}

// Unlike the backup made before a write, this one goes to the folder the user names and has no
// source file, hence the empty last argument of backupInfo.
int cmdBackup(const CliOptions& o, const CliOutput& out) {
    if (int c = folderOrMissing(o.files[0], out); c != kExitOk) return c;
    DriveLink link;
    DriveRead drive;
    if (int c = readDrive(o, out, link, drive); c != kExitOk) return c;
    QString file;
    if (QString why =
            WriteBackup(o.files[0], drive.set, backupInfo(drive, BackupReason::Manual, {}), &file);
        !why.isEmpty())
        return out.fail(kExitFileError, why);
    out.line(QStringLiteral("backup: %1").arg(file));
    // The sidecar's path is derived from the backup's: completeBaseName drops only the last
    // suffix, so x/a.b.txt gives x/a.b.json.
    out.result(QJsonObject{{"file", file},
                           {"sidecar", QFileInfo(file).path() + "/" +
                                           QFileInfo(file).completeBaseName() + ".json"},
                           {"deviceCode", drive.identity.deviceCode}},
               kExitOk);
    return kExitOk;
}

} // namespace

// The table is built on the first call and kept. A new command needs an entry here, or it is
// answered as unknown with the usage exit code.
int RunCliCommand(const CliOptions& o, const CliOutput& out) {
    static const std::map<QString, std::function<int(const CliOptions&, const CliOutput&)>>
        commands{{"ports", cmdPorts},   {"identify", cmdIdentify}, {"read", cmdRead},
                 {"write", cmdWrite},   {"compare", cmdCompare},   {"backup", cmdBackup},
                 {"verify", CmdVerify}, {"steptest", CmdStepTest}, {"linktest", CmdLinkTest},
                 {"report", CmdReport}};
    const auto it = commands.find(o.command);
    if (it == commands.end())
        return out.fail(kExitUsage, o.command.isEmpty()
                                        ? QStringLiteral("no command; morvex --help lists them")
                                        : QStringLiteral("unknown command %1").arg(o.command));
    // Must run before the handler: handlers index o.files[0] without testing the count themselves.
    if (const QString why = CheckCommandArguments(o); !why.isEmpty())
        return out.fail(kExitUsage, why);
    return it->second(o, out);
}
