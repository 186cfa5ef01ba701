#include "platform/link_diagnostics_ui/status_fields.h"

#include "platform/ui/panel_window.h"
#include "platform/ui/ui_registry.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace {

class StatusField : public QLabel {
public:
    StatusField(std::function<std::string()> text, int intervalMs, QWidget* parent)
        : QLabel(parent), m_text(std::move(text)) {
        setObjectName(QStringLiteral("linkStatusField"));
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        connect(&m_timer, &QTimer::timeout, this, [this] { refresh(); });
        m_timer.start(std::max(50, intervalMs));
        refresh();
    }
    void refresh() {
        const QString now = QString::fromStdString(m_text());
        if (now == text()) return;
        setText(now);
        setAccessibleName(now);
    }

private:
    std::function<std::string()> m_text;
    QTimer m_timer;
};

ui::PanelWindow* windowOf(int panel) {
    const ui::PanelRecord* record = ui::findPanel(panel);
    return record ? record->window.data() : nullptr;
}

StatusField* fieldOf(int panel) {
    ui::PanelWindow* window = windowOf(panel);
    return window ? window->findChild<StatusField*>(QStringLiteral("linkStatusField")) : nullptr;
}

} // namespace

int SetPanelStatusField(int panel, std::function<std::string()> text, int intervalMs) {
    ui::PanelWindow* window = windowOf(panel);
    if (!window) return UIE_BAD_HANDLE;
    delete fieldOf(panel);
    QStatusBar* bar = window->statusBar();
    bar->addPermanentWidget(new StatusField(std::move(text), intervalMs, bar));
    return UIE_NO_ERROR;
}

int RefreshPanelStatusField(int panel) {
    StatusField* field = fieldOf(panel);
    if (!field) return UIE_BAD_HANDLE;
    field->refresh();
    return UIE_NO_ERROR;
}

std::string GetPanelStatusField(int panel) {
    StatusField* field = fieldOf(panel);
    return field ? field->text().toStdString() : std::string();
}
