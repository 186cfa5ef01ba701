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

QWidget* panelWidget(int panel) {
    const ui::PanelRecord* record = ui::findPanel(panel);
    return record ? record->window.data() : nullptr;
}

} // namespace

std::string GetUserSetting(const char* key, const std::string& fallback) {
    if (!key) return fallback;
    const QVariant value = store().value(QString::fromUtf8(key));
    return value.isValid() ? value.toString().toStdString() : fallback;
}

void SetUserSetting(const char* key, const std::string& value) {
    if (!key) return;
    QSettings settings = store();
    settings.setValue(QString::fromUtf8(key), QString::fromStdString(value));
    settings.sync();
}

int SavePanelPlacement(int panel, const char* key) {
    QWidget* window = panelWidget(panel);
    if (!window) return UIE_BAD_HANDLE;
    if (!key) return UIE_BAD_ATTRIBUTE;
    QSettings settings = store();
    settings.setValue(QString::fromUtf8(key), window->saveGeometry());
    settings.sync();
    return UIE_NO_ERROR;
}

int RestorePanelPlacement(int panel, const char* key) {
    QWidget* window = panelWidget(panel);
    if (!window) return UIE_BAD_HANDLE;
    if (!key) return UIE_BAD_ATTRIBUTE;
    const QByteArray kept = store().value(QString::fromUtf8(key)).toByteArray();
    return !kept.isEmpty() && window->restoreGeometry(kept) ? 1 : 0;
}
