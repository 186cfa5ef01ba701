// Delivery of events to the program's callbacks: finding callbacks by name, calling them one
// at a time, and the gate that holds timer ticks back while a modal popup is open.
#pragma once

#include "platform/ui/ui_runtime.h"

#include <QString>

namespace ui {

// Resolve a callback name through the lookup given to SetCallbackLookup. An empty name means
// "no callback" and succeeds with nullptr; an unknown name fails.
bool resolveControlCallback(const QString& name, CtrlCallbackPtr* out);
bool resolvePanelCallback(const QString& name, PanelCallbackPtr* out);
bool resolveMenuCallback(const QString& name, MenuCallbackPtr* out);

// Call a callback if there is one; return its result (0 without a callback).
int sendControlEvent(CtrlCallbackPtr callback, int panel, int ctrl, int event, int data1 = 0,
                     int data2 = 0);
int sendPanelEvent(PanelCallbackPtr callback, int panel, int event, int data1 = 0, int data2 = 0);
void sendMenuEvent(MenuCallbackPtr callback, int menuBar, int item, int panel);

// True while any callback is running (windows discarded meanwhile are deleted later).
bool callbackRunning();

// Marks a modal message, confirmation or file popup as open for its lifetime.
class ModalPopupScope {
public:
    ModalPopupScope();
    ~ModalPopupScope();
    ModalPopupScope(const ModalPopupScope&) = delete;
    ModalPopupScope& operator=(const ModalPopupScope&) = delete;
};
bool modalPopupOpen();

} // namespace ui
