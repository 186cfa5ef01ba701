/*
 * Carries the main window's placement, the port and the baud rate between the panel's controls and
 * the user settings. Both directions work on PanelHandle, so the panel has to be loaded.
 */
#include "app/session.h"

#include "app/port_selector.h"
#include "app/vortana_morvex.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/user_settings.h"
#include "state/control_ids.h"
#include "state/window_handles.h"

#include <string>

void RestoreSession() {
    RestorePanelPlacement(PanelHandle, kMainWindowSetting);
    const std::string baud = GetUserSetting(kLastBaudSetting);
    if (!baud.empty()) {
        // std::stoi throws on text that is no number or is out of range; the loaded rate then
        // stays.
        try {
            SetCtrlVal(PanelHandle, PANEL_BAUDRATE, std::stoi(baud)); // ignored if not offered
        } catch (const std::exception&) {
        }
    }
    FillPortSelector();
}

void SaveSession() {
    SavePanelPlacement(PanelHandle, kMainWindowSetting);
    const std::string port = SelectedPortDevice();
    // With no port selected, the one kept earlier stays in the settings.
    if (!port.empty()) SetUserSetting(kLastPortSetting, port);
    int baud = 0;
    if (GetCtrlVal(PanelHandle, PANEL_BAUDRATE, &baud) == 0)
        SetUserSetting(kLastBaudSetting, std::to_string(baud));
}
