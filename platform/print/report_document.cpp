/*
 * Builds a report as one HTML text and writes it with its graphs and a PDF made from that same
 * text. Small helpers each turn one kind of section into markup, and ReportHtml joins them in a
 * fixed order. WriteReport creates the image folder, then writes the graphs, the HTML copy and
 * last the PDF, which loads the graphs from disk. The first failure ends the run and is returned
 * with the paths; files already written stay.
 */
#include "platform/print/report_document.h"

#include "platform/events/event_wait.h"
#include "platform/print/pdf_document.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Cells, headings and lines pass through here before they meet markup, so a text such as "a < b"
// shows as written and cannot open a tag.
QString esc(const QString& text) {
    return text.toHtmlEscaped();
}

// The cells are escaped, the tag is not: it must be a plain element name.
QString row(const QStringList& cells, const char* tag = "td") {
    QString out = QStringLiteral("<tr>");
    for (const QString& cell : cells)
        out += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), esc(cell));
    return out + QStringLiteral("</tr>\n");
}

QString table(const ReportTable& t) {
    QString out = QStringLiteral("<h2>%1</h2>\n").arg(esc(t.heading));
    out += t.ruled ? QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n")
                   : QStringLiteral("<table>\n");
    if (t.ruled) out += row(t.header, "th");
    for (const QStringList& cells : t.rows)
        out += row(cells);
    return out + QStringLiteral("</table>\n");
}

QString remarks(const ReportContent& c) {
    if (c.remarks.isEmpty()) return {};
    // Escaping comes before the line breaks go in; the other way round the added <br> would itself
    // be escaped and show as text.
    QString text = esc(c.remarks);
    text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<h2>%1</h2>\n<p>%2</p>\n").arg(esc(c.remarksHeading), text);
}

QString bulletList(const QStringList& lines) {
    QString out = QStringLiteral("<ul>\n");
    for (const QString& line : lines)
        out += QStringLiteral("<li>%1</li>\n").arg(esc(line));
    return out + QStringLiteral("</ul>\n");
}

QString captureSection(const ReportCapture& capture, const QString& imageFolder) {
    QString out = QStringLiteral("<h2>%1</h2>\n").arg(esc(capture.heading));
    // An absent capture ends here with its explanation, whatever its other fields hold.
    if (!capture.present) return out + QStringLiteral("<p>%1</p>\n").arg(esc(capture.noneText));
    QStringList info;
    // Each line is escaped by itself, so the <br> that joins them stays markup.
    for (const QString& line : capture.info)
        info << esc(line);
    out += QStringLiteral("<p>%1</p>\n").arg(info.join(QStringLiteral("<br>")));
    // The path is relative, such as "report_files/step-test.png", so it resolves from the HTML
    // copy's folder and from the base folder given to the PDF writer.
    if (capture.chart && !imageFolder.isEmpty())
        out += QStringLiteral("<p><img src=\"%1\" width=\"600\"></p>\n")
                   .arg(esc(imageFolder + QLatin1Char('/') + capture.imageName));
    if (!capture.figures.isEmpty()) out += bulletList(capture.figures);
    return out;
}

QString listSection(const ReportList& list) {
    QString out = QStringLiteral("<h2>%1</h2>\n").arg(esc(list.heading));
    if (list.lines.isEmpty()) return out + QStringLiteral("<p>%1</p>\n").arg(esc(list.emptyText));
    return out + bulletList(list.lines);
}

// Two lines to sign on: place and date, and the signature.
QString signature(const ReportContent& c) {
    const QString line = QStringLiteral("_______________________________");
    return QStringLiteral("<p><br><br></p>\n<table width=\"100%\" cellpadding=\"4\"><tr>"
                          "<td width=\"50%\"><br><br>%1<br>%2</td>"
                          "<td width=\"50%\"><br><br>%1<br>%3</td></tr></table>\n")
        .arg(line, esc(c.placeDate), esc(c.signer));
}

// Lets events run between the report's steps: a long capture's chart or a long PDF takes a
// while, and a window must not freeze meanwhile.
void letEventsRun() {
    DelayWithEventProcessing(0.0);
}

// Takes the result by value with its paths already set, so the caller still learns which files
// were meant.
ReportWritten failedAt(ReportWritten written, FileWriteResult failure) {
    written.failure = std::move(failure);
    return written;
}

} // namespace

QString ReportHtml(const ReportContent& c, const QString& imageFolder) {
    // The style keeps a heading with what follows it when a browser prints the HTML copy; the
    // PDF writer does the same by itself.
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\"><head><meta charset=\"utf-8\">"
                       "<title>%2</title><style>h1, h2 { page-break-after: avoid; } "
                       "img { max-width: 100%; }</style></head><body>\n<h1>%2</h1>\n")
            .arg(c.language, esc(c.title));
    html += table(c.identification);
    html += remarks(c);
    html += table(c.parameters);
    for (const ReportCapture& capture : c.captures)
        html += captureSection(capture, imageFolder);
    for (const ReportList& list : c.lists)
        html += listSection(list);
    html += signature(c);
    return html + QStringLiteral("</body></html>\n");
}

// The content is held by reference while events run between the steps, so no event handler may
// change or destroy it before this returns.
ReportWritten WriteReport(const ReportContent& content, const QString& pdfPath) {
    ReportWritten written;
    const QFileInfo pdf(pdfPath);
    const QDir folder = pdf.absoluteDir();
    written.pdf = pdf.absoluteFilePath();
    // Only the last suffix is dropped: "report.v2.pdf" gives "report.v2.html" and
    // "report.v2_files".
    written.html = folder.filePath(pdf.completeBaseName() + QStringLiteral(".html"));
    const QString imageFolder = pdf.completeBaseName() + QStringLiteral("_files");
    // Also creates missing parent folders, the report's own included, so it has to precede every
    // write. An existing folder counts as success.
    if (!folder.mkpath(imageFolder))
        return failedAt(
            written,
            {FileWriteStep::Open, QDir::toNativeSeparators(folder.filePath(imageFolder)), {}});
    const QString html = ReportHtml(content, imageFolder);
    for (const ReportCapture& capture : content.captures) {
        if (!capture.chart) continue;
        letEventsRun();
        // Image names must differ within a report, since two captures with the same name would
        // write to the same path.
        const QString path = folder.filePath(imageFolder + QLatin1Char('/') + capture.imageName);
        if (FileWriteResult image = SavePrintChart(*capture.chart, path); !image.ok())
            return failedAt(written, image);
    }
    letEventsRun();
    if (FileWriteResult copy = WriteUserFile(written.html, html.toUtf8()); !copy.ok())
        return failedAt(written, copy);
    letEventsRun();
    // Comes last because it reads the images just saved. Its result is stored even on success, and
    // ok() then reports on it.
    written.failure = WriteHtmlPdf(html, folder.absolutePath(), written.pdf, content.title);
    return written;
}
