// morvex steptest: the window's current step test on the drive, its figures judged by limits
// per device code, the capture saved as the window saves it.
#include "captures/capture.h"
#include "captures/capture_file.h"
#include "captures/step_figures.h"
#include "channel/step_sequence.h"
#include "cli/command_helpers.h"
#include "cli/exit_codes.h"
#include "cli/result_words.h"
#include "cli/step_limits.h"
#include "localization/capture_texts.h"
#include "localization/file_write_text.h"
#include "modbus/rtu_frame.h"
#include "platform/files/user_file_writer.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

namespace {

using namespace cli;

constexpr qint64 kMaxLimitsFileBytes = 64 * 1024;

// The limits file's text, read and checked before the drive is asked. Returns an exit code.
int readLimitsText(const QString& path, const CliOutput& out, QByteArray& text) {
    if (int c = regularFileOrMissing(path, out); c != kExitOk) return c;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out.fail(kExitFileError, QStringLiteral("%1: %2").arg(path, file.errorString()));
    // One byte more than the limit is asked for: a file of exactly 65536 bytes passes, while a
    // longer one gives 65537 bytes and is refused without being read whole.
    text = file.read(kMaxLimitsFileBytes + 1);
    if (text.size() > kMaxLimitsFileBytes)
        return out.fail(kExitFileError, QStringLiteral("%1: too long for a limits file").arg(path));
    QString why;
    // The device code is not known yet, so every entry is checked here and the right one is picked
    // later by limitsFor.
    if (!CheckStepLimits(text, &why))
        return out.fail(kExitFileError, QStringLiteral("%1: %2").arg(path, why));
    return kExitOk;
}

// Copies consecutive registers from kStepFirstSettingRegister on, in register order; CmdStepTest
// relies on that order when it takes settings[0] as the step's target.
StepSettings settingsOf(const FileRegisters& set) {
    StepSettings settings{};
    for (size_t k = 0; k < settings.size(); ++k)
        settings[k] = set[static_cast<size_t>(kStepFirstSettingRegister) + k];
    return settings;
}

// The capture as the window keeps it: the current in mA, the settings, the register image.
Capture captureOf(const DriveChannel& channel, const StepSettings& settings) {
    // Call this after the step sequence has finished, while the channel still holds its samples
    // and image; both are copied from there.
    Capture capture;
    capture.kind = CaptureKind::StepTest;
    capture.time = QDateTime::currentDateTime();
    capture.msPerSample = DecimalSpacing(kStepMsPerSampleGain);
    // The first selection is the target FiguresOf uses for a step test, so a reopened capture
    // gives the same figures only if this order is kept.
    capture.selections.assign(settings.begin(), settings.end());
    CaptureChannel current;
    current.name = QString::fromUtf8(capture_texts::kStepCurrent.english);
    current.unit = QStringLiteral("mA");
    current.samples = StepSamples(channel);
    capture.channels = {current};
    capture.parameters.assign(channel.image.begin(), channel.image.end());
    capture.parameterSource = QStringLiteral("image");
    return capture;
}

// A relative name, so the capture lands in the current directory. The time has no colons because
// Windows does not allow them in file names.
QString defaultCaptureName(int deviceCode) {
    return QStringLiteral("steptest_%1_%2.mcap")
        .arg(deviceCode)
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HHmmss")));
}

// Four significant digits are for reading only, the verdict uses the full value: 10.001 against a
// max of 10 prints as "10" and still says FAIL.
QString valueText(const FigureVerdict& v) {
    if (!v.value) return QStringLiteral("not measured");
    return QString::number(*v.value, 'g', 4) + QLatin1Char(' ') + LimitFigureUnit(v.figure);
}

// An open side shows as "-", so a max of 5 alone reads "- .. 5".
QString limitText(const FigureVerdict& v) {
    if (!v.judged) return QStringLiteral("no limit");
    const auto bound = [](const std::optional<double>& b) {
        return b ? QString::number(*b, 'g', 6) : QStringLiteral("-");
    };
    return QStringLiteral("%1 .. %2").arg(bound(v.limit.min), bound(v.limit.max));
}

// Without a valid step the table is still printed, with each figure "not measured", and the last
// line says FAILED even if no limit was given.
void printVerdict(const CliOutput& out, const StepVerdict& verdict, bool valid) {
    if (!valid) out.line(QStringLiteral("no step to measure"));
    for (const FigureVerdict& v : verdict.figures)
        out.line(QStringLiteral("%1\t%2\t%3\t%4")
                     .arg(LimitFigureName(v.figure), valueText(v), limitText(v),
                          !v.judged ? QStringLiteral("-")
                          : v.pass  ? QStringLiteral("pass")
                                    : QStringLiteral("FAIL")));
    out.line(verdict.pass ? QStringLiteral("step test passed")
                          : QStringLiteral("step test FAILED"));
}

// The limits for the drive (none without --limits: every figure unjudged).
int limitsFor(const CliOptions& o, const CliOutput& out, const QByteArray& text, int deviceCode,
              StepLimits& limits) {
    // limits stays as the caller made it, without bounds, so the test then passes as soon as a
    // step was measured.
    if (o.limits.isEmpty()) return kExitOk;
    QString why;
    const std::optional<StepLimits> parsed = ParseStepLimits(text, deviceCode, &why);
    if (!parsed) return out.fail(kExitFileError, QStringLiteral("%1: %2").arg(o.limits, why));
    limits = *parsed;
    return kExitOk;
}

} // namespace

