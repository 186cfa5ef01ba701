/*
 * Keeps at most one message box, held by a guarded pointer that turns null by itself once Qt
 * deletes the box. Showing creates the box or rewrites the existing one, closing lets it delete
 * itself, and the text query reads the box directly, so there is no second copy to keep in step.
 */
#include "platform/link_diagnostics_ui/link_notice.h"

#include "platform/ui/ui_registry.h"

#include <QMessageBox>
#include <QPointer>

namespace {

QPointer<QMessageBox>& notice() {
    static QPointer<QMessageBox> box;
    return box;
}

int raised = 0;

} // namespace

void ShowLinkNotice(const char* title, const char* text) {
    QPointer<QMessageBox>& box = notice();
    if (!box) {
        box = new QMessageBox(QMessageBox::Information, QString(), QString(), QMessageBox::Ok,
                              ui::mainWindow());
        box->setObjectName(QStringLiteral("linkNotice"));
        box->setWindowModality(Qt::NonModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
    }
    box->setWindowTitle(QString::fromUtf8(title));
    box->setText(QString::fromUtf8(text));
    box->setAccessibleName(box->text());
    // Two calls in a row with the box still up rewrite its text but raise the count by 1.
    if (!box->isVisible()) {
        ++raised;
        box->show();
    }
}

void CloseLinkNotice() {
    if (notice()) notice()->close();
}

std::string LinkNoticeText() {
    const QPointer<QMessageBox>& box = notice();
    return box && box->isVisible() ? box->text().toStdString() : std::string();
}

int LinkNoticeRaised() {
    return raised;
}
