#include "commissioning/commissioning_report.h"

#include "captures/capture_history.h"
#include "commissioning/capture_figures.h"
#include "commissioning/capture_keeper.h"
#include "localization/capture_texts.h"
#include "localization/file_write_text.h"
#include "localization/message_texts.h"
#include "params/page_fields.h"
#include "platform/events/event_wait.h"
#include "platform/files/user_file_writer.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/graph_tools.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "state/window_handles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <array>
#include <span>
#include <utility>
#include <vector>

std::function<std::vector<std::string>()> SessionBackupLines;
std::function<std::vector<std::string>()> SessionEventLines;

namespace {

using namespace capture_texts;

// Channel A and B on paper: a dark red and a dark blue (the window's yellow fades on white).
constexpr int kPrintColours[] = {0xC0392B, 0x1F4FA8};
constexpr int kRegister9 = 9;
constexpr int kRegister10 = 10;
constexpr int kLabelSize = 256;
const char* const kStepImage = "step-test.png";
const char* const kRecordingImage = "recording.png";

QString tr(const MessageText& text) {
    return QString::fromUtf8(Tr(text));
}

QString esc(const QString& text) {
    return text.toHtmlEscaped();
}

QString row(const QStringList& cells, const char* tag = "td") {
    QString out = QStringLiteral("<tr>");
    for (const QString& cell : cells)
        out += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), esc(cell));
    return out + QStringLiteral("</tr>\n");
}

QString ctrlLabel(int panel, int ctrl) {
    std::string label;
    GetCtrlAttribute(panel, ctrl, ATTR_LABEL_TEXT, &label);
    return QString::fromStdString(label).trimmed();
}

