// The commissioning report: drive identification, date and port, the technician's details,
// every parameter with its label and value, the last step test and recording with their graphs
// (in print colours) and figures, the backups taken in this session, and a line for date and
// signature; a PDF with an HTML copy beside it, in the language in force.
#pragma once

#include "commissioning/report_details.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

// The backups taken in this session, one line each (time, file); the parameter-safety work
// sets this. Unset or empty: the report says there were none.
extern std::function<std::vector<std::string>()> SessionBackupLines;
// The session's events, one line each (time, kind, text); the event log sets this. Unset or
// empty: the report says there were none.
extern std::function<std::vector<std::string>()> SessionEventLines;

struct ReportFiles {
    QString pdf;
    QString html;
    QString error; // empty on success: what could not be written, and why
};

// The files of the last report written whole in this session; empty paths before the first.
ReportFiles LastCommissioningReport();
// Forgets it (program-state reset).
void ResetCommissioningReport();

// The report as HTML; images are named relative to the HTML file (imageFolder/...).
QString CommissioningReportHtml(const QString& imageFolder, const ReportDetails& details = {});
// Writes the PDF to pdfPath, the HTML copy as <name>.html and the graphs into <name>_files/.
ReportFiles WriteCommissioningReport(const QString& pdfPath, const ReportDetails& details = {});
