/*
 * Collects what is needed to look into a problem from afar and writes it as one zip file. Each add
 * function appends its members to a shared vector, under a folder name of its own: session,
 * traffic, backups, captures and report. File contents are read into memory while collecting, so
 * the list the user confirms is exactly what is written afterwards, even if the session goes on
 * changing the files. Sources that are missing or unreadable are left out instead of stopping the
 * bundle.
 */
#include "app/service_bundle.h"

#include "captures/capture_file.h"
#include "captures/capture_history.h"
#include "captures/session_folder.h"
#include "commissioning/commissioning_report.h"
#include "link_diagnostics/frame_log.h"
#include "link_diagnostics/frame_text.h"
#include "localization/file_write_text.h"
#include "localization/message_texts.h"
#include "platform/serial/com_adapter.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/ui_runtime.h"
#include "safety/backup_guard.h"
#include "state/link_flags.h"
#include "state/register_image.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#ifndef MORVEX_TOOL_VERSION
// Stands in when the build sets no version. Any value from the build must be a quoted string
// literal, because SystemReport passes it to QStringLiteral.
#define MORVEX_TOOL_VERSION "unknown"
#endif

namespace {

QString tr(const MessageText& text) {
    return QString::fromUtf8(Tr(text));
}

// Adds the file as it is now under name; a file that cannot be read is left out.
void addFile(std::vector<ZipMember>& members, const QString& name, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    members.push_back({name, file.readAll()});
}

// Every file under folder, named prefix/<path below folder>.
void addFolder(std::vector<ZipMember>& members, const QString& prefix, const QString& folder) {
    if (folder.isEmpty() || !QDir(folder).exists()) return;
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // Directory iteration has no fixed order; sorting gives the same member order for the same
    // files.
    files.sort();
    // Names are made relative to the folder, so subfolders survive in the archive: sub/a.txt below
    // the session folder becomes session/sub/a.txt, with no path of the user's machine in it.
    const QDir base(folder);
    for (const QString& path : files)
        addFile(members, prefix + u'/' + base.relativeFilePath(path), path);
}

// The trace file is present only if the log has a trace path. The frames held in memory are
// written as CSV in any case, and with none recorded the file holds just the header line.
void addTraffic(std::vector<ZipMember>& members) {
    const FrameLog& log = TheFrameLog();
    const QString trace = QString::fromStdString(log.tracePath());
    if (!trace.isEmpty())
        addFile(members, QStringLiteral("traffic/") + QFileInfo(trace).fileName(), trace);
    std::string csv = FrameCsvHeader();
    for (size_t i = 0; i < log.ring().size(); ++i)
        csv += FrameCsvLine(log.ring().at(i));
    members.push_back({QStringLiteral("traffic/frames.csv"), QByteArray::fromStdString(csv)});
}

void addBackups(std::vector<ZipMember>& members) {
    for (const QString& file : BackupFilesThisSession()) {
        const QFileInfo info(file);
        addFile(members, QStringLiteral("backups/") + info.fileName(), file);
        // The side file has the backup's name with the last extension replaced: set.1.txt leads to
        // set.1.json beside it. If there is none, addFile skips it.
        const QString sidecar =
            info.dir().filePath(info.completeBaseName() + QStringLiteral(".json"));
        addFile(members, QStringLiteral("backups/") + QFileInfo(sidecar).fileName(), sidecar);
    }
}

void addCaptures(std::vector<ZipMember>& members) {
    const auto& entries = Captures().entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) { // oldest first
        const QString kind = it->capture.kind == CaptureKind::StepTest
                                 ? QStringLiteral("step-test")
                                 : QStringLiteral("recording");
        // The id is padded to two digits so that names sort in order up to 99: recording 3 becomes
        // captures/03-recording.mcap. Larger ids simply take more digits.
        members.push_back(
            {QStringLiteral("captures/%1-%2.mcap").arg(it->id, 2, 10, QLatin1Char('0')).arg(kind),
             CaptureToFileText(it->capture)});
    }
}

void addReport(std::vector<ZipMember>& members) {
    const ReportFiles report = LastCommissioningReport();
    // An empty PDF path is the sign that no report was made, and ServiceBundleList uses the same
    // test for its note.
    if (report.pdf.isEmpty()) return;
    addFile(members, QStringLiteral("report/") + QFileInfo(report.pdf).fileName(), report.pdf);
    addFile(members, QStringLiteral("report/") + QFileInfo(report.html).fileName(), report.html);
    const QFileInfo pdf(report.pdf);
    // The images lie beside the PDF in a folder named after it: run.pdf goes with run_files.
    // Keeping the folder's name and place relative to the HTML file keeps relative image links
    // working in the archive.
    const QString images = pdf.completeBaseName() + QStringLiteral("_files");
    addFolder(members, QStringLiteral("report/") + images, pdf.dir().filePath(images));
}

