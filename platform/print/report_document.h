// A report as a document: its sections as texts already in the reader's language, laid out as
// HTML with its graphs as images, and written as a PDF with the HTML copy beside it. The
// commissioning report of the window and that of morvex are made by this one unit.
#pragma once

#include "platform/files/user_file_writer.h"
#include "platform/print/print_chart.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A heading and a table of rows of cells; a ruled table has a header row and borders.
struct ReportTable {
    QString heading;
    QStringList header; // ruled tables only
    std::vector<QStringList> rows;
    bool ruled = false;
};

// A capture's section: what it is, its graph and its figures, or the text saying there is none.
struct ReportCapture {
    QString heading;
    bool present = false;
    QString noneText;
    QStringList info;                // "Taken at: ...", the sample spacing, the channels
    std::optional<PrintChart> chart; // drawn into the image folder as imageName
    QString imageName;               // "step-test.png"
    QStringList figures;
};

// A heading and a list of lines, or the text saying the list is empty.
struct ReportList {
    QString heading;
    QStringList lines;
    QString emptyText;
};

struct ReportContent {
    QString language; // "de", "en"
    QString title;
    ReportTable identification;
    QString remarksHeading;
    QString remarks; // none: no remarks section
    ReportTable parameters;
    std::vector<ReportCapture> captures;
    std::vector<ReportList> lists; // backups, results, records, in order
    QString placeDate;             // the two lines to sign on
    QString signer;
};

// The report as HTML; images are named relative to the HTML file (imageFolder/...). Without an
// image folder the graphs are left out.
QString ReportHtml(const ReportContent& content, const QString& imageFolder);

struct ReportWritten {
    QString pdf;
    QString html;
    FileWriteResult failure; // step Done when all went well: else what could not be written
    bool ok() const { return failure.ok(); }
};

// Writes the PDF to pdfPath, the HTML copy as <name>.html and the graphs into <name>_files/,
// letting events run between the steps.
ReportWritten WriteReport(const ReportContent& content, const QString& pdfPath);
