// morvex report: the commissioning report of the drive as the window makes it, without a
// window, with the results of a steptest and a verify run on this drive when given.
#include "captures/capture.h"
#include "captures/capture_file.h"
#include "cli/command_helpers.h"
#include "cli/exit_codes.h"
#include "cli/step_limits.h"
#include "localization/capture_report_text.h"
#include "localization/capture_texts.h"
#include "localization/file_write_text.h"
#include "platform/print/report_document.h"
#include "state/control_ids.h"
#include "state/link_flags.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <optional>

namespace {

using namespace cli;
using namespace capture_texts;

// The limit is for the JSON results; readCapture passes its own, larger one (64 MiB) for the
// capture file.
constexpr qint64 kMaxResultBytes = 4 * 1024 * 1024;
constexpr int kCurrentColour = 0xC0392B; // channel A on paper, as the window's report
const char* const kStepImage = "step-test.png";

QString tr(const MessageText& text) {
    return QString::fromUtf8(Tr(text));
}

// Reads LangEnglish at the moment of the call, so numbers and dates follow the report's language
// only while CmdReport has it set. Text formatted after LangEnglish is back at 1 would come out
// English in a German report.
QLocale locale() {
    return QLocale(LangEnglish ? QLocale::English : QLocale::German);
}

// Reads a file of bounded size. Returns an exit code.
int readSmallFile(const QString& path, const CliOutput& out, QByteArray& bytes, qint64 limit) {
    // A missing file passes this check and is reported by the open below, with the system's
    // reason.
    if (int c = regularFileOrMissing(path, out); c != kExitOk) return c;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out.fail(kExitFileError, QStringLiteral("%1: %2").arg(path, file.errorString()));
    // One byte more than the limit is asked for, so a file that is too long shows without being
    // loaded whole. With a limit of 4194304, a file of exactly that size gives 4194304 bytes and
    // passes, while a longer one gives 4194305 and is refused.
    bytes = file.read(limit + 1);
    if (bytes.size() > limit)
        return out.fail(kExitFileError, QStringLiteral("%1: too long").arg(path));
    return kExitOk;
}

// A result (JSON) of steptest or verify on this drive. Returns an exit code.
int readResult(const QString& path, const CliOutput& out, int deviceCode, QJsonObject& result) {
    QByteArray bytes;
    if (int c = readSmallFile(path, out, bytes, kMaxResultBytes); c != kExitOk) return c;
    // Malformed JSON gives a null document, so the isObject test below covers it as well as an
    // array. The object a failed run prints holds "error" and "exitCode" but no "deviceCode", and
    // is refused in the same way.
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject() || !doc.object().contains(QStringLiteral("deviceCode")))
        return out.fail(
            kExitFileError,
            QStringLiteral("%1: not a result of morvex steptest or verify (--json)").arg(path));
    result = doc.object();
    // toInt() gives 0 for a value that is not a number, so a code written as text is compared as
    // 0.
    if (result[QStringLiteral("deviceCode")].toInt() != deviceCode)
        return out.fail(kExitFileError, QStringLiteral("%1 is for device code %2, the drive is %3")
                                            .arg(path)
                                            .arg(result[QStringLiteral("deviceCode")].toInt())
                                            .arg(deviceCode));
    return kExitOk;
}

// The step test's capture file named in its result, beside the result when relative.
int readCapture(const QString& resultPath, const QJsonObject& result, const CliOutput& out,
                Capture& capture) {
    // A relative name is resolved against the folder of the result, not the working directory:
    // "runs/a.json" naming "step.cap" leads to "runs/step.cap". The pair can be moved together.
    QString path = result[QStringLiteral("capture")].toString();
    if (QFileInfo(path).isRelative()) path = QFileInfo(resultPath).dir().filePath(path);
    QByteArray bytes;
    if (int c = readSmallFile(path, out, bytes, 64 * 1024 * 1024); c != kExitOk) return c;
    QString why;
    // The order matters: kind and channels are looked at only once the text has parsed. The test
    // for empty channels is needed because stepSection takes channels[0] unchecked. When the
    // parser gave no reason, the file is a capture of the wrong kind or without channels, and the
    // message says so in general words.
    if (!CaptureFromFileText(bytes, &capture, &why) || capture.kind != CaptureKind::StepTest ||
        capture.channels.empty())
        return out.fail(kExitFileError, QStringLiteral("%1: %2").arg(
                                            path, why.isEmpty() ? "not a step test" : why));
    return kExitOk;
}

