// Read access to the window definition file for the layout tests: its windows by constant name
// (the top-level panels and the pages of the main window's tab control), their controls with
// those of their groups, and the menu bars.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <map>
#include <set>
#include <string>
#include <vector>

struct LayoutDocument {
    QJsonObject root;
    std::string error;                          // empty when the file was read and parsed
    std::map<std::string, QJsonObject> windows; // "PANEL", "PROGRESS", "TAB1".."TAB6"

    // Controls of a window, those inside groups included, in file order.
    std::vector<QJsonObject> controls(const std::string& window) const;
    // The control with this id on the window (also inside a group), or an empty object.
    QJsonObject control(const std::string& window, int id) const;
    // The menu bar with this resource id, or an empty object.
    QJsonObject menuBar(int resource) const;
};

// The layout file of the source tree, read once.
const LayoutDocument& Layout();
// Path of the layout file of the source tree.
QString LayoutPath();

// Every menu and item of a menu bar, depth first.
std::vector<QJsonObject> MenuEntries(const QJsonObject& menuBar);

// The names of the program's callbacks, by the signature they have.
const std::set<std::string>& ControlCallbackNames();
const std::set<std::string>& PanelCallbackNames();
const std::set<std::string>& MenuCallbackNames();
