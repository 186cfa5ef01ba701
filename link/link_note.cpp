#include "link/link_note.h"

#include "platform/ui/ui_runtime.h"
#include "state/window_handles.h"

namespace {

std::string g_shown; // the note about the link now in the status line, if any

} // namespace

void ShowLinkStateNote(const std::string& text) {
    g_shown = text;
    SetPanelStatusText(PanelHandle, text.c_str(), 0);
}

void ClearLinkStateNote() {
    if (g_shown.empty()) return;
    std::string current;
    GetPanelStatusText(PanelHandle, &current);
    if (current == g_shown) SetPanelStatusText(PanelHandle, "", 0);
    g_shown.clear();
}
