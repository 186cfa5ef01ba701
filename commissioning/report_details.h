// What the technician adds to a commissioning report: customer, machine, technician and
// remarks, all optional, asked for before each report and remembered for the next one; and the
// file name the save dialog proposes.
#pragma once

#include <QString>

struct ReportDetails {
    QString customer;
    QString machine;
    QString technician;
    QString remarks;
};

// The details remembered from the last report (empty the first time).
ReportDetails RememberedReportDetails();
// Shows the details in a form, in the language in force. True with *details as entered (and
// remembered) when confirmed; false when cancelled.
bool AskReportDetails(ReportDetails* details);
// "Inbetriebnahmebericht_2049_2026-12-16_1431.pdf": the report, the device code (left out
// while no drive was identified), the date and the time of now.
QString ProposedReportName();