ReportTable identification(const DriveRead& drive, const CliOptions& o,
                           const RegisterLabels& labels) {
    ReportTable table;
    table.heading = tr(kDrive);
    // The firmware row is named as the window labels its version field; the fixed word stands in
    // when the labels could not be loaded. A raw version of 23 is shown as 2.3, or 2,3 in German.
    QString firmware = labels.label(0, PANEL_VERSION);
    if (firmware.isEmpty()) firmware = QStringLiteral("Firmware");
    table.rows = {{tr(kDeviceCode), QString::number(drive.identity.deviceCode)},
                  {firmware, locale().toString(version(drive.identity.versionRaw), 'f', 1)},
                  {tr(kDate), locale().toString(QDateTime::currentDateTime(), QLocale::LongFormat)},
                  {tr(kPort), QStringLiteral("%1, %2 Bd").arg(drive.device).arg(o.baudRate)},
                  {tr(kCustomer), o.customer},
                  {tr(kMachine), o.machine},
                  {tr(kTechnician), o.technician}};
    // Customer, machine and technician stay in the table when they were not given, with an empty
    // value, so it has the same seven rows in each report.
    return table;
}

// "R10[5:4]" as the window's report writes it: "10 [5:4]".
QString registerText(QString name) {
    if (name.startsWith(QLatin1Char('R'))) name.remove(0, 1);
    return name.replace(QStringLiteral("["), QStringLiteral(" ["));
}

// Comparing the set with itself is the way to get its rows named and formatted as in a comparison.
// Both sides are equal, so the left value is the value. CompareLines must be told not to keep
// differences only, or the bit-field registers would lose their lines.
ReportTable parameters(const FileRegisters& set, const RegisterLabels& labels) {
    ReportTable table;
    table.heading = tr(kParameters);
    table.ruled = true;
    table.header = {tr(kLabel), tr(kRegister), tr(kValue)};
    // The parameters, as the window's report lists its page fields: no live values.
    std::vector<CompareRow> rows = CompareParameterSets(set, set, false);
    // Live rows go out before CompareLines, which turns one bit-field row into several lines.
    std::erase_if(rows, [](const CompareRow& c) { return c.row->live; });
    for (const CompareLine& line : CompareLines(rows, set, set, labels, false))
        table.rows.push_back({line.label, registerText(line.reg), line.left});
    return table;
}

const MessageText& figureText(LimitFigure figure) {
    switch (figure) {
    case LimitFigure::RiseTime:
        return kRiseTime;
    case LimitFigure::Overshoot:
        return kOvershoot;
    case LimitFigure::SettlingTime:
        return kSettlingTime;
    case LimitFigure::SteadyStateError:
        return kSteadyStateError;
    }
    // Reached only by a value without a case above. A new LimitFigure needs its own case, or its
    // line would be labelled as the rise time.
    return kRiseTime;
}

// A limit that is missing or null is not a double and prints as a dash, so a one-sided limit reads
// like "– … 2.5".
QString bound(const QJsonValue& value) {
    return value.isDouble() ? locale().toString(value.toDouble(), 'g', 6) : QStringLiteral("–");
}

