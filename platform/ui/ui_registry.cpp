/*
 * Keeps the panels, menu bars and open popups that the other interface functions reach by integer
 * handle. The maps own the records, and callers get raw pointers that last until the handle is
 * forgotten. Handles count up from 1, so 0 can mean none and a stale handle finds nothing.
 * Forgetting a panel takes its popup entry, menu bar record, child panels and controls with it.
 * The maps and the popup list are shared without a lock, so calls belong on one thread.
 */
#include "platform/ui/ui_registry.h"

#include "platform/ui/control.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/panel_window.h"

#include <QMenuBar>
#include <algorithm>
#include <map>
#include <memory>

namespace ui {

namespace {

std::map<int, std::unique_ptr<PanelRecord>> g_panels;
std::map<int, std::unique_ptr<MenuBarRecord>> g_menuBars;
// Newest last, each panel at most once.
std::vector<int> g_popups;
int g_nextPanel = 1;
int g_nextMenuBar = 1;

bool isPopup(int panel) {
    return std::find(g_popups.begin(), g_popups.end(), panel) != g_popups.end();
}

} // namespace

Control* PanelRecord::control(int id) const {
    // If two controls shared an id, the first in the list would win.
    const auto it = std::find_if(controls.begin(), controls.end(),
                                 [id](const Control* ctrl) { return ctrl->id() == id; });
    return it == controls.end() ? nullptr : *it;
}

PanelRecord* findPanel(int handle) {
    const auto it = g_panels.find(handle);
    return it == g_panels.end() ? nullptr : it->second.get();
}

PanelRecord* addPanel() {
    auto record = std::make_unique<PanelRecord>();
    record->handle = g_nextPanel++;
    PanelRecord* raw = record.get();
    g_panels[raw->handle] = std::move(record);
    return raw;
}

void forgetPanel(int handle) {
    const auto it = g_panels.find(handle);
    if (it == g_panels.end()) return;
    // The record leaves the map first but lives until this function returns. A child's forgetPanel
    // then finds no parent and does not erase from the children list that the loop below is
    // walking.
    const std::unique_ptr<PanelRecord> record = std::move(it->second);
    g_panels.erase(it);
    removePopupEntry(handle);
    // With false the menu bar widget is left to the window it sits in; only its record and model
    // go.
    if (record->menuBar) forgetMenuBar(record->menuBar, false);
    for (int child : record->children)
        forgetPanel(child);
    for (Control* ctrl : record->controls)
        disposeObject(ctrl);
    if (PanelRecord* parent = findPanel(record->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    }
}

std::vector<int> panelHandles() {
    std::vector<int> handles;
    for (const auto& entry : g_panels)
        handles.push_back(entry.first);
    return handles;
}

MenuBarRecord* findMenuBar(int handle) {
    const auto it = g_menuBars.find(handle);
    return it == g_menuBars.end() ? nullptr : it->second.get();
}

MenuBarRecord* addMenuBar(int panel, MenuBarModel* model) {
    auto record = std::make_unique<MenuBarRecord>();
    record->handle = g_nextMenuBar++;
    record->panel = panel;
    record->model = model;
    MenuBarRecord* raw = record.get();
    g_menuBars[raw->handle] = std::move(record);
    return raw;
}

void forgetMenuBar(int handle, bool deleteWidget) {
    const auto it = g_menuBars.find(handle);
    if (it == g_menuBars.end()) return;
    const std::unique_ptr<MenuBarRecord> record = std::move(it->second);
    g_menuBars.erase(it);
    // The panel may already name another bar or be gone, so its handle is cleared only if it
    // matches.
    if (PanelRecord* panel = findPanel(record->panel); panel && panel->menuBar == handle) {
        panel->menuBar = 0;
    }
    // The widget is reached through the model, so it goes first.
    if (deleteWidget && record->model->menuBar()) disposeObject(record->model->menuBar());
    disposeObject(record->model);
}

// On UIE_BAD_HANDLE *out is untouched; on UIE_BAD_CONTROL it is null.
int findControl(int panel, int ctrl, Control** out) {
    const PanelRecord* record = findPanel(panel);
    if (!record) return UIE_BAD_HANDLE;
    *out = record->control(ctrl);
    return *out ? UIE_NO_ERROR : UIE_BAD_CONTROL;
}

void pushPopup(int panel) {
    // Installing an open popup again moves it to the top: 3, 5 becomes 5, 3.
    removePopupEntry(panel);
    g_popups.push_back(panel);
}

bool removePopupEntry(int panel) {
    const auto it = std::find(g_popups.begin(), g_popups.end(), panel);
    if (it == g_popups.end()) return false;
    g_popups.erase(it);
    return true;
}

int topPopup() {
    return g_popups.empty() ? 0 : g_popups.back();
}

// Picks the visible top-level window with the lowest handle, leaving out popups, or else the first
// hidden one. With 1 hidden and 2 visible it returns 2; with both hidden, 1; with no candidate,
// null.
QWidget* mainWindow(int except) {
    QWidget* fallback = nullptr;
    for (const auto& [handle, record] : g_panels) {
        if (handle == except || record->isPage || record->parent != 0 || isPopup(handle) ||
            !record->window) {
            continue;
        }
        if (record->window->isVisible()) return record->window;
        if (!fallback) fallback = record->window;
    }
    return fallback;
}

void disposeObject(QObject* object) {
    if (!object) return;
    // The running callback may have come from this very object, so its deletion waits for the
    // event loop. Callers must drop their pointer in either case.
    if (callbackRunning()) {
        object->deleteLater();
    } else {
        delete object;
    }
}

} // namespace ui
