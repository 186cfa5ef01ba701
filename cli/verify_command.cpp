// morvex verify: the drive against a golden parameter set, and with --fix the differences
// written (after a backup) and the drive verified again.
#include "channel/register_layout.h"
#include "cli/command_helpers.h"
#include "cli/exit_codes.h"

#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>

namespace {

using namespace cli;

// The rows of drive and golden that differ, the command registers left out (the live values
// never differ).
std::vector<CompareRow> differences(const FileRegisters& drive, const FileRegisters& golden) {
    // A difference in command registers alone leaves the list empty: the drive then counts as
    // matching and --fix writes nothing.
    std::vector<CompareRow> rows = CompareParameterSets(drive, golden, true);
    std::erase_if(rows, [](const CompareRow& c) { return IsCommandRegister(c.row->reg); });
    return rows;
}

// Writes the differing registers after a backup of the drive, then reads the drive again.
// Returns an exit code; *written lists the registers written.
int fix(const CliOptions& o, const CliOutput& out, DriveLink& link, DriveRead& drive,
        const FileRegisters& golden, QString* backup, std::vector<int>* written) {
    // The backup has to come first: it stores drive.set as read before the write, and the read at
    // the end of this function overwrites that.
    if (!o.noBackup) {
        const BackupInfo info =
            backupInfo(drive, BackupReason::Download, QFileInfo(o.files[0]).absoluteFilePath());
        // StoreBackup returns its reason as text, empty when it succeeded. A failed backup stops
        // the fix before the first register is written.
        if (QString why = StoreBackup(drive.set, info, backup); !why.isEmpty())
            return out.fail(kExitBackupFailed,
                            QStringLiteral("no backup, nothing written: ") + why);
        out.line(QStringLiteral("backup: %1").arg(*backup));
    }
    *written = DifferingRegisters(drive.set, golden);
    // golden supplies the values and *written the registers to send. The list is filled before the
    // write, so it tells what was written only once this has succeeded; on failure CmdVerify
    // returns without reporting it.
    const LinkResult r = link.writeRegisters(golden, *written, [&](int done, int total) {
        out.progress(QStringLiteral("writing"), done, total);
    });
    if (r.exitCode != kExitOk) return out.fail(r.exitCode, r.message);
    out.line(QStringLiteral("wrote %1 registers").arg(written->size()));
    // Reading into drive.set lets the caller compare what the drive now holds, not what was sent
    // to it; a value the drive did not take shows up as a difference again.
    const LinkResult again = link.readParameters(drive.set);
    return again.exitCode == kExitOk ? kExitOk : out.fail(again.exitCode, again.message);
}

QJsonArray numbers(const std::vector<int>& values) {
    QJsonArray list;
    for (int v : values)
        list.append(v);
    return list;
}

} // namespace

int CmdVerify(const CliOptions& o, const CliOutput& out) {
    const QString& goldenName = o.files[0];
    FileRegisters golden{};
    if (int c = readFile(goldenName, out, golden); c != kExitOk) return c;
    DriveLink link;
    DriveRead drive;
    if (int c = readDrive(o, out, link, drive); c != kExitOk) return c;
    // Register 0 holds the device code. Checking it before the comparison keeps --fix from writing
    // one device's parameters to another: a set for 2049 is refused by a drive with any other
    // code.
    if (golden[0] != drive.identity.deviceCode)
        return out.fail(kExitWriteRefused,
                        QStringLiteral("%1 is for device code %2, the drive is %3")
                            .arg(goldenName)
                            .arg(golden[0])
                            .arg(drive.identity.deviceCode));
    std::vector<CompareRow> rows = differences(drive.set, golden);
    // Counted before a fix, whereas equal and the printed rows describe the state after it: three
    // rows that are all corrected give differencesFound 3, equal true and kExitOk.
    const int found = static_cast<int>(rows.size());
    QString backup;
    std::vector<int> written;
    // A drive that already matches is neither backed up nor written, and "written" and "backup"
    // stay empty.
    if (o.fix && !rows.empty()) {
        if (int c = fix(o, out, link, drive, golden, &backup, &written); c != kExitOk) return c;
        rows = differences(drive.set, golden);
    }
    const RegisterLabels labels = labelsFor(o);
    const bool equal = rows.empty();
    if (!equal)
        printCompare(out, CompareLines(rows, drive.set, golden, labels, true),
                     QStringLiteral("drive"), goldenName);
    out.line(equal ? QStringLiteral("the drive matches %1").arg(goldenName)
                   : QStringLiteral("%1 row(s) differ from %2").arg(rows.size()).arg(goldenName));
    QJsonObject object = compareJson(rows, drive.set, golden, labels);
    object["golden"] = goldenName;
    object["port"] = drive.device;
    object["deviceCode"] = drive.identity.deviceCode;
    object["equal"] = equal;
    object["differencesFound"] = found;
    object["written"] = numbers(written);
    object["backup"] = backup;
    const int exitCode = equal ? kExitOk : kExitDiffer;
    out.result(object, exitCode);
    return exitCode;
}
