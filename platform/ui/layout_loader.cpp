/*
 * Loads one panel or menu bar out of a layout file. The file is read and checked, the resource
 * looked up, its definition copied to the caller, and each callback name in the copy resolved to a
 * pointer, going down through groups, tab pages and submenus. The first failure ends the load.
 * Both load functions return through finish, which pairs the code with the text that lastLoadError
 * hands out.
 */
#include "platform/ui/layout_loader.h"

#include "platform/ui/event_dispatch.h"
#include "platform/ui/layout_reader.h"

namespace ui {

namespace {

// Shared by panel and menu bar loads and overwritten by each, a success included, so read it
// before the next load.
QString g_lastError;

int finish(int code, const QString& detail) {
    g_lastError = detail;
    return code;
}

QString unknownCallback(const QString& name, const QString& owner) {
    return QStringLiteral("unknown callback \"%1\" of %2").arg(name, owner);
}

// Declared ahead because the two functions call each other: a panel has controls, and a tab
// control has panels as pages.
bool resolvePanel(PanelDef* def, QString* detail);

bool resolveControls(std::vector<ControlDef>* controls, QString* detail) {
    for (ControlDef& ctrl : *controls) {
        if (!resolveControlCallback(ctrl.callbackName, &ctrl.callback)) {
            *detail = unknownCallback(ctrl.callbackName, ctrl.constantName);
            return false;
        }
        if (!resolveControls(&ctrl.children, detail)) return false;
        for (PanelDef& page : ctrl.pages) {
            if (!resolvePanel(&page, detail)) return false;
        }
    }
    return true;
}

bool resolvePanel(PanelDef* def, QString* detail) {
    if (!resolvePanelCallback(def->callbackName, &def->callback)) {
        *detail = unknownCallback(def->callbackName, def->constantName);
        return false;
    }
    return resolveControls(&def->controls, detail);
}

bool resolveItems(std::vector<MenuItemDef>* items, QString* detail) {
    for (MenuItemDef& item : *items) {
        // The reader stops at a separator's flag, so there is no callback name or submenu to
        // resolve.
        if (item.separator) continue;
        if (!resolveMenuCallback(item.callbackName, &item.callback)) {
            *detail = unknownCallback(item.callbackName, item.constantName);
            return false;
        }
        if (!resolveItems(&item.items, detail)) return false;
    }
    return true;
}

QString noResource(const char* what, int resource, const char* fileName) {
    return QStringLiteral("%1: no %2 with resource %3")
        .arg(layoutFilePath(fileName), QLatin1String(what))
        .arg(resource);
}

} // namespace

int loadPanelDef(const char* fileName, int resource, PanelDef* out) {
    const LayoutResult layout = readLayoutFile(fileName);
    if (layout.error != UIE_NO_ERROR) return finish(layout.error, layout.detail);
    // def points into layout, which ends with this function; hence the copy into *out.
    const PanelDef* def = findPanelResource(layout.document, resource);
    if (!def) return finish(UIE_NO_RESOURCE, noResource("panel", resource, fileName));
    *out = *def;
    QString detail;
    // On failure *out already holds the definition with only some callbacks resolved, so the
    // return code decides whether it may be used.
    if (!resolvePanel(out, &detail)) return finish(UIE_UNKNOWN_CALLBACK, detail);
    return finish(UIE_NO_ERROR, QString());
}

int loadMenuBarDef(const char* fileName, int resource, MenuBarDef* out) {
    const LayoutResult layout = readLayoutFile(fileName);
    if (layout.error != UIE_NO_ERROR) return finish(layout.error, layout.detail);
    const MenuBarDef* def = findMenuBarResource(layout.document, resource);
    if (!def) return finish(UIE_NO_RESOURCE, noResource("menu bar", resource, fileName));
    *out = *def;
    QString detail;
    if (!resolveItems(&out->menus, &detail)) return finish(UIE_UNKNOWN_CALLBACK, detail);
    return finish(UIE_NO_ERROR, QString());
}

QString lastLoadError() {
    return g_lastError;
}

} // namespace ui