QString linkedPortDevice() {
    const auto& devices = ComPortDevices();
    // ComPort counts from 1 and the device list from 0, so port 3 is entry 2. The check also
    // covers a port number that no longer fits a list that has become shorter.
    if (ComPort < 1 || ComPort > static_cast<int>(devices.size())) return {};
    return QString::fromStdString(devices[static_cast<size_t>(ComPort - 1)]);
}

QString hexId(int id) {
    // A negative id means that none is known. Others are padded to four hexadecimal digits: 26
    // gives 001a.
    return id < 0 ? QStringLiteral("-") : QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0'));
}

QString adapterLines(const QString& device) {
    const ComAdapterInfo a = ComAdapterOf(device.toStdString());
    if (!a.listed)
        return QStringLiteral("adapter: not listed by the system (a pseudo-terminal or gone)\n");
    return QStringLiteral(
               "adapter port name: %1\nadapter description: %2\nadapter manufacturer: %3\n"
               "adapter serial number: %4\nadapter USB vendor id: %5\nadapter USB product id: %6\n")
        .arg(QString::fromStdString(a.portName), QString::fromStdString(a.description),
             QString::fromStdString(a.manufacturer), QString::fromStdString(a.serialNumber),
             hexId(a.vendorId), hexId(a.productId));
}

} // namespace

// Builds plain "name: value" lines from the state at the moment of the call. The names are fixed
// English text and are not translated, so reports read the same whatever language the user has
// chosen.
QByteArray SystemReport() {
    const QString device = linkedPortDevice();
    QString text = QStringLiteral("tool: Vortana_Morvex %1\nwritten: %2\nsystem: %3 (%4 %5, "
                                  "%6)\nQt: %7 (built with %8)\n")
                       .arg(QStringLiteral(MORVEX_TOOL_VERSION),
                            QDateTime::currentDateTime().toString(Qt::ISODate),
                            QSysInfo::prettyProductName(), QSysInfo::kernelType(),
                            QSysInfo::kernelVersion(), QSysInfo::currentCpuArchitecture(),
                            QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR));
    text += QStringLiteral("port: COM%1 %2\nbaud rate: %3\nport open: %4\ndrive linked: %5\n")
                .arg(QString::number(ComPort), device, QString::number(BaudRate),
                     QString::number(ComOpen), QString::number(DriverLinked));
    text += QStringLiteral("device code: %1\nversion: %2\n")
                .arg(QString::number(LinkedDeviceCode),
                     QString::number(ScaledView(LinkedVersion, 10.0), 'f', 1));
    text += adapterLines(device);
    text += QStringLiteral("ports:\n");
    for (const ComPortInfo& port : ComPortInfos())
        text += QStringLiteral("  COM%1 %2 %3\n")
                    .arg(QString::number(port.number), QString::fromStdString(port.device),
                         QString::fromStdString(port.description));
    return text.toUtf8();
}

// The system report comes first, and it is there even when every other source is empty, so the
// bundle always has at least this member and the frame table.
std::vector<ZipMember> ServiceBundleMembers() {
    std::vector<ZipMember> members;
    members.push_back({QStringLiteral("system.txt"), SystemReport()});
    addFolder(members, QStringLiteral("session"), SessionFolder());
    addTraffic(members);
    addBackups(members);
    addCaptures(members);
    addReport(members);
    return members;
}

// The sizes are those of the contents before they are packed, so the zip file itself may be
// smaller.
QString ServiceBundleList(const std::vector<ZipMember>& members) {
    QString list;
    for (const ZipMember& m : members)
        list += QStringLiteral("%1 (%2 B)\n").arg(m.name, QString::number(m.bytes.size()));
    // Says openly that the report is missing, so the user can cancel, create one and write the
    // bundle again.
    if (LastCommissioningReport().pdf.isEmpty())
        list += QStringLiteral("(%1)\n").arg(tr(texts::events::kNoReport));
    return list;
}

void WriteServiceBundle_CB(int, int, void*, int) {
    // Collected once and used for both the question and the file; collecting again after the
    // confirmation could pack something the user was not shown.
    const std::vector<ZipMember> members = ServiceBundleMembers();
    const QString question = tr(texts::events::kBundleConfirm).arg(ServiceBundleList(members));
    // Any answer but 1 ends here, before a file name is asked for and with nothing written.
    if (ConfirmPopup(Tr(texts::events::kBundleTitle), question.toUtf8().constData()) != 1) return;
    char path[1024] = "";
    if (FileSelectPopup("", "*.zip", "*.zip", Tr(texts::events::kBundleSaveTitle), VAL_SAVE_BUTTON,
                        0, 1, 1, 1, path, sizeof path) == 0)
        return;
    const FileWriteResult written = WriteZipFile(QString::fromUtf8(path), members);
    const std::string text =
        written.ok()
            ? tr(texts::events::kBundleWritten).arg(written.path).toStdString()
            : std::string(Tr(texts::events::kBundleFailed)) + "\n" + FileWriteProblem(written);
    MessagePopup(Tr(texts::events::kBundleTitle), text.c_str());
}
