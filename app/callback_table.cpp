/*
 * Binds the callback names of the window definition file to the functions that answer them. Three
 * constant maps hold the names, one each for controls, panels and menu items, because the three
 * kinds of callback have different pointer types. ProgramCallbacks wraps each map in a lookup that
 * gives the function for a name, or null for a name the map lacks. The maps live as long as the
 * program and never change, so the lookups can refer to them instead of copying them.
 */
#include "app/callback_table.h"
#include "app/event_log_window.h"

#include "app/manual.h"
#include "app/port_selector.h"
#include "app/safety_hooks.h"
#include "app/service_bundle.h"
#include "app/vortana_morvex.h"
#include "commissioning/capture_tools.h"
#include "commissioning/data_acquisition.h"
#include "commissioning/motion_test.h"
#include "commissioning/status_poll.h"
#include "commissioning/step_test.h"
#include "commissioning/trend_window.h"
#include "link/connection.h"
#include "link_diagnostics/drive_finder.h"
#include "link_diagnostics/link_diagnostics.h"
#include "link_diagnostics/traffic_monitor.h"
#include "localization/language_selection.h"
#include "params/drive_commands.h"
#include "params/parameter_editing.h"
#include "params/parameter_files.h"
#include "safety/backups_window.h"
#include "safety/compare_window.h"
#include "safety/safety_menu.h"

#include <map>
#include <string>

namespace {

// Fn is a function pointer type, which lets one template serve all three maps. The table is
// captured by reference, so it must outlive the returned lookup; a map local to a function would
// leave the lookup dangling.
template <typename Fn>
std::function<Fn(const std::string&)> lookupIn(const std::map<std::string, Fn>& table) {
    return [&table](const std::string& name) -> Fn {
        auto it = table.find(name);
        return it == table.end() ? nullptr : it->second;
    };
}

// The key must match the name in the definition file to the letter, case included. The function
// may be named differently: connect_CB is bound to ConnectAndNoteLink, which wraps the function of
// that name. If a key is entered twice, the map keeps only one entry and gives no error.
const std::map<std::string, CtrlCallbackPtr> kControlCallbacks{
    {"quitCB", quitCB},
    {"HelpCB", HelpCB},
    {"connect_CB", ConnectAndNoteLink},
    {"TIMERCB", TIMERCB},
    {"ParaSet_CB1", ParaSet_CB1},
    {"ParaSet_CB2", ParaSet_CB2},
    {"ParaSet_CB3", ParaSet_CB3},
    {"ParaSet_CB4", ParaSet_CB4},
    {"ParaSet_CB5", ParaSet_CB5},
    {"ParaSet_CB6", ParaSet_CB6},
    {"SaveToDriver_CB", SaveToDriver_CB},
    {"RestparametersCB", RestparametersCB},
    {"SaveToDisk_CB", SaveToDisk_CB},
    {"LoadFromDisk_CB", LoadFromDisk_CB},
    {"MotionTestCB", MotionTestCB},
    {"ClearPulCntCB", ClearPulCntCB},
    {"iStepTest_CB", iStepTest_CB},
    {"DataAcq_CB", DataAcq_CB},
    {"updatemaker", updatemaker},
    {"PortSelectorCB", PortSelectorCB},
    {"BackupsWindowCB", BackupsWindowCB},
    {"CompareWindowCB", CompareWindowCB},
    {"MonitorControlCB", MonitorControlCB},
    {"MonitorTimerCB", MonitorTimerCB},
    {"FinderControlCB", FinderControlCB},
    {"TrendControlCB", TrendControlCB},
    {"TrendTimerCB", TrendTimerCB},
    {"EventLogControlCB", EventLogControlCB},
};

const std::map<std::string, PanelCallbackPtr> kPanelCallbacks{
    {"panelCB", panelCB},
    {"BackupsPanelCB", BackupsPanelCB},
    {"ComparePanelCB", ComparePanelCB},
    {"MonitorPanelCB", MonitorPanelCB},
    {"FinderPanelCB", FinderPanelCB},
    {"TrendPanelCB", TrendPanelCB},
    {"EventLogPanelCB", EventLogPanelCB},
};

const std::map<std::string, MenuCallbackPtr> kMenuCallbacks{
    {"SetLanguageEN", SetLanguageEN},
    {"SetLanguageDE", SetLanguageDE},
    {"Openwebsite", Openwebsite},
    {"OpenManual", OpenManual},
    {"ShowBackupsWindow", ShowBackupsWindow},
    {"ShowCompareWindow", ShowCompareWindow},
    {"ExportParametersCsv", ExportParametersCsv},
    {"ToggleAutomaticBackups", ToggleAutomaticBackups},
    {"SaveCapture_CB", SaveCapture_CB},
    {"LoadCapture_CB", LoadCapture_CB},
    {"ClearOverlays_CB", ClearOverlays_CB},
    {"CreateReport_CB", CreateReport_CB},
    {"OpenTrafficMonitor", OpenTrafficMonitor},
    {"OpenDriveFinder", OpenDriveFinder},
    {"StartTraceFile", StartTraceFile},
    {"StopTraceFile", StopTraceFile},
    {"OpenTrendWindow", OpenTrendWindow},
    {"ToggleTrendFromStartup", ToggleTrendFromStartup},
    {"OpenTrendRecording", OpenTrendRecording},
    {"OpenEventLog", OpenEventLog},
    {"WriteServiceBundle_CB", WriteServiceBundle_CB},
};

} // namespace

// The order control, panel, menu follows the members of CallbackLookup. The maps are filled during
// static initialization, so use the lookups only once main has started.
CallbackLookup ProgramCallbacks() {
    return {lookupIn(kControlCallbacks), lookupIn(kPanelCallbacks), lookupIn(kMenuCallbacks)};
}
