/*
 * Drives the report form from one table that ties each setting key to its label and its
 * ReportDetails member. Loading, asking and remembering all loop over that table, so a further
 * text field needs only a member and a row.
 */
#include "commissioning/report_details.h"

#include "localization/capture_texts.h"
#include "platform/ui/form_popup.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/user_settings.h"
#include "state/register_image.h"

#include <QDateTime>

#include <array>
#include <vector>

namespace {

using namespace capture_texts;

struct DetailField {
    const char* key; // where it is remembered
    const MessageText* label;
    QString ReportDetails::*member;
    bool multiline;
};

const std::array<DetailField, 4> kFields{{
    {"report/customer", &kCustomer, &ReportDetails::customer, false},
    {"report/machine", &kMachine, &ReportDetails::machine, false},
    {"report/technician", &kTechnician, &ReportDetails::technician, false},
    {"report/remarks", &kRemarks, &ReportDetails::remarks, true},
}};

} // namespace

ReportDetails RememberedReportDetails() {
    ReportDetails details;
    for (const DetailField& f : kFields)
        details.*f.member = QString::fromStdString(GetUserSetting(f.key));
    return details;
}

// Form fields are built in table order and read back by the same index, so the two must stay
// aligned. With any answer but 1, neither *details nor the settings change.
bool AskReportDetails(ReportDetails* details) {
    std::vector<FormField> fields;
    for (const DetailField& f : kFields)
        fields.push_back({Tr(*f.label), (details->*f.member).toStdString(), f.multiline});
    if (FormPopup(Tr(kReportTitle), Tr(kReportDetailsNote), &fields) != 1) return false;
    for (size_t i = 0; i < kFields.size(); ++i) {
        // Trimming comes before storing, so an entry of blanks alone is remembered as empty.
        details->*kFields[i].member = QString::fromStdString(fields[i].value).trimmed();
        SetUserSetting(kFields[i].key, (details->*kFields[i].member).toStdString());
    }
    return true;
}

// The time stops at minutes, so two calls within one minute propose the same name.
QString ProposedReportName() {
    QString name = QString::fromUtf8(Tr(kReportFileName));
    if (MB_Data[0] > 0) name += QStringLiteral("_%1").arg(MB_Data[0]);
    return name + QDateTime::currentDateTime().toString(QStringLiteral("_yyyy-MM-dd_HHmm")) +
           QStringLiteral(".pdf");
}
