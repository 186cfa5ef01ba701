/*
 * Keeps a single polled label per panel on its window's status bar, found again by object name at
 * each call, so no pointer to it is held here and a destroyed window leaves nothing to tidy up.
 */
#include "platform/ui/panel_marker.h"

#include "platform/ui/panel_window.h"
#include "platform/ui/polled_label.h"
#include "platform/ui/ui_registry.h"

#include <QStatusBar>

namespace {

const QString kMarkerName = QStringLiteral("panelMarker");

PolledLabel* markerOf(int panel) {
    const ui::PanelRecord* record = ui::findPanel(panel);
    if (!record || !record->window) return nullptr;
    return record->window->findChild<PolledLabel*>(kMarkerName);
}

} // namespace

int SetPanelMarker(int panel, std::function<std::string()> text, int intervalMs) {
    const ui::PanelRecord* record = ui::findPanel(panel);
    if (!record || !record->window) return UIE_BAD_HANDLE;
    // The old marker goes first: a second call thus replaces text and interval, and the name stays
    // unique for markerOf.
    delete markerOf(panel);
    // An empty note is shown for its side effect: showStatus makes the status bar that the next
    // line looks up.
    if (!record->window->findChild<QStatusBar*>()) record->window->showStatus(QString(), 0);
    QStatusBar* bar = record->window->findChild<QStatusBar*>();
    if (!bar) return UIE_BAD_HANDLE;
    // At the left of the permanent fields, so the statistics keep their place.
    auto* marker = new PolledLabel(std::move(text), intervalMs, true, bar);
    marker->setObjectName(kMarkerName);
    marker->setStyleSheet(QStringLiteral("QLabel { background: #c62828; color: white; "
                                         "font-weight: bold; padding: 1px 6px; }"));
    bar->insertPermanentWidget(0, marker);
    return UIE_NO_ERROR;
}

int RefreshPanelMarker(int panel) {
    PolledLabel* marker = markerOf(panel);
    if (!marker) return UIE_BAD_HANDLE;
    marker->refresh();
    return UIE_NO_ERROR;
}

std::string GetPanelMarker(int panel) {
    const PolledLabel* marker = markerOf(panel);
    // A hidden label may still hold its last text, so visibility decides.
    return marker && !marker->isHidden() ? marker->text().toStdString() : std::string();
}
