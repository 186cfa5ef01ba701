/*
 * Resolves callback names through the lookup that SetCallbackLookup installs, and calls the
 * resulting pointers. The send functions skip a null pointer and otherwise hold a CallbackScope
 * for the length of the call, so callbackRunning stays true until the outermost callback returns.
 * Modal popups have a separate count. The lookup and both counts are globals without a lock.
 */
#include "platform/ui/event_dispatch.h"

namespace ui {

namespace {

CallbackLookup g_lookup;
int g_callbackDepth = 0;
int g_modalPopups = 0;

// Counts the callbacks in progress, also when they nest inside each other's waits.
class CallbackScope {
public:
    CallbackScope() { ++g_callbackDepth; }
    ~CallbackScope() { --g_callbackDepth; }
};

template <typename Ptr>
bool resolve(const std::function<Ptr(const std::string&)>& lookup, const QString& name, Ptr* out) {
    *out = nullptr;
    // An empty name means that no callback is wanted and succeeds with a null pointer; false is
    // left for a name that cannot be found.
    if (name.isEmpty()) return true;
    if (!lookup) return false;
    *out = lookup(name.toStdString());
    return *out != nullptr;
}

} // namespace

bool resolveControlCallback(const QString& name, CtrlCallbackPtr* out) {
    return resolve(g_lookup.control, name, out);
}

bool resolvePanelCallback(const QString& name, PanelCallbackPtr* out) {
    return resolve(g_lookup.panel, name, out);
}

bool resolveMenuCallback(const QString& name, MenuCallbackPtr* out) {
    return resolve(g_lookup.menu, name, out);
}

int sendControlEvent(CtrlCallbackPtr callback, int panel, int ctrl, int event, int data1,
                     int data2) {
    if (!callback) return 0;
    CallbackScope scope;
    return callback(panel, ctrl, event, nullptr, data1, data2);
}

int sendPanelEvent(PanelCallbackPtr callback, int panel, int event, int data1, int data2) {
    if (!callback) return 0;
    CallbackScope scope;
    return callback(panel, event, nullptr, data1, data2);
}

void sendMenuEvent(MenuCallbackPtr callback, int menuBar, int item, int panel) {
    if (!callback) return;
    CallbackScope scope;
    callback(menuBar, item, nullptr, panel);
}

bool callbackRunning() {
    return g_callbackDepth > 0;
}

ModalPopupScope::ModalPopupScope() {
    ++g_modalPopups;
}
ModalPopupScope::~ModalPopupScope() {
    --g_modalPopups;
}

bool modalPopupOpen() {
    return g_modalPopups > 0;
}

} // namespace ui

void SetCallbackLookup(const CallbackLookup& lookup) {
    // Pointers resolved earlier stay as they are; the new lookup serves later names.
    ui::g_lookup = lookup;
}
