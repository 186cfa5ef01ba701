/*
 * Builds a panel depth first: its record is registered, its window made, then its controls are
 * created and placed, with groups filling a grid of their own and tab pages going through the same
 * window building again. Handles tie the results together, as a record lists its pages and child
 * panels and they name their parent. The window's callbacks keep just the handle and look the
 * record up when needed.
 */
#include "platform/ui/panel_builder.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/control_tab.h"
#include "platform/ui/controls_basic.h"
#include "platform/ui/event_dispatch.h"
#include "platform/ui/panel_window.h"
#include "platform/ui/ui_registry.h"
#include "platform/ui/widget_factory.h"

#include <QGridLayout>
#include <algorithm>

namespace ui {

namespace {

// Places cells in a grid; a control without a row goes below everything placed so far.
class GridFiller {
public:
    explicit GridFiller(QGridLayout* grid) : m_grid(grid) {}
    void place(QWidget* cell, const ControlDef& def) {
        if (!cell) return;
        // With rows 0 to 2 taken, a control with row -1 and rowSpan 2 goes to row 3, and the next
        // free row is 5. One then placed at row 1 leaves it at 5.
        const int row = def.row >= 0 ? def.row : m_nextRow;
        m_grid->addWidget(cell, row, def.col, def.rowSpan, def.colSpan);
        m_nextRow = std::max(m_nextRow, row + def.rowSpan);
    }

private:
    QGridLayout* m_grid;
    int m_nextRow = 0;
};

int buildWindow(const PanelDef& def, int parent, bool isPage, QWidget* parentWidget);

// record is used again after nested pages were registered, so addPanel must leave existing records
// where they are. The casts rely on createControl returning the class that matches def.kind.
void addControl(PanelRecord* record, const ControlDef& def, GridFiller* grid) {
    Control* ctrl = createControl(def, record->handle);
    record->controls.push_back(ctrl);
    grid->place(ctrl->cell(), def);
    if (def.kind == CtrlKind::Tab) {
        auto* tab = static_cast<TabControl*>(ctrl);
        for (const PanelDef& pageDef : def.pages) {
            const int page = buildWindow(pageDef, record->handle, true, nullptr);
            tab->addPage(page, findPanel(page)->window);
            record->children.push_back(page);
        }
    } else if (def.kind == CtrlKind::Group) {
        // Children count their rows from 0 in the group's grid, but join the same record's control
        // list, after the group.
        GridFiller inner(static_cast<GroupControl*>(ctrl)->grid());
        for (const ControlDef& child : def.children)
            addControl(record, child, &inner);
    }
}

void applyStretch(QGridLayout* grid, const PanelDef& def) {
    for (size_t i = 0; i < def.columnStretch.size(); ++i) {
        grid->setColumnStretch(static_cast<int>(i), def.columnStretch[i]);
    }
    for (size_t i = 0; i < def.rowStretch.size(); ++i) {
        grid->setRowStretch(static_cast<int>(i), def.rowStretch[i]);
    }
}

int buildWindow(const PanelDef& def, int parent, bool isPage, QWidget* parentWidget) {
    PanelRecord* record = addPanel();
    const int handle = record->handle;
    record->parent = parent;
    record->isPage = isPage;
    record->constantName = def.constantName;
    record->callback = def.callback;
    auto* window = new PanelWindow(handle, isPage, parentWidget);
    window->onDestroyed = [handle] { forgetPanel(handle); };
    if (parentWidget) window->setWindowFlag(Qt::Window); // its own window, kept above parent
    record->window = window;
    window->setWindowTitle(def.title);
    // Set before the resize, which Qt holds to the minimum: a width of 300 with minWidth 400
    // becomes 400.
    window->setMinimumFloor(QSize(def.minWidth, def.minHeight));
    if (def.width > 0 && def.height > 0) window->resize(def.width, def.height);
    window->onCloseRequest = [handle] {
        if (const PanelRecord* panel = findPanel(handle)) {
            sendPanelEvent(panel->callback, handle, EVENT_CLOSE);
        }
    };
    applyStretch(window->grid(), def);
    GridFiller grid(window->grid());
    for (const ControlDef& ctrl : def.controls)
        addControl(record, ctrl, &grid);
    return handle;
}

} // namespace

// A parentPanel that is not registered counts as 0 and gives a top-level window. The new handle
// joins the parent's children once the panel is complete.
int buildPanel(const PanelDef& def, int parentPanel) {
    installAccessibility();
    const PanelRecord* parent = findPanel(parentPanel);
    const int handle =
        buildWindow(def, parent ? parentPanel : 0, false, parent ? parent->window.data() : nullptr);
    if (PanelRecord* parentRecord = findPanel(parentPanel)) {
        parentRecord->children.push_back(handle);
    }
    return handle;
}

} // namespace ui
