#include "platform/print/pdf_document.h"

#include "platform/events/event_wait.h"
#include "platform/print/page_breaks.h"

#include <QBuffer>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

namespace {

constexpr int kReportDpi = 96; // document units are screen pixels, as the HTML copy has them

FileWriteResult failed(const QString& path) {
    return {FileWriteStep::Write, QDir::toNativeSeparators(path), {}};
}

} // namespace

FileWriteResult WriteHtmlPdf(const QString& html, const QString& baseDir, const QString& pdfPath,
                             const QString& title) {
    // Drawn into memory first: the file is written only once the whole document is there.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setResolution(kReportDpi);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Vortana Morvex"));
    // Laid out and drawn page by page on this document itself, so the images it loads from
    // baseDir are the ones drawn.
    QTextDocument document;
    document.setBaseUrl(QUrl::fromLocalFile(QDir(baseDir).absolutePath() + QLatin1Char('/')));
    // Events run between the steps of a long document: the layout, each page.
    document.setHtml(html);
    DelayWithEventProcessing(0.0);
    const QSizeF page(writer.width(), writer.height());
    document.setPageSize(page);
    KeepHeadingsWithWhatFollows(&document);
    const int pages = document.pageCount();
    QPainter painter;
    if (!painter.begin(&writer)) return failed(pdfPath);
    for (int i = 0; i < pages; ++i) {
        DelayWithEventProcessing(0.0);
        if (i > 0) writer.newPage();
        painter.save();
        painter.translate(0, -i * page.height());
        document.drawContents(&painter, QRectF(QPointF(0, i * page.height()), page));
        painter.restore();
    }
    if (!painter.end() || bytes.isEmpty()) return failed(pdfPath);
    return WriteUserFile(pdfPath, bytes);
}
