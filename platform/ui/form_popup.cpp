/*
 * Asks for a few text values in one modal popup and hands them back only when the user confirms.
 * FormPopup copies the caller's fields into a request, marks the popup as open, and takes the
 * answer either from the handler set with SetFormPopupHandler or from the dialog built by askForm.
 * On cancel both routes leave the caller's fields as they were.
 */
#include "platform/ui/form_popup.h"

#include "platform/events/event_wait.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/ui_registry.h"
#include "platform/ui/ui_runtime.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace ui;

namespace {

FormHandler g_handler;
constexpr int kFieldWidth = 360;

// The editor of one field, and how its text is read back.
std::function<std::string()> addField(QDialog* dialog, QFormLayout* form, const FormField& field) {
    const QString value = QString::fromStdString(field.value);
    QWidget* editor = nullptr;
    std::function<std::string()> read;
    if (field.multiline) {
        auto* edit = new QPlainTextEdit(value, dialog);
        // The reader holds a plain pointer to the editor, so it may run only while the dialog that
        // owns the editor exists.
        read = [edit] { return edit->toPlainText().toStdString(); };
        editor = edit;
    } else {
        auto* edit = new QLineEdit(value, dialog);
        read = [edit] { return edit->text().toStdString(); };
        editor = edit;
    }
    editor->setAccessibleName(QString::fromStdString(field.label));
    editor->setMinimumWidth(kFieldWidth);
    form->addRow(QString::fromStdString(field.label), editor);
    return read;
}

// The form as a dialog; fills fields when confirmed.
bool askForm(const FormRequest& request, std::vector<FormField>* fields) {
    QWidget* active = QApplication::activeWindow();
    QDialog dialog(active ? active : mainWindow());
    dialog.setWindowTitle(QString::fromStdString(request.title));
    auto* layout = new QVBoxLayout(&dialog);
    if (!request.text.empty()) {
        auto* intro = new QLabel(QString::fromStdString(request.text), &dialog);
        intro->setWordWrap(true);
        layout->addWidget(intro);
    }
    auto* form = new QFormLayout;
    std::vector<std::function<std::string()>> readers;
    for (const FormField& field : *fields)
        readers.push_back(addField(&dialog, form, field));
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The dialog is closed but not yet destroyed here, so the editors can still be read. readers
    // was filled in the order of fields, so index i means the same field in both.
    for (size_t i = 0; i < fields->size(); ++i)
        (*fields)[i].value = readers[i]();
    return true;
}

} // namespace

void SetFormPopupHandler(FormHandler handler) {
    g_handler = std::move(handler);
}

int FormPopup(const char* title, const char* text, std::vector<FormField>* fields) {
    if (!fields || QuitRequested()) return 0;
    const FormRequest request{title ? title : "", text ? text : "", *fields};
    const ModalPopupScope open;
    if (g_handler) {
        const std::optional<std::vector<std::string>> values = g_handler(request);
        // No value at all means cancelled; an empty list counts as confirmed and changes nothing.
        if (!values) return 0;
        // Stops at the shorter list: two values for three fields replace the first two and keep
        // the third.
        for (size_t i = 0; i < values->size() && i < fields->size(); ++i)
            (*fields)[i].value = (*values)[i];
        return 1;
    }
    // Checked after the handler, which therefore works without a window system.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return UIE_NOT_INITIALIZED;
    return askForm(request, fields) ? 1 : 0;
}
