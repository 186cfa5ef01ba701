// Windows: loading, showing, discarding, popups, tab pages and panel attributes.
#include "platform/ui/control_tab.h"
#include "platform/ui/layout_loader.h"
#include "platform/ui/panel_builder.h"
#include "platform/ui/panel_window.h"
#include "platform/ui/ui_desktop.h"
#include "platform/ui/ui_registry.h"
#include "platform/ui/ui_runtime.h"

#include <QApplication>

using namespace ui;

namespace {

// Widgets need a QApplication. The cast gives null both when there is no application object and
// when it is a plain QCoreApplication.
bool guiReady() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Finds a tab control for the tab functions below. *tab is written only on success, after the kind
// test that makes the static_cast valid.
int findTab(int panel, int ctrl, TabControl** tab) {
    Control* control = nullptr;
    const int error = findControl(panel, ctrl, &control);
    if (error != UIE_NO_ERROR) return error;
    if (control->kind() != CtrlKind::Tab) return UIE_BAD_CONTROL;
    *tab = static_cast<TabControl*>(control);
    return UIE_NO_ERROR;
}

// A panel that is a window of its own (not a tab page).
PanelRecord* findWindowPanel(int panel) {
    PanelRecord* record = findPanel(panel);
    // Callers such as HidePanel use record->window without testing it again, so the window test
    // must stay here.
    return record && !record->isPage && record->window ? record : nullptr;
}

// The size is settled first because the centre depends on it. The window's rect starts at 0,0, so
// its centre is the offset from its top left corner: a 200 by 100 window has the offset 99,49, and
// over an owner centred at 500,400 it moves to 401,351.
void centerOver(QWidget* window, const QWidget* owner) {
    window->adjustSize();
    const QRect area = owner->frameGeometry();
    window->move(area.center() - window->rect().center());
}

} // namespace

int LoadPanel(int parentPanel, const char* fileName, int resourceId) {
    if (!guiReady()) return UIE_NOT_INITIALIZED;
    // Parent 0 asks for a top-level panel. Any other parent must be a window of its own, so a tab
    // page is refused.
    if (parentPanel != 0 && !findWindowPanel(parentPanel)) return UIE_BAD_HANDLE;
    PanelDef def;
    const int error = loadPanelDef(fileName, resourceId, &def);
    return error != UIE_NO_ERROR ? error : buildPanel(def, parentPanel);
}

std::string GetLastLoadError() {
    return lastLoadError().toStdString();
}

// Also brings a window that is already visible to the front. A tab page succeeds with nothing
// done, while HidePanel refuses it.
int DisplayPanel(int panel) {
    const PanelRecord* record = findPanel(panel);
    if (!record || !record->window) return UIE_BAD_HANDLE;
    if (record->isPage) return UIE_NO_ERROR; // shown by its tab
    record->window->show();
    record->window->raise();
    record->window->activateWindow();
    return UIE_NO_ERROR;
}

int HidePanel(int panel) {
    const PanelRecord* record = findWindowPanel(panel);
    if (!record) return UIE_BAD_HANDLE;
    record->window->hide();
    return UIE_NO_ERROR;
}

int DiscardPanel(int panel) {
    const PanelRecord* record = findWindowPanel(panel);
    if (!record) return UIE_BAD_HANDLE;
    // forgetPanel destroys the record, so the window pointer is taken out first. The QPointer
    // turns null if the window is destroyed along the way, hence the test below.
    const QPointer<PanelWindow> window = record->window;
    forgetPanel(panel);
    if (window) {
        // Hidden at once, because disposeObject only schedules the deletion while a callback is
        // running.
        window->hide();
        disposeObject(window);
    }
    return UIE_NO_ERROR;
}

int InstallPopup(int panel) {
    const PanelRecord* record = findWindowPanel(panel);
    if (!record) return UIE_BAD_HANDLE;
    PanelWindow* window = record->window;
    // The popup itself is left out of the search for an owner. Qt::Dialog keeps it a separate
    // window instead of a child drawn inside the owner. setParent hides the widget, so it must
    // come before show().
    if (QWidget* owner = mainWindow(panel); owner && window->parentWidget() != owner) {
        window->setParent(owner, Qt::Dialog);
    }
    // Qt does not apply a change of modality to a window that is already visible, so this also
    // belongs before show().
    window->setWindowModality(Qt::ApplicationModal);
    if (window->parentWidget()) centerOver(window, window->parentWidget());
    pushPopup(panel);
    window->show();
    window->raise();
    window->activateWindow();
    return UIE_NO_ERROR;
}

int RemovePopup(int panel) {
    // Panel 0 means the newest popup. With none open the target stays 0, which is no panel's
    // handle, so the call ends in UIE_BAD_HANDLE.
    const int target = panel == 0 ? topPopup() : panel;
    const PanelRecord* record = findPanel(target);
    // A panel that exists but was not installed as a popup is refused too, and its window stays as
    // it is.
    if (!record || !removePopupEntry(target)) return UIE_BAD_HANDLE;
    if (PanelWindow* window = record->window) {
        window->hide();
        // The panel stays loaded, so the modality is reset; otherwise a later DisplayPanel would
        // block the other windows.
        window->setWindowModality(Qt::NonModal);
    }
    return UIE_NO_ERROR;
}

