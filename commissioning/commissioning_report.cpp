/*
 * Collects what the window, the register image and the capture history hold at the moment of the
 * call into one content structure, and has it turned into HTML text or written as files. Both ways
 * in go through windowReport, which fills each section with its own helper, so the two outputs are
 * built from the same parts. Labels and values come from the controls themselves, so the report
 * follows the window and its language. Backup and event lines are fetched through two callbacks
 * that other code sets. The paths of the last report written without error stay in one variable
 * until they are reset.
 */
#include "commissioning/commissioning_report.h"

#include "captures/capture_history.h"
#include "commissioning/capture_figures.h"
#include "commissioning/capture_keeper.h"
#include "localization/capture_report_text.h"
#include "localization/capture_texts.h"
#include "localization/file_write_text.h"
#include "localization/message_texts.h"
#include "params/page_fields.h"
#include "platform/print/report_document.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "state/window_handles.h"

#include <QDateTime>
#include <QLocale>

#include <array>
#include <span>

// Called anew for each report, so whatever the function captures must stay valid for as long as it
// is set here.
std::function<std::vector<std::string>()> SessionBackupLines;
std::function<std::vector<std::string>()> SessionEventLines;

namespace {

using namespace capture_texts;

// Channel A and B on paper: a dark red and a dark blue (the window's yellow fades on white).
constexpr int kPrintColours[] = {0xC0392B, 0x1F4FA8};
constexpr int kRegister9 = 9;
constexpr int kRegister10 = 10;
constexpr int kLabelSize = 256;
// The two names must differ: both graphs belong to one report and share its image folder.
const char* const kStepImage = "step-test.png";
const char* const kRecordingImage = "recording.png";

// The language is fixed at this call; text already placed in a report does not change when the
// user switches later.
QString tr(const MessageText& text) {
    return QString::fromUtf8(Tr(text));
}

QString ctrlLabel(int panel, int ctrl) {
    std::string label;
    GetCtrlAttribute(panel, ctrl, ATTR_LABEL_TEXT, &label);
    return QString::fromStdString(label).trimmed();
}

// What the field shows: a ring's chosen item, else the number.
QString ctrlValue(int panel, int ctrl) {
    // A zero return means the control has a list with a chosen item; any other control falls
    // through and is read as a number.
    int index = 0;
    if (GetCtrlIndex(panel, ctrl, &index) == 0) {
        std::array<char, kLabelSize> label{};
        GetLabelFromIndex(panel, ctrl, index, label.data(), kLabelSize);
        return QString::fromUtf8(label.data());
    }
    double value = 0.0;
    GetCtrlVal(panel, ctrl, &value);
    // Ten significant digits are enough for any 32-bit value, such as 4294967295, without an
    // exponent. Trailing zeros are dropped, and the decimal point stays a point in German too,
    // unlike in firmware().
    return QString::number(value, 'g', 10);
}

QString language() {
    return LangEnglish ? QStringLiteral("en") : QStringLiteral("de");
}

// The firmware as the window shows it: register 1 in tenths ("10.0"; "10,0" in German).
QString firmware() {
    return QLocale(LangEnglish ? QLocale::English : QLocale::German)
        .toString(ScaledView(MB_Data[1], 10.0), 'f', 1);
}

ReportTable identification(const ReportDetails& details) {
    QString port = tr(kNotConnected);
    const auto& devices = ComPortDevices();
    if (ComOpen == 1) {
        port = QStringLiteral("COM%1").arg(ComPort);
        // Ports count from 1 and the list from 0, so COM3 takes devices[2]. The range test keeps a
        // port number beyond the list from indexing past it; the line then shows only the number
        // and the baud rate.
        if (ComPort >= 1 && ComPort <= static_cast<int>(devices.size()))
            port += QStringLiteral(" (%1)").arg(QString::fromStdString(devices[ComPort - 1]));
        port += QStringLiteral(", %1 Bd").arg(BaudRate);
    }
    ReportTable table;
    table.heading = tr(kDrive);
    table.rows = {{tr(kDeviceCode), QString::number(MB_Data[0])},
                  {ctrlLabel(PanelHandle, PANEL_VERSION), firmware()},
                  {tr(kDate), QLocale(LangEnglish ? QLocale::English : QLocale::German)
                                  .toString(QDateTime::currentDateTime(), QLocale::LongFormat)},
                  {tr(kPort), port},
                  {tr(kCustomer), details.customer},
                  {tr(kMachine), details.machine},
                  {tr(kTechnician), details.technician}};
    return table;
}

// The signature line names the technician when one is given.
QString signer(const ReportDetails& details) {
    return details.technician.isEmpty()
               ? tr(kSignature)
               : tr(kSignature) + QStringLiteral(" (") + details.technician + QLatin1Char(')');
}

ReportTable parameterTable() {
    ReportTable table;
    table.heading = tr(kParameters);
    table.ruled = true;
    table.header = {tr(kLabel), tr(kRegister), tr(kValue)};
    // One row per bit field, with the highest and lowest bit in brackets: position 4 and width 3
    // in register 9 give "9 [6:4]", a single bit at 0 gives "9 [0:0]". The fields are looked up on
    // tab page 1, so one placed on another page would need its page passed in.
    auto bits = [&](std::span<const BitFieldCtrl> fields, int reg) {
        for (const BitFieldCtrl& field : fields) {
            table.rows.push_back({ctrlLabel(TabPage(1), field.ctrl),
                                  QStringLiteral("%1 [%2:%3]")
                                      .arg(reg)
                                      .arg(field.position + field.width - 1)
                                      .arg(field.position),
                                  ctrlValue(TabPage(1), field.ctrl)});
        }
    };
    bits(Reg9Fields(), kRegister9);
    bits(Reg10Fields(), kRegister10);
    for (const PageField& field : PlainPageFields()) {
        // A value spread over two registers names both, the second being the next number up: 20 as
        // a pair prints "20/21".
        const QString reg = field.pair ? QStringLiteral("%1/%2").arg(field.reg).arg(field.reg + 1)
                                       : QString::number(field.reg);
        table.rows.push_back({ctrlLabel(TabPage(field.page), field.ctrl), reg,
                              ctrlValue(TabPage(field.page), field.ctrl)});
    }
    return table;
}

PrintChart chartOf(const Capture& capture) {
    PrintChart chart;
    chart.xGain = capture.msPerSample;
    chart.xName = CaptureTimeAxisName();
    // Stops at two channels because there are two print colours and two y axes; the first goes to
    // the left axis, the second to the right. A capture with one channel leaves rightName unset.
    for (size_t k = 0; k < capture.channels.size() && k < 2; ++k) {
        const QString name = NameWithUnit(capture.channels[k]);
        chart.lines.push_back({capture.channels[k].samples, kPrintColours[k], k == 1, name});
        (k == 0 ? chart.leftName : chart.rightName) = name;
    }
    return chart;
}

ReportCapture captureSection(const MessageText& heading, CaptureKind kind, const char* image) {
    ReportCapture section;
    section.heading = tr(heading);
    section.noneText = tr(kNone);
    const Capture* kept = Captures().newestOf(kind);
    // Without a capture of this kind the section carries just its heading and the text that says
    // so.
    if (!kept) return section;
    // Works on a renamed copy, so the capture in the history keeps the channel names it was stored
    // with.
    const Capture capture = InLanguageInForce(*kept);
    section.present = true;
    section.info << CaptureTakenLines(capture.time, capture.msPerSample);
    for (const CaptureChannel& channel : capture.channels)
        section.info << NameWithUnit(channel);
    section.chart = chartOf(capture);
    section.imageName = QLatin1String(image);
    section.figures = FigureLines(capture);
    return section;
}

ReportList backups() {
    ReportList list;
    list.heading = tr(kBackups);
    list.emptyText = tr(kNoBackups);
    // Calling an empty std::function throws, so an unset callback is tested for first and gives an
    // empty list.
    const std::vector<std::string> lines =
        SessionBackupLines ? SessionBackupLines() : std::vector<std::string>{};
    for (const std::string& line : lines)
        list.lines << QString::fromStdString(line);
    return list;
}

ReportList events() {
    ReportList list;
    list.heading = tr(texts::events::kReportEvents);
    list.emptyText = tr(texts::events::kReportNoEvents);
    const std::vector<std::string> lines =
        SessionEventLines ? SessionEventLines() : std::vector<std::string>{};
    for (const std::string& line : lines)
        list.lines << QString::fromStdString(line);
    return list;
}

// Replaced after a successful write only, so a failed attempt leaves the previous report's paths
// in place.
ReportFiles lastReport;

// What the report shows, taken now: a capture taken while it is written belongs to the next.
ReportContent windowReport(const ReportDetails& details) {
    ReportContent content;
    content.language = language();
    content.title = tr(kReportHeading);
    content.identification = identification(details);
    content.remarksHeading = tr(kRemarks);
    content.remarks = details.remarks;
    content.parameters = parameterTable();
    content.captures = {captureSection(kLastStepTest, CaptureKind::StepTest, kStepImage),
                        captureSection(kLastRecording, CaptureKind::Recording, kRecordingImage)};
    content.lists = {backups(), events()};
    content.placeDate = tr(kPlaceDate);
    content.signer = signer(details);
    return content;
}

} // namespace

// Builds the content afresh and leaves the stored paths of the last report untouched.
QString CommissioningReportHtml(const QString& imageFolder, const ReportDetails& details) {
    return ReportHtml(windowReport(details), imageFolder);
}

ReportFiles WriteCommissioningReport(const QString& pdfPath, const ReportDetails& details) {
    const ReportWritten written = WriteReport(windowReport(details), pdfPath);
    // The paths are passed on even when writing failed, so callers must look at error before using
    // them.
    ReportFiles files{written.pdf, written.html, {}};
    if (!written.ok()) files.error = QString::fromStdString(FileWriteProblem(written.failure));
    if (files.error.isEmpty()) lastReport = files;
    return files;
}

ReportFiles LastCommissioningReport() {
    return lastReport;
}

// Clears just the stored paths; the two callbacks and the files on disk stay as they are.
void ResetCommissioningReport() {
    lastReport = {};
}
