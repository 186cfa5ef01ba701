#include "cli/command_helpers.h"

#include "cli/exit_codes.h"
#include "safety/parameter_set_file.h"

#include <QFileInfo>
#include <QJsonArray>

#include <cstdio>

namespace cli {

double version(int raw) {
    return raw / 10.0;
}

// Opens the port, identifies the drive and reads its parameters into read. Returns an exit code
// (after telling why when it is not kExitOk).
int readDrive(const CliOptions& o, const CliOutput& out, DriveLink& link, DriveRead& drive) {
    if (o.port.isEmpty()) return out.fail(kExitUsage, QStringLiteral("--port is missing"));
    LinkResult r = link.open(o.port, o.baudRate);
    if (r.exitCode == kExitOk) r = link.identify(drive.identity);
    if (r.exitCode == kExitOk) r = link.readParameters(drive.set);
    drive.device = link.devicePath();
    return r.exitCode == kExitOk ? kExitOk : out.fail(r.exitCode, r.message);
}

int identifyDrive(const CliOptions& o, const CliOutput& out, DriveLink& link, DriveRead& drive) {
    if (o.port.isEmpty()) return out.fail(kExitUsage, QStringLiteral("--port is missing"));
    LinkResult r = link.open(o.port, o.baudRate);
    if (r.exitCode == kExitOk) r = link.identify(drive.identity);
    drive.device = link.devicePath();
    return r.exitCode == kExitOk ? kExitOk : out.fail(r.exitCode, r.message);
}

BackupInfo backupInfo(const DriveRead& read, BackupReason reason, const QString& file) {
    BackupInfo info;
    info.time = BackupTimeNow();
    info.deviceCode = read.identity.deviceCode;
    info.version = version(read.identity.versionRaw);
    info.port = read.device;
    info.reason = reason;
    info.file = file;
    info.tool = QStringLiteral("morvex");
    return info;
}

// Refuses a file argument that names something other than a regular file (a FIFO, a directory,
// a device): reading or replacing it could block or destroy what is not a parameter file.
// A missing file is left to the command. Returns kExitOk or kExitFileError.
int regularFileOrMissing(const QString& path, const CliOutput& out) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return kExitOk;
    if (info.isFile()) return kExitOk;
    return out.fail(kExitFileError, QStringLiteral("%1: not a regular file").arg(path));
}

// The folder argument of backup: a folder, or not there yet.
int folderOrMissing(const QString& path, const CliOutput& out) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return kExitOk;
    if (info.isDir()) return kExitOk;
    return out.fail(kExitFileError, QStringLiteral("%1: not a folder").arg(path));
}

int readFile(const QString& path, const CliOutput& out, FileRegisters& set) {
    if (int c = regularFileOrMissing(path, out); c != kExitOk) return c;
    const QString why = ReadParameterSetFile(path, set);
    return why.isEmpty() ? kExitOk : out.fail(kExitFileError, why);
}

// The window's labels in the language asked for; without its files the registers are named by
// their numbers (and standard error says why).
RegisterLabels labelsFor(const CliOptions& o) {
    RegisterLabels labels;
    if (const QString why = labels.load(CliResourceFolder(), CliLanguage(o.language));
        !why.isEmpty())
        std::fprintf(stderr, "morvex: no register labels: %s\n", why.toLocal8Bit().constData());
    return labels;
}

QJsonObject compareJson(const std::vector<CompareRow>& rows, const FileRegisters& left,
                        const FileRegisters& right, const RegisterLabels& labels) {
    QJsonArray list;
    for (const CompareRow& c : rows)
        list.append(CompareRowJson(c, left, right, labels));
    QJsonArray regs;
    for (int reg : DifferingRegisters(left, right))
        regs.append(reg);
    return {{"rows", list}, {"differingRegisters", regs}};
}

void printCompare(const CliOutput& out, const std::vector<CompareLine>& lines,
                  const QString& leftName, const QString& rightName) {
    out.line(QStringLiteral("%1\t%2\t%3\t%4")
                 .arg(QStringLiteral("register"), QStringLiteral("label"), leftName, rightName));
    for (const CompareLine& c : lines)
        out.line(QStringLiteral("%1%2\t%3\t%4\t%5")
                     .arg(c.differs ? QStringLiteral("* ") : QStringLiteral("  "))
                     .arg(c.reg, c.label, c.left, c.right));
}

} // namespace cli
