// The stall benchmarks' window: the tool's main window from the build folder, shown as the tool
// shows it.
#pragma once

#include "app/vortana_morvex.h"
#include "platform/ui/resource_path.h"
#include "platform/ui/ui_runtime.h"
#include "state/window_handles.h"
#include "support/popup_recorder.h"

#include <cstdio>
#include <string>

// Loads and shows the main window of the build's window file, its popups recorded and answered
// by `popups` from now on. False, with a line on stderr, when it did not load.
inline bool showToolWindow(PopupRecorder& popups) {
    SetResourceFolder(MORVEX_BINARY_DIR);
    popups.startRecording();
    if (LoadMainWindow((std::string(MORVEX_BINARY_DIR) + "/Vortana_Morvex.uir").c_str()) != 0) {
        std::fprintf(stderr, "the window did not load\n");
        return false;
    }
    DisplayPanel(PanelHandle);
    return true;
}
