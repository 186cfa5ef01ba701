/*
 * Keeps text values and window geometry between runs in one per-user QSettings store. Each call
 * opens the store afresh, and both writing functions finish through syncChecked, so a failed write
 * reaches the caller as an error code instead of being lost when the object is destroyed. Window
 * placement goes through the panel's top-level widget, found by its handle.
 */
#include "platform/ui/user_settings.h"

#include "platform/ui/panel_window.h"
#include "platform/ui/ui_registry.h"
#include "platform/ui/ui_runtime.h"

#include <QSettings>
#include <QWidget>

namespace {

QSettings store() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QStringLiteral("vortana-morvex"), QStringLiteral("Vortana_Morvex"));
}

// QSettings writes its file atomically itself; a file it could not write is told on stderr (this
// happens at quit, where a popup would only hold the window up).
int syncChecked(QSettings& settings) {
    // setValue only changes the settings in memory. The write has to be forced here, because
    // status() can report a failed write only after it was tried.
    settings.sync();
    if (settings.status() == QSettings::NoError) return UIE_NO_ERROR;
    qWarning("The settings could not be saved to %s (%s)", qPrintable(settings.fileName()),
             settings.status() == QSettings::AccessError ? "no access" : "format error");
    return UIE_FILE_NOT_FOUND;
}

QWidget* panelWidget(int panel) {
    const ui::PanelRecord* record = ui::findPanel(panel);
    return record ? record->window.data() : nullptr;
}

} // namespace

std::string GetUserSetting(const char* key, const std::string& fallback) {
    if (!key) return fallback;
    const QVariant value = store().value(QString::fromUtf8(key));
    // Validity is tested rather than emptiness, so a value stored as an empty string comes back
    // empty and only a missing key gives the fallback.
    return value.isValid() ? value.toString().toStdString() : fallback;
}

int SetUserSetting(const char* key, const std::string& value) {
    if (!key) return UIE_BAD_ATTRIBUTE;
    QSettings settings = store();
    settings.setValue(QString::fromUtf8(key), QString::fromStdString(value));
    return syncChecked(settings);
}

int SavePanelPlacement(int panel, const char* key) {
    QWidget* window = panelWidget(panel);
    if (!window) return UIE_BAD_HANDLE;
    if (!key) return UIE_BAD_ATTRIBUTE;
    QSettings settings = store();
    settings.setValue(QString::fromUtf8(key), window->saveGeometry());
    return syncChecked(settings);
}

int RestorePanelPlacement(int panel, const char* key) {
    QWidget* window = panelWidget(panel);
    if (!window) return UIE_BAD_HANDLE;
    if (!key) return UIE_BAD_ATTRIBUTE;
    const QByteArray kept = store().value(QString::fromUtf8(key)).toByteArray();
    // A missing key yields an empty array and so 0. Stored bytes that restoreGeometry rejects also
    // give 0, not an error.
    return !kept.isEmpty() && window->restoreGeometry(kept) ? 1 : 0;
}