// One line per figure of the result: value, limits and verdict.
QStringList figureLines(const QJsonObject& result) {
    QStringList lines;
    const QJsonObject figures = result[QStringLiteral("figures")].toObject();
    for (LimitFigure figure : kLimitFigures) {
        // A figure missing from the result gives an empty object here, and its value then prints
        // as a dash.
        const QJsonObject f = figures[LimitFigureName(figure)].toObject();
        const QJsonValue value = f[QStringLiteral("value")];
        QString line = tr(figureText(figure)) + QStringLiteral(": ");
        line += value.isDouble() ? locale().toString(value.toDouble(), 'g', 4) + QLatin1Char(' ') +
                                       f[QStringLiteral("unit")].toString()
                                 : QStringLiteral("–");
        // The verdict words are matched exactly as the result spells them. Anything but "not
        // judged" and "pass" counts as a failure, a missing verdict included.
        const QString verdict = f[QStringLiteral("verdict")].toString();
        if (verdict == QStringLiteral("not judged"))
            line += QStringLiteral(" (%1)").arg(tr(kNoLimit));
        else
            line += QStringLiteral(" (%1 … %2: %3)")
                        .arg(bound(f[QStringLiteral("min")]), bound(f[QStringLiteral("max")]),
                             tr(verdict == QStringLiteral("pass") ? kPass : kFail));
        lines << line;
    }
    if (const QString limits = result[QStringLiteral("limits")].toString(); !limits.isEmpty())
        lines << tr(kLimitsFile).arg(limits);
    // The overall verdict is taken from the result, not worked out again from the figures; here
    // too, anything but "pass" means outside the limits.
    lines << tr(result[QStringLiteral("verdict")].toString() == QStringLiteral("pass")
                    ? kWithinLimits
                    : kOutsideLimits);
    return lines;
}

ReportCapture stepSection(const std::optional<Capture>& capture, const QJsonObject& result) {
    ReportCapture section;
    section.heading = tr(kLastStepTest);
    section.noneText = tr(kNone);
    // Without a capture the section keeps just its heading and the text for none, and result is
    // not read.
    if (!capture) return section;
    // A copy, so that the channel can be renamed in the report's language; the name must be set
    // before NameWithUnit builds the info line and the axis name from it.
    CaptureChannel current = capture->channels[0];
    current.name = tr(kStepCurrent);
    section.present = true;
    section.info << CaptureTakenLines(capture->time, capture->msPerSample) << NameWithUnit(current);
    PrintChart chart;
    // The spacing comes from the capture itself: at 0.05 ms per sample, sample 40 lies at 2 ms.
    chart.xGain = capture->msPerSample;
    chart.xName = CaptureTimeAxisName();
    chart.leftName = NameWithUnit(current);
    chart.lines.push_back({current.samples, kCurrentColour, false, chart.leftName});
    section.chart = chart;
    section.imageName = QLatin1String(kStepImage);
    section.figures = figureLines(result);
    return section;
}

// The command has no option that brings in a recording, so the section has just its heading and
// the text for none.
ReportCapture noRecording() {
    ReportCapture section;
    section.heading = tr(kLastRecording);
    section.noneText = tr(kNone);
    return section;
}

// The verification's lines: its verdict, what --fix wrote, and each difference left.
ReportList verification(const QJsonObject& result, bool given) {
    ReportList list;
    list.heading = tr(kVerification);
    list.emptyText = tr(kNoVerification);
    // Needed because an empty result would read as "equal" false with no rows, and the report
    // would claim a difference where no verification was given.
    if (!given) return list;
    // Only the file name is printed, without its folder.
    const QString golden = QFileInfo(result[QStringLiteral("golden")].toString()).fileName();
    const QJsonArray rows = result[QStringLiteral("rows")].toArray();
    list.lines << (result[QStringLiteral("equal")].toBool()
                       ? tr(kVerifyEqual).arg(golden)
                       : tr(kVerifyDiffers).arg(golden).arg(rows.size()));
    const QJsonArray written = result[QStringLiteral("written")].toArray();
    if (!written.isEmpty())
        list.lines << tr(kVerifyFixed)
                          .arg(written.size())
                          .arg(QFileInfo(result[QStringLiteral("backup")].toString()).fileName());
    for (const QJsonValue& row : rows) {
        // toString() gives an empty text for a JSON number, so "left" and "right" must be strings
        // in the result to show here. The four texts go into one arg() call, so a "%1" inside a
        // label is not replaced in turn.
        const QJsonObject r = row.toObject();
        list.lines << QStringLiteral("%1 (%2): %3 ≠ %4")
                          .arg(r[QStringLiteral("label")].toString(),
                               r[QStringLiteral("name")].toString(),
                               r[QStringLiteral("left")].toString(),
                               r[QStringLiteral("right")].toString());
    }
    return list;
}