// What the field shows: a ring's chosen item, else the number.
QString ctrlValue(int panel, int ctrl) {
    int index = 0;
    if (GetCtrlIndex(panel, ctrl, &index) == 0) {
        std::array<char, kLabelSize> label{};
        GetLabelFromIndex(panel, ctrl, index, label.data(), kLabelSize);
        return QString::fromUtf8(label.data());
    }
    double value = 0.0;
    GetCtrlVal(panel, ctrl, &value);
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

QString identification(const ReportDetails& details) {
    QString port = tr(kNotConnected);
    const auto& devices = ComPortDevices();
    if (ComOpen == 1) {
        port = QStringLiteral("COM%1").arg(ComPort);
        if (ComPort >= 1 && ComPort <= static_cast<int>(devices.size()))
            port += QStringLiteral(" (%1)").arg(QString::fromStdString(devices[ComPort - 1]));
        port += QStringLiteral(", %1 Bd").arg(BaudRate);
    }
    QString out = QStringLiteral("<h2>%1</h2>\n<table>\n").arg(esc(tr(kDrive)));
    out += row({tr(kDeviceCode), QString::number(MB_Data[0])});
    out += row({ctrlLabel(PanelHandle, PANEL_VERSION), firmware()});
    out += row({tr(kDate), QLocale(LangEnglish ? QLocale::English : QLocale::German)
                               .toString(QDateTime::currentDateTime(), QLocale::LongFormat)});
    out += row({tr(kPort), port});
    out += row({tr(kCustomer), details.customer});
    out += row({tr(kMachine), details.machine});
    out += row({tr(kTechnician), details.technician});
    out += QStringLiteral("</table>\n");
    if (details.remarks.isEmpty()) return out;
    QString remarks = esc(details.remarks);
    remarks.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return out + QStringLiteral("<h2>%1</h2>\n<p>%2</p>\n").arg(esc(tr(kRemarks)), remarks);
}

// Two lines to sign on: place and date, and the signature (with the technician's name).
QString signature(const ReportDetails& details) {
    const QString line = QStringLiteral("_______________________________");
    const QString signer = details.technician.isEmpty() ? tr(kSignature)
                                                        : tr(kSignature) + QStringLiteral(" (") +
                                                              details.technician + QLatin1Char(')');
    return QStringLiteral("<p><br><br></p>\n<table width=\"100%\" cellpadding=\"4\"><tr>"
                          "<td width=\"50%\"><br><br>%1<br>%2</td>"
                          "<td width=\"50%\"><br><br>%1<br>%3</td></tr></table>\n")
        .arg(line, esc(tr(kPlaceDate)), esc(signer));
}

QString parameterTable() {
    QString out = QStringLiteral("<h2>%1</h2>\n<table border=\"1\" cellspacing=\"0\" "
                                 "cellpadding=\"3\">\n")
                      .arg(esc(tr(kParameters)));
    out += row({tr(kLabel), tr(kRegister), tr(kValue)}, "th");
    auto bits = [&](std::span<const BitFieldCtrl> fields, int reg) {
        for (const BitFieldCtrl& field : fields) {
            out += row({ctrlLabel(TabPage(1), field.ctrl),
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
        const QString reg = field.pair ? QStringLiteral("%1/%2").arg(field.reg).arg(field.reg + 1)
                                       : QString::number(field.reg);
        out += row({ctrlLabel(TabPage(field.page), field.ctrl), reg,
                    ctrlValue(TabPage(field.page), field.ctrl)});
    }
    return out + QStringLiteral("</table>\n");
}

ChartSpec chartOf(const Capture& capture) {
    ChartSpec chart;
    chart.print = true;
    chart.xGain = capture.msPerSample;
    chart.xName = tr(kTime).toStdString() + " (ms)";
    for (size_t k = 0; k < capture.channels.size() && k < 2; ++k) {
        const std::string name = NameWithUnit(capture.channels[k]).toStdString();
        chart.lines.push_back({capture.channels[k].samples, kPrintColours[k], k == 1, name});
        (k == 0 ? chart.leftName : chart.rightName) = name;
    }
    return chart;
}

QString captureSection(const MessageText& heading, CaptureKind kind, const QString& imagePath) {
    QString out = QStringLiteral("<h2>%1</h2>\n").arg(esc(tr(heading)));
    const Capture* kept = Captures().newestOf(kind);
    if (!kept) return out + QStringLiteral("<p>%1</p>\n").arg(esc(tr(kNone)));
    const Capture named = InLanguageInForce(*kept);
    const Capture* capture = &named;
    out += QStringLiteral("<p>%1: %2<br>%3: %4 ms")
               .arg(esc(tr(kTakenAt)),
                    esc(capture->time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                    esc(tr(kSampleSpacing)), QString::number(capture->msPerSample, 'g', 6));
    for (const CaptureChannel& channel : capture->channels)
        out += QStringLiteral("<br>") + esc(NameWithUnit(channel));
    out += QStringLiteral("</p>\n");
    if (!imagePath.isEmpty())
        out += QStringLiteral("<p><img src=\"%1\" width=\"600\"></p>\n").arg(esc(imagePath));
    const QStringList figures = FigureLines(*capture);
    if (!figures.isEmpty()) {
        out += QStringLiteral("<ul>\n");
        for (const QString& line : figures)
            out += QStringLiteral("<li>%1</li>\n").arg(esc(line));
        out += QStringLiteral("</ul>\n");
    }
    return out;
}

QString backups() {
    QString out = QStringLiteral("<h2>%1</h2>\n").arg(esc(tr(kBackups)));
    const std::vector<std::string> lines =
        SessionBackupLines ? SessionBackupLines() : std::vector<std::string>{};
    if (lines.empty()) return out + QStringLiteral("<p>%1</p>\n").arg(esc(tr(kNoBackups)));
    out += QStringLiteral("<ul>\n");
    for (const std::string& line : lines)
        out += QStringLiteral("<li>%1</li>\n").arg(esc(QString::fromStdString(line)));
    return out + QStringLiteral("</ul>\n");
}

QString events() {
    QString out = QStringLiteral("<h2>%1</h2>\n").arg(esc(tr(texts::events::kReportEvents)));
    const std::vector<std::string> lines =
        SessionEventLines ? SessionEventLines() : std::vector<std::string>{};
    if (lines.empty())
        return out + QStringLiteral("<p>%1</p>\n").arg(esc(tr(texts::events::kReportNoEvents)));
    out += QStringLiteral("<ul>\n");
    for (const std::string& line : lines)
        out += QStringLiteral("<li>%1</li>\n").arg(esc(QString::fromStdString(line)));
    return out + QStringLiteral("</ul>\n");
}

ReportFiles lastReport;

// Lets the window turn between the report's steps: a long capture's chart or a long PDF
// takes a while, and the window must not freeze meanwhile.
void letTheWindowTurn() {
    DelayWithEventProcessing(0.0);
}

QString imageIfKept(CaptureKind kind, const QString& imageFolder, const char* name) {
    if (!Captures().newestOf(kind) || imageFolder.isEmpty()) return {};
    return imageFolder + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

QString CommissioningReportHtml(const QString& imageFolder, const ReportDetails& details) {
    const QString title = tr(kReportHeading);
    // The style keeps a heading with what follows it when a browser prints the HTML copy; the
    // PDF writer does the same by itself.
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\"><head><meta charset=\"utf-8\">"
                       "<title>%2</title><style>h1, h2 { page-break-after: avoid; } "
                       "img { max-width: 100%; }</style></head><body>\n<h1>%2</h1>\n")
            .arg(language(), esc(title));
    html += identification(details);
    html += parameterTable();
    html += captureSection(kLastStepTest, CaptureKind::StepTest,
                           imageIfKept(CaptureKind::StepTest, imageFolder, kStepImage));
    html += captureSection(kLastRecording, CaptureKind::Recording,
                           imageIfKept(CaptureKind::Recording, imageFolder, kRecordingImage));
    html += backups();
    html += events();
    html += signature(details);
    return html + QStringLiteral("</body></html>\n");
}

ReportFiles WriteCommissioningReport(const QString& pdfPath, const ReportDetails& details) {
    ReportFiles files;
    const QFileInfo pdf(pdfPath);
    const QDir folder = pdf.absoluteDir();
    files.pdf = pdf.absoluteFilePath();
    files.html = folder.filePath(pdf.completeBaseName() + QStringLiteral(".html"));
    const QString imageFolder = pdf.completeBaseName() + QStringLiteral("_files");
    if (!folder.mkpath(imageFolder)) {
        files.error = QString::fromStdString(FileWriteProblem(
            {FileWriteStep::Open, QDir::toNativeSeparators(folder.filePath(imageFolder)), {}}));
        return files;
    }
    // What the report shows is taken now, before the window turns: a capture taken meanwhile
    // belongs to the next report.
    const QString html = CommissioningReportHtml(imageFolder, details);
    std::vector<std::pair<ChartSpec, const char*>> charts;
    for (auto [kind, name] : {std::pair{CaptureKind::StepTest, kStepImage},
                              std::pair{CaptureKind::Recording, kRecordingImage}}) {
        if (const Capture* capture = Captures().newestOf(kind))
            charts.emplace_back(chartOf(InLanguageInForce(*capture)), name);
    }
    for (const auto& [chart, name] : charts) {
        letTheWindowTurn();
        const QString path = folder.filePath(imageFolder + QLatin1Char('/') + QLatin1String(name));
        FileWriteResult image{FileWriteStep::Write, QDir::toNativeSeparators(path), {}};
        if (SaveChartImage(chart, path.toUtf8().constData(), &image) != 0) {
            files.error = QString::fromStdString(FileWriteProblem(image));
            return files;
        }
    }
    letTheWindowTurn();
    if (const FileWriteResult copy = WriteUserFile(files.html, html.toUtf8()); !copy.ok()) {
        files.error = QString::fromStdString(FileWriteProblem(copy));
        return files;
    }
    letTheWindowTurn();
    FileWriteResult pdfWritten{FileWriteStep::Write, QDir::toNativeSeparators(files.pdf), {}};
    if (WriteHtmlAsPdf(html.toStdString(), folder.absolutePath().toUtf8().constData(),
                       files.pdf.toUtf8().constData(), Tr(kReportHeading), &pdfWritten) != 0) {
        files.error = QString::fromStdString(FileWriteProblem(pdfWritten));
    }
    if (files.error.isEmpty()) lastReport = files;
    return files;
}

ReportFiles LastCommissioningReport() {
    return lastReport;
}

void ResetCommissioningReport() {
    lastReport = {};
}
