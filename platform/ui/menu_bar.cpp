/*
 * Builds a Qt menu bar from its definition and keeps an entry by id for each menu and item,
 * holding the state the program has set. The constructor walks the definition recursively,
 * creating the Qt action first and then the entry that points to it. Later attribute calls find
 * the entry by id, change it and pass the change on to the action. A click takes the other
 * direction: it arrives in triggered, which puts the entry's check mark back and then sends the
 * menu event. Entries hold plain pointers to actions, so attribute changes and clicks need the
 * bar's actions to be alive.
 */
#include "platform/ui/menu_bar.h"

#include "platform/ui/control.h"
#include "platform/ui/event_dispatch.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace ui {

namespace {

void showChecked(QAction* action, bool checked) {
    // Only a checked item reserves room for a check mark.
    action->setCheckable(checked);
    // Has to come second, because an action can show a check mark only once it is checkable.
    action->setChecked(checked);
}

// Changes a copy of the action's font, so its family and size stay as they were.
void showBold(QAction* action, bool bold) {
    QFont font = action->font();
    font.setBold(bold);
    action->setFont(font);
}

} // namespace

// The bar is created without a parent and this class doesn't delete it. Whoever takes it over owns
// it, and m_bar turns null when it is destroyed.
MenuBarModel::MenuBarModel(int handle, int panel, const MenuBarDef& def)
    : m_handle(handle), m_panel(panel), m_constantName(def.constantName), m_bar(new QMenuBar) {
    for (const MenuItemDef& menuDef : def.menus) {
        QMenu* menu = m_bar->addMenu(literalText(menuDef.name));
        Entry& entry = addEntry(menuDef, menu->menuAction());
        m_menus.push_back(menuDef.id);
        // The entry's address is used while addItems inserts further entries. That works because
        // std::map leaves its elements in place on insertion; a container that moves them would
        // leave the pointer dangling.
        addItems(menu, menuDef.items, &entry);
    }
}

MenuBarModel::Entry& MenuBarModel::addEntry(const MenuItemDef& def, QAction* action) {
    // Ids must be unique across the whole bar, submenus included: a repeated id would find the
    // earlier entry here and redirect it to the new action.
    Entry& entry = m_entries[def.id];
    entry.action = action;
    entry.constantName = def.constantName;
    entry.name = def.name;
    entry.checked = def.checked;
    entry.bold = def.bold;
    entry.callback = def.callback;
    showChecked(action, def.checked);
    showBold(action, def.bold);
    action->setObjectName(def.constantName);
    return entry;
}

void MenuBarModel::addItems(QMenu* menu, const std::vector<MenuItemDef>& items, Entry* parent) {
    for (const MenuItemDef& item : items) {
        // A separator gets no entry and isn't listed among the children, so tree() leaves it out.
        if (item.separator) {
            menu->addSeparator();
            continue;
        }
        parent->children.push_back(item.id);
        // An item with items of its own becomes a submenu. It skips the code below, so it gets no
        // shortcut and choosing it sends no event.
        if (!item.items.empty()) {
            QMenu* submenu = menu->addMenu(literalText(item.name));
            Entry& entry = addEntry(item, submenu->menuAction());
            addItems(submenu, item.items, &entry);
            continue;
        }
        QAction* action = menu->addAction(literalText(item.name));
        addEntry(item, action);
        if (!item.shortcut.isEmpty()) {
            // From every window of the program, not only while the menu bar's has the keyboard.
            action->setShortcut(
                QKeySequence::fromString(item.shortcut, QKeySequence::PortableText));
            action->setShortcutContext(Qt::ApplicationShortcut);
        }
        const int id = item.id;
        // Captures the id and looks the entry up at the click. With this as the context object, Qt
        // drops the connection when the model is destroyed.
        connect(action, &QAction::triggered, this, [this, id] { triggered(id); });
    }
}

