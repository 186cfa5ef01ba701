// Message, confirmation and file-selection popups: answered by the popup handler when one is
// set (tests), otherwise real modal dialogs. Timer ticks are held back while one is open. A file
// selection's defaultFileSpec is a pattern ("*.pdf") or a proposed name ("report.pdf", offered
// in the name field; its extension gives the pattern).
#include "platform/events/event_wait.h"
#include "platform/ui/control.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/ui_registry.h"
#include "platform/ui/ui_runtime.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

using namespace ui;

namespace {

PopupHandler g_handler;

bool guiReady() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QWidget* popupParent() {
    QWidget* active = QApplication::activeWindow();
    return active ? active : mainWindow();
}

QString text(const char* utf8) {
    return QString::fromUtf8(utf8 ? utf8 : "");
}

PopupRequest textRequest(PopupKind kind, const char* title, const char* message) {
    PopupRequest request;
    request.kind = kind;
    request.title = title ? title : "";
    request.text = message ? message : "";
    return request;
}

// "datafile (*.qxcfg);;All files (*)": the pattern, described by the type list's name when it
// gives one; patterns in the type list become filters of their own.
QString fileFilter(const QString& fileSpec, const QString& typeList) {
    QString description = fileSpec;
    QStringList filters, patterns;
    for (const QString& entry : typeList.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString type = entry.trimmed();
        if (type.contains(QLatin1Char('*'))) {
            patterns << type;
        } else if (!type.isEmpty()) {
            description = type;
        }
    }
    if (!fileSpec.isEmpty()) filters << QStringLiteral("%1 (%2)").arg(description, fileSpec);
    for (const QString& pattern : patterns) {
        if (pattern != fileSpec) filters << QStringLiteral("%1 (%1)").arg(pattern);
    }
    // Qt's own wording, so its translation catalogue gives it in the language in force.
    filters << QCoreApplication::translate("QFileDialog", "All Files (*)");
    return filters.join(QStringLiteral(";;"));
}

// A proposed name ("report.pdf") stands for the pattern of its extension ("*.pdf").
bool isProposedName(const QString& fileSpec) {
    return !fileSpec.isEmpty() && !fileSpec.contains(QLatin1Char('*')) &&
           !fileSpec.contains(QLatin1Char('?')) && !QFileInfo(fileSpec).suffix().isEmpty();
}

QString patternOf(const QString& fileSpec) {
    return isProposedName(fileSpec) ? QStringLiteral("*.") + QFileInfo(fileSpec).suffix()
                                    : fileSpec;
}

// "qxcfg" for "*.qxcfg"; empty when the pattern names no single extension.
QString extensionOf(const QString& fileSpec) {
    if (!fileSpec.startsWith(QLatin1String("*."))) return {};
    const QString extension = fileSpec.mid(2);
    const bool plain = !extension.isEmpty() && !extension.contains(QLatin1Char('*')) &&
                       !extension.contains(QLatin1Char('?')) &&
                       !extension.contains(QLatin1Char(';'));
    return plain ? extension : QString();
}

// A name saved without an extension gets the pattern's: "audit1" becomes "audit1.qxcfg".
QString withDefaultExtension(const QString& path, const QString& fileSpec) {
    const QString extension = extensionOf(fileSpec);
    if (path.isEmpty() || extension.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    if (path.endsWith(QLatin1Char('/')) || QFileInfo(path).isDir()) return path;
    return path + QLatin1Char('.') + extension;
}

QString askForFile(const PopupRequest& request, const QString& typeList) {
    QString directory = QString::fromStdString(request.directory);
    if (!QFileInfo(directory).isDir()) directory.clear();
    const QString proposed = QString::fromStdString(request.fileSpec);
    const QString fileSpec = patternOf(proposed);
    QFileDialog dialog(popupParent(), QString::fromStdString(request.title), directory,
                       fileFilter(fileSpec, typeList));
    const bool saving = request.buttonMode == VAL_SAVE_BUTTON;
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (saving) dialog.setDefaultSuffix(extensionOf(fileSpec));
    if (isProposedName(proposed)) dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

void SetPopupHandler(PopupHandler handler) {
    g_handler = std::move(handler);
}

int MessagePopup(const char* title, const char* message) {
    if (QuitRequested()) return UIE_NO_ERROR; // the program is ending: nothing to ask or tell
    const PopupRequest request = textRequest(PopupKind::Message, title, message);
    const ModalPopupScope open;
    if (g_handler) {
        g_handler(request);
        return UIE_NO_ERROR;
    }
    if (!guiReady()) return UIE_NOT_INITIALIZED;
    QMessageBox box(QMessageBox::Information, text(title), text(message), QMessageBox::Ok,
                    popupParent());
    box.exec();
    return UIE_NO_ERROR;
}

int ConfirmPopup(const char* title, const char* message) {
    if (QuitRequested()) return 0;
    const PopupRequest request = textRequest(PopupKind::Confirm, title, message);
    const ModalPopupScope open;
    if (g_handler) return g_handler(request).confirm != 0 ? 1 : 0;
    if (!guiReady()) return UIE_NOT_INITIALIZED;
    const auto answer = QMessageBox::question(popupParent(), text(title), text(message),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes ? 1 : 0;
}

int FileSelectPopup(const char* defaultDirectory, const char* defaultFileSpec,
                    const char* fileTypeList, const char* title, int buttonMode,
                    int /*restrictDirectory*/, int /*restrictExtension*/, int /*allowCancel*/,
                    int /*allowMakeDirectory*/, char* pathOut, int pathSize) {
    PopupRequest request;
    request.kind = PopupKind::FileSelect;
    request.title = title ? title : "";
    request.directory = defaultDirectory ? defaultDirectory : "";
    request.fileSpec = defaultFileSpec ? defaultFileSpec : "";
    request.buttonMode = buttonMode;
    copyToBuffer(std::string(), pathOut, pathSize);
    if (QuitRequested()) return 0;
    const ModalPopupScope open;
    QString path;
    if (g_handler) {
        path = QString::fromStdString(g_handler(request).path);
    } else if (guiReady()) {
        path = askForFile(request, text(fileTypeList));
    } else {
        return UIE_NOT_INITIALIZED;
    }
    if (path.isEmpty()) return 0;
    if (buttonMode == VAL_SAVE_BUTTON)
        path = withDefaultExtension(path, patternOf(text(defaultFileSpec)));
    copyToBuffer(path.toStdString(), pathOut, pathSize);
    return QFileInfo::exists(path) ? 1 : 2; // an existing file, or a new one
}