int GetPanelHandleFromTabPage(int panel, int ctrl, int index, int* pageHandle) {
    TabControl* tab = nullptr;
    const int error = findTab(panel, ctrl, &tab);
    if (error != UIE_NO_ERROR) return error;
    const int page = tab->pageHandle(index);
    // The tab answers 0 for an index without a page. pageHandle may be null, which leaves a plain
    // test of whether the page exists.
    if (page == 0) return UIE_BAD_INDEX;
    if (pageHandle) *pageHandle = page;
    return UIE_NO_ERROR;
}

int SetActiveTabPage(int panel, int ctrl, int index) {
    TabControl* tab = nullptr;
    const int error = findTab(panel, ctrl, &tab);
    return error != UIE_NO_ERROR ? error : tab->setActivePage(index);
}

int GetActiveTabPage(int panel, int ctrl, int* index) {
    TabControl* tab = nullptr;
    const int error = findTab(panel, ctrl, &tab);
    if (error != UIE_NO_ERROR) return error;
    if (index) *index = tab->activePage();
    return UIE_NO_ERROR;
}

int SetTabPageAttribute(int panel, int ctrl, int index, int attribute, int value) {
    TabControl* tab = nullptr;
    const int error = findTab(panel, ctrl, &tab);
    if (error != UIE_NO_ERROR) return error;
    if (attribute != ATTR_DIMMED) return UIE_BAD_ATTRIBUTE;
    // Any value other than 0 dims the page.
    return tab->setPageDimmed(index, value != 0);
}

int GetTabPageAttribute(int panel, int ctrl, int index, int attribute, int* value) {
    TabControl* tab = nullptr;
    const int error = findTab(panel, ctrl, &tab);
    if (error != UIE_NO_ERROR) return error;
    if (attribute != ATTR_DIMMED || !value) return UIE_BAD_ATTRIBUTE;
    bool dimmed = false;
    const int result = tab->pageDimmed(index, &dimmed);
    if (result == UIE_NO_ERROR) *value = dimmed ? 1 : 0;
    return result;
}

int SetPanelAttribute(int panel, int attribute, int value) {
    PanelRecord* record = findPanel(panel);
    if (!record || !record->window) return UIE_BAD_HANDLE;
    switch (attribute) {
    case ATTR_VISIBLE:
        // A tab page follows the rules of these two functions: 1 succeeds without effect and 0
        // gives UIE_BAD_HANDLE.
        return value ? DisplayPanel(panel) : HidePanel(panel);
    case ATTR_DIMMED:
        // Dimmed is the opposite of enabled: 1 disables the whole window and 0 enables it.
        record->window->setEnabled(value == 0);
        return UIE_NO_ERROR;
    case ATTR_CHARSET:
        record->charset = value;
        return UIE_NO_ERROR;
    default:
        return UIE_BAD_ATTRIBUTE;
    }
}

int SetPanelAttribute(int panel, int attribute, const char* value) {
    const PanelRecord* record = findPanel(panel);
    if (!record || !record->window) return UIE_BAD_HANDLE;
    if (attribute != ATTR_TITLE || !value) return UIE_BAD_ATTRIBUTE;
    // A page's title is its tab label: the tab follows the title.
    record->window->setWindowTitle(QString::fromUtf8(value));
    return UIE_NO_ERROR;
}

int SetPanelStatusText(int panel, const char* text, int timeoutMs) {
    const PanelRecord* record = findPanel(panel);
    if (!record || !record->window) return UIE_BAD_HANDLE;
    // Null text is shown as an empty status.
    record->window->showStatus(QString::fromUtf8(text ? text : ""), timeoutMs);
    return UIE_NO_ERROR;
}

int GetPanelStatusText(int panel, std::string* text) {
    const PanelRecord* record = findPanel(panel);
    if (!record || !record->window || !text) return UIE_BAD_HANDLE;
    *text = record->window->statusText().toStdString();
    return UIE_NO_ERROR;
}

int GetPanelAttribute(int panel, int attribute, int* value) {
    const PanelRecord* record = findPanel(panel);
    if (!record || !record->window) return UIE_BAD_HANDLE;
    if (!value) return UIE_BAD_ATTRIBUTE;
    switch (attribute) {
    // Qt calls a widget visible only if its ancestors are too, so a page inside a hidden window
    // reads 0.
    case ATTR_VISIBLE:
        *value = record->window->isVisible() ? 1 : 0;
        return UIE_NO_ERROR;
    // Qt disables child widgets together with their parent, so a page inside a dimmed window reads
    // 1.
    case ATTR_DIMMED:
        *value = record->window->isEnabled() ? 0 : 1;
        return UIE_NO_ERROR;
    case ATTR_CHARSET:
        *value = record->charset;
        return UIE_NO_ERROR;
    default:
        return UIE_BAD_ATTRIBUTE;
    }
}

int GetPanelAttribute(int panel, int attribute, std::string* value) {
    const PanelRecord* record = findPanel(panel);
    if (!record || !record->window) return UIE_BAD_HANDLE;
    if (!value) return UIE_BAD_ATTRIBUTE;
    switch (attribute) {
    case ATTR_TITLE:
        *value = record->window->windowTitle().toStdString();
        return UIE_NO_ERROR;
    // The constant name can be read but not set: the text setter accepts only ATTR_TITLE.
    case ATTR_CONSTANT_NAME:
        *value = record->constantName.toStdString();
        return UIE_NO_ERROR;
    default:
        return UIE_BAD_ATTRIBUTE;
    }
}