void MenuBarModel::triggered(int id) {
    Entry& entry = m_entries.at(id);
    // The check mark belongs to the program: undo the toggle Qt made on the click.
    showChecked(entry.action, entry.checked);
    // Sent last, so that the callback already finds the check mark as the program set it.
    sendMenuEvent(entry.callback, m_handle, id, m_panel);
}

int MenuBarModel::setIntAttribute(int itemId, int attribute, int value) {
    const auto it = m_entries.find(itemId);
    if (it == m_entries.end()) return UIE_BAD_INDEX;
    Entry& entry = it->second;
    if (attribute == ATTR_CHECKED) {
        entry.checked = value != 0;
        showChecked(entry.action, entry.checked);
    } else if (attribute == ATTR_BOLD) {
        entry.bold = value != 0;
        showBold(entry.action, entry.bold);
    } else if (attribute == ATTR_DIMMED) {
        // The entry doesn't record this state: the action alone holds it, and getIntAttribute
        // reads it back from there, inverted.
        entry.action->setEnabled(value == 0);
    } else {
        return UIE_BAD_ATTRIBUTE;
    }
    return UIE_NO_ERROR;
}

int MenuBarModel::setTextAttribute(int itemId, int attribute, const QString& value) {
    const auto it = m_entries.find(itemId);
    if (it == m_entries.end()) return UIE_BAD_INDEX;
    if (attribute != ATTR_ITEM_NAME) return UIE_BAD_ATTRIBUTE;
    // The name is kept as given and only the action gets the converted text, so getTextAttribute
    // returns exactly what was set.
    it->second.name = value;
    it->second.action->setText(literalText(value));
    return UIE_NO_ERROR;
}

// On an error *value is left untouched.
int MenuBarModel::getIntAttribute(int itemId, int attribute, int* value) const {
    const auto it = m_entries.find(itemId);
    if (it == m_entries.end()) return UIE_BAD_INDEX;
    const Entry& entry = it->second;
    switch (attribute) {
    case ATTR_CHECKED:
        *value = entry.checked ? 1 : 0;
        return UIE_NO_ERROR;
    case ATTR_BOLD:
        *value = entry.bold ? 1 : 0;
        return UIE_NO_ERROR;
    case ATTR_DIMMED:
        *value = entry.action->isEnabled() ? 0 : 1;
        return UIE_NO_ERROR;
    default:
        return UIE_BAD_ATTRIBUTE;
    }
}

int MenuBarModel::getTextAttribute(int itemId, int attribute, QString* value) const {
    // Id 0 stands for the bar itself, for this attribute only. It is tested before the lookup, so
    // an item with id 0 could not report its own constant name.
    if (itemId == 0 && attribute == ATTR_CONSTANT_NAME) {
        *value = m_constantName;
        return UIE_NO_ERROR;
    }
    const auto it = m_entries.find(itemId);
    if (it == m_entries.end()) return UIE_BAD_INDEX;
    if (attribute == ATTR_CONSTANT_NAME) {
        *value = it->second.constantName;
    } else if (attribute == ATTR_ITEM_NAME) {
        *value = it->second.name;
    } else {
        return UIE_BAD_ATTRIBUTE;
    }
    return UIE_NO_ERROR;
}

// Copies the entry and, depth first, everything below it. The id must exist, since at() throws
// otherwise.
MenuNode MenuBarModel::node(int id) const {
    const Entry& entry = m_entries.at(id);
    MenuNode result;
    result.id = id;
    result.constantName = entry.constantName.toStdString();
    result.name = entry.name.toStdString();
    for (int child : entry.children)
        result.children.push_back(node(child));
    return result;
}

std::vector<MenuNode> MenuBarModel::tree() const {
    std::vector<MenuNode> menus;
    // m_menus keeps the order of the definition, which the map, sorted by id, would lose: menus
    // defined as 20, 10 come out as 20, 10.
    for (int id : m_menus)
        menus.push_back(node(id));
    return menus;
}

} // namespace ui
