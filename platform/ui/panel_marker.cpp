#include "platform/ui/panel_marker.h"

#include "platform/ui/panel_window.h"
#include "platform/ui/ui_registry.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace {

class PanelMarker : public QLabel {
public:
    PanelMarker(std::function<std::string()> text, int intervalMs, QWidget* parent)
        : QLabel(parent), m_text(std::move(text)) {
        setObjectName(QStringLiteral("panelMarker"));
        setStyleSheet(QStringLiteral("QLabel { background: #c62828; color: white; "
                                     "font-weight: bold; padding: 1px 6px; }"));
        connect(&m_timer, &QTimer::timeout, this, [this] { refresh(); });
        m_timer.start(std::max(50, intervalMs));
        refresh();
    }
    void refresh() {
        const QString now = QString::fromStdString(m_text());
        setVisible(!now.isEmpty());
        if (now == text()) return;
        setText(now);
        setAccessibleName(now);
    }

private:
    std::function<std::string()> m_text;
    QTimer m_timer;
};

PanelMarker* markerOf(int panel) {
    const ui::PanelRecord* record = ui::findPanel(panel);
    if (!record || !record->window) return nullptr;
    return record->window->findChild<PanelMarker*>(QStringLiteral("panelMarker"));
}

} // namespace

int SetPanelMarker(int panel, std::function<std::string()> text, int intervalMs) {
    const ui::PanelRecord* record = ui::findPanel(panel);
    if (!record || !record->window) return UIE_BAD_HANDLE;
    delete markerOf(panel);
    if (!record->window->findChild<QStatusBar*>()) record->window->showStatus(QString(), 0);
    QStatusBar* bar = record->window->findChild<QStatusBar*>();
    if (!bar) return UIE_BAD_HANDLE;
    // At the left of the permanent fields, so the statistics keep their place.
    bar->insertPermanentWidget(0, new PanelMarker(std::move(text), intervalMs, bar));
    return UIE_NO_ERROR;
}

int RefreshPanelMarker(int panel) {
    PanelMarker* marker = markerOf(panel);
    if (!marker) return UIE_BAD_HANDLE;
    marker->refresh();
    return UIE_NO_ERROR;
}

std::string GetPanelMarker(int panel) {
    const PanelMarker* marker = markerOf(panel);
    return marker && !marker->isHidden() ? marker->text().toStdString() : std::string();
}
