/*
 * Puts one polled label per window into its status bar and finds it again by object name among the
 * window's children. No pointer to the label is kept here, so nothing dangles when the window and
 * its children go.
 */
#include "platform/link_diagnostics_ui/status_fields.h"

#include "platform/ui/panel_window.h"
#include "platform/ui/polled_label.h"
#include "platform/ui/ui_registry.h"

#include <QStatusBar>

namespace {

const QString kFieldName = QStringLiteral("linkStatusField");

ui::PanelWindow* windowOf(int panel) {
    const ui::PanelRecord* record = ui::findPanel(panel);
    return record ? record->window.data() : nullptr;
}

// Null for an unknown panel as well as for one without the field.
PolledLabel* fieldOf(int panel) {
    ui::PanelWindow* window = windowOf(panel);
    return window ? window->findChild<PolledLabel*>(kFieldName) : nullptr;
}

} // namespace

int SetPanelStatusField(int panel, std::function<std::string()> text, int intervalMs) {
    ui::PanelWindow* window = windowOf(panel);
    if (!window) return UIE_BAD_HANDLE;
    // Setting the field twice replaces it: the old label must go first, or the lookup by name
    // could still return it. Deleting null does nothing.
    delete fieldOf(panel);
    QStatusBar* bar = window->statusBar();
    auto* field = new PolledLabel(std::move(text), intervalMs, false, bar);
    field->setObjectName(kFieldName);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bar->addPermanentWidget(field);
    return UIE_NO_ERROR;
}

int RefreshPanelStatusField(int panel) {
    PolledLabel* field = fieldOf(panel);
    if (!field) return UIE_BAD_HANDLE;
    field->refresh();
    return UIE_NO_ERROR;
}

std::string GetPanelStatusField(int panel) {
    PolledLabel* field = fieldOf(panel);
    return field ? field->text().toStdString() : std::string();
}