// The order matters: both file paths and the limits text are checked before the drive is read, and
// the limits for its device code are found before the step test runs, so a bad limits file never
// costs a test run. The capture is saved before the figures are judged, so a failed test leaves
// its curve behind.
int CmdStepTest(const CliOptions& o, const CliOutput& out) {
    QByteArray limitsText;
    if (!o.limits.isEmpty())
        if (int c = readLimitsText(o.limits, out, limitsText); c != kExitOk) return c;
    if (!o.out.isEmpty())
        if (int c = regularFileOrMissing(o.out, out); c != kExitOk) return c;
    DriveLink link;
    DriveRead drive;
    if (int c = readDrive(o, out, link, drive); c != kExitOk) return c;
    StepLimits limits;
    if (int c = limitsFor(o, out, limitsText, drive.identity.deviceCode, limits); c != kExitOk)
        return c;
    const StepSettings settings = settingsOf(drive.set);
    const StepRun run = RunStepSequence(link.channel(), settings);
    // Failed and GaveUp both return before captureOf, so an unfinished run writes no capture file.
    // The channel still holds the last answer here, which ModbusResultWords needs to say how much
    // of it arrived.
    if (run.outcome == StepOutcome::Failed)
        return out.fail(kExitNoDrive,
                        QStringLiteral("no valid answer from the drive during the step test: %1")
                            .arg(ModbusResultWords(link.channel(), run.result,
                                                   ReadAnswerLength(run.readCount))));
    if (run.outcome == StepOutcome::GaveUp)
        return out.fail(kExitTestFailed,
                        QStringLiteral("the drive did not finish the step test in %1 polls")
                            .arg(kStepMaxPolls));
    const Capture capture = captureOf(link.channel(), settings);
    const QString file = o.out.isEmpty() ? defaultCaptureName(drive.identity.deviceCode) : o.out;
    // A write that fails ends the command here, so a verdict is printed only for a capture that
    // was written.
    if (const FileWriteResult w = WriteUserFile(file, CaptureToFileText(capture)); !w.ok())
        return out.fail(kExitFileError, QString::fromStdString(FileWriteProblem(w)));
    // captureOf puts in exactly one channel, so channels[0] exists.
    const StepFigures figures =
        ComputeStepFigures(capture.channels[0].samples, capture.msPerSample, settings[0]);
    const StepVerdict verdict = JudgeStepFigures(figures, limits);
    out.line(QStringLiteral("capture: %1").arg(file));
    printVerdict(out, verdict, figures.valid);
    QJsonArray settingList;
    for (int s : settings)
        settingList.append(s);
    // A step outside its limits and a run without a measurable step share one exit code;
    // "stepMeasured" in the result tells them apart.
    const int exitCode = verdict.pass ? kExitOk : kExitTestFailed;
    out.result(QJsonObject{{"port", drive.device},
                           {"deviceCode", drive.identity.deviceCode},
                           {"capture", QFileInfo(file).absoluteFilePath()},
                           {"settings", settingList},
                           {"stepMeasured", figures.valid},
                           {"steadyState", figures.steadyState},
                           {"limits", o.limits},
                           {"figures", StepVerdictJson(verdict)},
                           {"verdict", verdict.pass ? "pass" : "fail"}},
               exitCode);
    return exitCode;
}