// Lists the backup as the verify result names it, path included, whereas verification() prints its
// file name alone. Without a verify result the object is empty and the text for no backups
// applies.
ReportList backups(const QJsonObject& verify) {
    ReportList list;
    list.heading = tr(kBackupsOfTheRun);
    list.emptyText = tr(kNoBackups);
    if (const QString backup = verify[QStringLiteral("backup")].toString(); !backup.isEmpty())
        list.lines << backup;
    return list;
}

QString signer(const CliOptions& o) {
    return o.technician.isEmpty() ? tr(kSignature)
                                  : tr(kSignature) + QStringLiteral(" (") + o.technician + ')';
}

// A capture is present only when step was read and its device code matched the drive's; verify
// stays empty when it was not given.
struct Results {
    QJsonObject step;
    std::optional<Capture> capture;
    QJsonObject verify;
};

// The results given, read before the report is written. Returns an exit code.
int readResults(const CliOptions& o, const CliOutput& out, int deviceCode, Results& results) {
    if (!o.stepResult.isEmpty()) {
        // The result comes first because it names the capture file. Either failure ends the
        // command, so a step result is not reported without its curve.
        if (int c = readResult(o.stepResult, out, deviceCode, results.step); c != kExitOk) return c;
        Capture capture;
        if (int c = readCapture(o.stepResult, results.step, out, capture); c != kExitOk) return c;
        results.capture = capture;
    }
    if (!o.verifyResult.isEmpty())
        return readResult(o.verifyResult, out, deviceCode, results.verify);
    return kExitOk;
}

// Must run while LangEnglish holds the report's language, since the texts are put together here as
// finished strings. labelsFor picks its language from the same option, so labels and texts agree.
ReportContent content(const CliOptions& o, const DriveRead& drive, const Results& results) {
    const RegisterLabels labels = labelsFor(o);
    ReportContent c;
    c.language = LangEnglish ? QStringLiteral("en") : QStringLiteral("de");
    c.title = tr(kReportHeading);
    c.identification = identification(drive, o, labels);
    c.parameters = parameters(drive.set, labels);
    c.captures = {stepSection(results.capture, results.step), noRecording()};
    // Whether a verification was given is told from the option, as an empty object alone would not
    // show it.
    c.lists = {verification(results.verify, !o.verifyResult.isEmpty()), backups(results.verify)};
    c.placeDate = tr(kPlaceDate);
    c.signer = signer(o);
    return c;
}

} // namespace

// The order is deliberate: the output path is checked before the port is touched, the drive is
// read before the results because its device code decides whether they are accepted, and the
// report is written last. The helpers have already reported a failure, so their exit code is
// passed on without another message; a second one would break the rule of one JSON object per run.
int CmdReport(const CliOptions& o, const CliOutput& out) {
    if (int c = regularFileOrMissing(o.out, out); c != kExitOk) return c;
    DriveLink link;
    DriveRead drive;
    if (int c = readDrive(o, out, link, drive); c != kExitOk) return c;
    Results results;
    if (int c = readResults(o, out, drive.identity.deviceCode, results); c != kExitOk) return c;
    // The report in the language asked for; morvex's own messages stay English.
    LangEnglish = CliLanguage(o.language) == QStringLiteral("de") ? 0 : 1;
    const ReportContent report = content(o, drive, results);
    // Set back before WriteReport, so that the reason for a failed write comes out in English; the
    // report's own language travels in its content.
    LangEnglish = 1;
    const ReportWritten written = WriteReport(report, o.out);
    if (!written.ok())
        return out.fail(kExitFileError, QString::fromStdString(FileWriteProblem(written.failure)));
    // line() is silent in JSON mode and result() outside it, so both are called without a test and
    // one of them prints.
    out.line(QStringLiteral("report: %1").arg(written.pdf));
    out.line(QStringLiteral("copy: %1").arg(written.html));
    out.result(QJsonObject{{"pdf", written.pdf},
                           {"html", written.html},
                           {"deviceCode", drive.identity.deviceCode},
                           {"port", drive.device},
                           {"steptest", o.stepResult},
                           {"verify", o.verifyResult}},
               kExitOk);
    return kExitOk;
}
