// The handle tables: which panels and menu bars exist, what belongs to each, and the order of
// installed popups. Handles are never reused, so a stale handle stays invalid.
#pragma once

#include "platform/ui/ui_runtime.h"

#include <QPointer>
#include <QString>
#include <vector>

class QObject;
class QWidget;

namespace ui {

class Control;
class MenuBarModel;
class PanelWindow;

struct PanelRecord {
    int handle = 0;
    int parent = 0; // owning panel of a tab page, or the panel given to LoadPanel
    bool isPage = false;
    QPointer<PanelWindow> window;
    QString constantName;
    PanelCallbackPtr callback = nullptr;
    std::vector<Control*> controls; // file order, group contents after their group; owned
    std::vector<int> children;      // tab pages first, then panels loaded into this one
    int menuBar = 0;
    int charset = 0;

    Control* control(int id) const;
};

struct MenuBarRecord {
    int handle = 0;
    int panel = 0;
    MenuBarModel* model = nullptr; // owned
    int charset = 0;
};

PanelRecord* findPanel(int handle);
// A new record with a fresh handle.
PanelRecord* addPanel();
// Drops the records of a panel, its child panels and its menu bar (widgets are left alone).
void forgetPanel(int handle);
// Handles of all panels, oldest first.
std::vector<int> panelHandles();

MenuBarRecord* findMenuBar(int handle);
MenuBarRecord* addMenuBar(int panel, MenuBarModel* model);
// Drops a menu bar's record; deleteWidget also removes its QMenuBar from the window.
void forgetMenuBar(int handle, bool deleteWidget);

// Finds a control: UIE_BAD_HANDLE for an unknown panel, UIE_BAD_CONTROL for an unknown id.
int findControl(int panel, int ctrl, Control** out);

// Installed popups, the last installed on top.
void pushPopup(int panel);
bool removePopupEntry(int panel);
int topPopup();

// The main window: the oldest top-level panel other than `except`; nullptr if none.
QWidget* mainWindow(int except = 0);

// Deletes now, or later when a callback is running (it may belong to the object).
void disposeObject(QObject* object);

} // namespace ui
