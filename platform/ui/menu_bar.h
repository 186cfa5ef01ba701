// A menu bar built from its definition: menus, items and submenus known by id, with their
// constant names, names, check marks and bold faces. Choosing an item calls its callback.
#pragma once

#include "platform/ui/layout_model.h"
#include "platform/ui/text_slots.h"

#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <map>
#include <vector>

class QAction;
class QMenu;

namespace ui {

class MenuBarModel : public QObject {
public:
    MenuBarModel(int handle, int panel, const MenuBarDef& def);

    QMenuBar* menuBar() const { return m_bar; }
    const QString& constantName() const { return m_constantName; }

    // itemId is a menu's or an item's id (they share one id space).
    int setIntAttribute(int itemId, int attribute, int value);
    int setTextAttribute(int itemId, int attribute, const QString& value);
    int getIntAttribute(int itemId, int attribute, int* value) const;
    int getTextAttribute(int itemId, int attribute, QString* value) const;
    std::vector<MenuNode> tree() const;

private:
    struct Entry {
        QAction* action = nullptr; // a menu's own action for menus and submenus
        QString constantName;
        QString name;
        bool checked = false;
        bool bold = false;
        MenuCallbackPtr callback = nullptr;
        std::vector<int> children;
    };

    void addItems(QMenu* menu, const std::vector<MenuItemDef>& items, Entry* parent);
    Entry& addEntry(const MenuItemDef& def, QAction* action);
    void triggered(int id);
    MenuNode node(int id) const;

    int m_handle;
    int m_panel;
    QString m_constantName;
    QPointer<QMenuBar> m_bar;
    std::map<int, Entry> m_entries;
    std::vector<int> m_menus;
};

} // namespace ui
