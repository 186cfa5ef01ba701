// Menu bars: loading one onto a panel and its menu and item attributes.
#include "platform/ui/layout_loader.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/panel_window.h"
#include "platform/ui/ui_registry.h"
#include "platform/ui/ui_runtime.h"

#include <QApplication>

using namespace ui;

// Returns the new bar's handle, which is 1 or more, or an error code. The definition is loaded
// before the old bar is touched, so a failed load leaves the panel with the menu it had.
int LoadMenuBar(int panel, const char* fileName, int resourceId) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return UIE_NOT_INITIALIZED;
    PanelRecord* record = findPanel(panel);
    if (!record || record->isPage || !record->window) return UIE_BAD_HANDLE;
    MenuBarDef def;
    const int error = loadMenuBarDef(fileName, resourceId, &def);
    if (error != UIE_NO_ERROR) return error;
    if (record->menuBar) {
        // The window lets go of the old bar before its record and model go. forgetMenuBar also
        // resets record->menuBar to 0.
        record->window->setMenuBar(nullptr);
        forgetMenuBar(record->menuBar, true);
    }
    // The record is added without a model because the model's constructor needs the handle. The
    // attribute functions use record->model unchecked, so nothing may look this bar up before the
    // next line has run.
    MenuBarRecord* bar = addMenuBar(panel, nullptr);
    bar->model = new MenuBarModel(bar->handle, panel, def);
    record->window->setMenuBar(bar->model->menuBar());
    record->menuBar = bar->handle;
    return bar->handle;
}

int SetMenuBarAttribute(int menuBar, int itemId, int attribute, int value) {
    MenuBarRecord* record = findMenuBar(menuBar);
    if (!record) return UIE_BAD_HANDLE;
    // The character set of the bar as a whole (item 0) is only stored in the record; everything
    // else goes to the model.
    if (itemId == 0 && attribute == ATTR_CHARSET) {
        record->charset = value;
        return UIE_NO_ERROR;
    }
    return record->model->setIntAttribute(itemId, attribute, value);
}

int SetMenuBarAttribute(int menuBar, int itemId, int attribute, const char* value) {
    MenuBarRecord* record = findMenuBar(menuBar);
    if (!record) return UIE_BAD_HANDLE;
    if (!value) return UIE_BAD_ATTRIBUTE;
    return record->model->setTextAttribute(itemId, attribute, QString::fromUtf8(value));
}

int GetMenuBarAttribute(int menuBar, int itemId, int attribute, int* value) {
    const MenuBarRecord* record = findMenuBar(menuBar);
    if (!record) return UIE_BAD_HANDLE;
    if (!value) return UIE_BAD_ATTRIBUTE;
    // Mirrors the setter: the model is not asked for a value that the record holds.
    if (itemId == 0 && attribute == ATTR_CHARSET) {
        *value = record->charset;
        return UIE_NO_ERROR;
    }
    return record->model->getIntAttribute(itemId, attribute, value);
}

int GetMenuBarAttribute(int menuBar, int itemId, int attribute, std::string* value) {
    const MenuBarRecord* record = findMenuBar(menuBar);
    if (!record) return UIE_BAD_HANDLE;
    if (!value) return UIE_BAD_ATTRIBUTE;
    QString text;
    const int result = record->model->getTextAttribute(itemId, attribute, &text);
    if (result == UIE_NO_ERROR) *value = text.toStdString();
    return result;
}
