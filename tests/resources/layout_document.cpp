/*
 * Parses the layout file into a map from window name to JSON object and answers queries by walking
 * those objects. Layout() runs read() on first use and keeps the result for the rest of the
 * process. If the file cannot be opened or parsed, error is set and the map stays empty, so
 * queries return empty results and callers should check error first. Groups and menus are trees in
 * the file, and the collect helpers flatten them parent first.
 */
#include "layout_document.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// A group comes before its members: group G holding A and B, followed by C, gives G, A, B, C.
// Pages of a tab control are not entered, since each page is a window of its own.
void collect(const QJsonArray& list, std::vector<QJsonObject>& out) {
    for (const QJsonValue& v : list) {
        const QJsonObject c = v.toObject();
        out.push_back(c);
        if (c.value("kind").toString() == "group") collect(c.value("controls").toArray(), out);
    }
}

void addTabPages(LayoutDocument& doc, const QJsonObject& panel) {
    std::vector<QJsonObject> all;
    // Searching the flattened list also finds a tab control that sits inside a group.
    collect(panel.value("controls").toArray(), all);
    for (const QJsonObject& c : all) {
        if (c.value("kind").toString() != "tab") continue;
        for (const QJsonValue& page : c.value("pages").toArray()) {
            const std::string name = page.toObject().value("constantName").toString().toStdString();
            // Pages share one map with the panels, so their names must differ from panel names and
            // from each other; a repeated name replaces the earlier entry.
            doc.windows[name] = page.toObject();
        }
    }
}

LayoutDocument read() {
    LayoutDocument doc;
    QFile file(LayoutPath());
    if (!file.open(QIODevice::ReadOnly)) {
        doc.error = "cannot open " + LayoutPath().toStdString();
        return doc;
    }
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Valid JSON with an array at the top is refused as well, because everything below reads
    // members of an object.
    if (parseError.error != QJsonParseError::NoError || !json.isObject()) {
        doc.error = "not a JSON object: " + parseError.errorString().toStdString() + " at offset " +
                    std::to_string(parseError.offset);
        return doc;
    }
    doc.root = json.object();
    // A missing "panels" key gives an empty array, which leaves the map empty without setting
    // error.
    for (const QJsonValue& v : doc.root.value("panels").toArray()) {
        const QJsonObject panel = v.toObject();
        const std::string name = panel.value("constantName").toString().toStdString();
        doc.windows[name] = panel;
        addTabPages(doc, panel);
    }
    return doc;
}

void collectMenu(const QJsonArray& list, std::vector<QJsonObject>& out) {
    for (const QJsonValue& v : list) {
        const QJsonObject entry = v.toObject();
        out.push_back(entry);
        // Every entry is descended into; one without "items" gives an empty array and ends the
        // recursion.
        collectMenu(entry.value("items").toArray(), out);
    }
}

} // namespace

QString LayoutPath() {
    // The macro must expand to a string literal, as it is joined with the file name at compile
    // time.
    return QStringLiteral(MORVEX_RESOURCE_DIR "/Vortana_Morvex.uir");
}

const LayoutDocument& Layout() {
    // Changes made to the file after the first call are not seen by this process.
    static const LayoutDocument doc = read();
    return doc;
}

std::vector<QJsonObject> LayoutDocument::controls(const std::string& window) const {
    std::vector<QJsonObject> out;
    // An unknown window name gives an empty list.
    auto it = windows.find(window);
    if (it != windows.end()) collect(it->second.value("controls").toArray(), out);
    return out;
}

QJsonObject LayoutDocument::control(const std::string& window, int id) const {
    // The first match wins. A control without an id reads as 0, so only ids above 0 identify a
    // control.
    for (const QJsonObject& c : controls(window))
        if (c.value("id").toInt() == id) return c;
    return {};
}

QJsonObject LayoutDocument::menuBar(int resource) const {
    for (const QJsonValue& v : root.value("menuBars").toArray())
        if (v.toObject().value("resource").toInt() == resource) return v.toObject();
    return {};
}

std::vector<QJsonObject> MenuEntries(const QJsonObject& menuBar) {
    std::vector<QJsonObject> out;
    collectMenu(menuBar.value("menus").toArray(), out);
    return out;
}

const std::set<std::string>& ControlCallbackNames() {
    // The layout tests reject a control callback that is not listed here, so a new one has to be
    // added. Names are compared with their exact case.
    static const std::set<std::string> names{
        "quitCB", "HelpCB", "connect_CB", "TIMERCB", "updatemaker", "DataAcq_CB",
        "RestparametersCB", "SaveToDriver_CB", "LoadFromDisk_CB", "SaveToDisk_CB", "ParaSet_CB1",
        "ParaSet_CB2", "ParaSet_CB3", "ParaSet_CB4", "ParaSet_CB5", "ParaSet_CB6", "iStepTest_CB",
        "MotionTestCB", "ClearPulCntCB", "PortSelectorCB",
        // the parameter-safety windows
        "BackupsWindowCB", "CompareWindowCB",
        // The diagnostics windows.
        "MonitorControlCB", "MonitorTimerCB", "FinderControlCB",
        // The event log window.
        "EventLogControlCB",
        // The trend window.
        "TrendControlCB", "TrendTimerCB"};
    return names;
}

const std::set<std::string>& PanelCallbackNames() {
    static const std::set<std::string> names{"panelCB",        "BackupsPanelCB", "ComparePanelCB",
                                             "MonitorPanelCB", "FinderPanelCB",  "EventLogPanelCB",
                                             "TrendPanelCB"};
    return names;
}

const std::set<std::string>& MenuCallbackNames() {
    static const std::set<std::string> names{
        "SetLanguageEN", "SetLanguageDE", "Openwebsite", "ShowBackupsWindow", "ShowCompareWindow",
        "ExportParametersCsv", "ToggleAutomaticBackups", "SaveCapture_CB", "LoadCapture_CB",
        "ClearOverlays_CB", "CreateReport_CB", "OpenTrafficMonitor", "OpenDriveFinder",
        "StartTraceFile", "StopTraceFile", "OpenEventLog", "WriteServiceBundle_CB",
        "OpenTrendWindow", "ToggleTrendFromStartup", "OpenTrendRecording",
        // the user manual
        "OpenManual"};
    return names;
}
