/*
 * Fills a table widget that lives inside a panel's group control and reads it back. Each entry
 * point goes through tableOf, which resolves panel and control, checks that the control is a group
 * and finds the table by object name, so no table pointer is kept between calls. SetTableColumns
 * makes the table; the other entry points report UIE_BAD_CONTROL until it has run. Column widths
 * are fitted after each row fill and whenever the viewport changes size.
 */
#include "platform/ui/table_control.h"

#include "platform/ui/controls_basic.h"
#include "platform/ui/ui_registry.h"
#include "platform/ui/ui_runtime.h"

#include <QAbstractItemView>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>
#include <vector>

namespace {

constexpr auto kTableName = "table";

// Columns as wide as their contents while the table has room; when it has not, the widest give
// way (their cells elided, whole in the tooltip) so that every column stays in sight.
void fitColumns(QTableWidget* table) {
    QHeaderView* header = table->horizontalHeader();
    // Off while measuring, else the last column would count with its stretched width instead of
    // that of its contents; on again at the end to fill the space left over.
    header->setStretchLastSection(false);
    table->resizeColumnsToContents();
    const int columns = table->columnCount();
    const int room = table->viewport()->width();
    std::vector<int> wanted(static_cast<size_t>(std::max(columns, 0)));
    int total = 0;
    for (int c = 0; c < columns; ++c) {
        wanted[static_cast<size_t>(c)] = table->columnWidth(c);
        total += table->columnWidth(c);
    }
    // Lower a common cap until the columns fit; none below its header's width.
    for (int cap = room, step = 0; room > 0 && total > room && step < 64; ++step) {
        // With room 300 and columns wanting 300 and 100, the cap goes 270, 243, 218, 196 and the
        // total 370, 343, 318, 296, which fits; narrow columns keep their width. The step limit
        // ends the loop when the headers alone need more than the room.
        cap = cap * 9 / 10;
        total = 0;
        for (int c = 0; c < columns; ++c) {
            const int least = header->sectionSizeHint(c);
            // The header's width is applied last, so it wins over the cap.
            const int width = std::max(std::min(wanted[static_cast<size_t>(c)], cap), least);
            table->setColumnWidth(c, width);
            total += width;
        }
    }
    header->setStretchLastSection(true);
}

// Refits the columns at each resize of the viewport. It is a child of the table and goes with it.
class ColumnFitter : public QObject {
public:
    explicit ColumnFitter(QTableWidget* table)
        : QObject(table), m_table(table), m_viewport(table->viewport()) {
        m_viewport->installEventFilter(this);
    }
    // The viewport is compared as it was kept: while the table is being destroyed its events
    // still come, and the table can no longer be asked for it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == m_viewport) fitColumns(m_table);
        // False lets the table handle the event as well.
        return false;
    }

private:
    QTableWidget* m_table;
    QObject* m_viewport;
};

// The group control's table, made when asked to; nullptr when ctrl is no group.
QTableWidget* tableOf(int panel, int ctrl, bool make, int* error) {
    ui::Control* control = nullptr;
    *error = ui::findControl(panel, ctrl, &control);
    if (*error != UIE_NO_ERROR) return nullptr;
    if (control->kind() != ui::CtrlKind::Group) {
        *error = UIE_BAD_ATTRIBUTE;
        return nullptr;
    }
    auto* group = static_cast<ui::GroupControl*>(control);
    // Searched by name, so a second call finds the table made by the first.
    auto* table = group->widget()->findChild<QTableWidget*>(kTableName);
    if (!table && make) {
        table = new QTableWidget;
        table->setObjectName(kTableName);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->verticalHeader()->setVisible(false);
        table->setAccessibleName(group->widget()->accessibleName());
        table->setTextElideMode(Qt::ElideRight);
        new ColumnFitter(table);
        group->grid()->addWidget(table, 0, 0);
    }
    if (!table) *error = UIE_BAD_CONTROL;
    return table;
}

QTableWidgetItem* cell(const std::string& text, bool marked) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setToolTip(item->text()); // whole when the column is narrower
    if (marked) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
        item->setBackground(QColor(0xFF, 0xE2, 0xB4));
        item->setForeground(QColor(0x20, 0x20, 0x20));
    }
    // The mark is also kept as data, because GetTableRows reads it from there and not from font or
    // colour.
    item->setData(Qt::UserRole, marked);
    return item;
}

} // namespace

int SetTableColumns(int panel, int ctrl, const std::vector<std::string>& headers) {
    int error = 0;
    QTableWidget* table = tableOf(panel, ctrl, true, &error);
    if (!table) return error;
    QStringList labels;
    for (const std::string& h : headers)
        labels << QString::fromStdString(h);
    // The group's label may have changed with the language since the table was made.
    if (QWidget* group = table->parentWidget()) table->setAccessibleName(group->accessibleName());
    // The count comes first: labels beyond the current number of columns would be dropped.
    table->setColumnCount(static_cast<int>(labels.size()));
    table->setHorizontalHeaderLabels(labels);
    table->horizontalHeader()->setStretchLastSection(true);
    return UIE_NO_ERROR;
}

int SetTableRows(int panel, int ctrl, const std::vector<std::vector<std::string>>& rows,
                 const std::vector<bool>& marked) {
    int error = 0;
    QTableWidget* table = tableOf(panel, ctrl, false, &error);
    if (!table) return error;
    // Removes the cells but keeps the headers set by SetTableColumns.
    table->clearContents();
    table->setRowCount(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        // marked may be shorter than rows; the rows beyond its end are unmarked.
        const bool mark = r < marked.size() && marked[r];
        for (int c = 0; c < table->columnCount(); ++c) {
            // The column count rules: with three columns a row of one text gets two empty cells,
            // and a row of five loses its last two.
            const std::string text = c < static_cast<int>(rows[r].size()) ? rows[r][c] : "";
            table->setItem(static_cast<int>(r), c, cell(text, mark));
        }
    }
    // Only now, as the widths come from the new contents.
    fitColumns(table);
    return UIE_NO_ERROR;
}

int GetSelectedTableRow(int panel, int ctrl, int* row) {
    int error = 0;
    QTableWidget* table = tableOf(panel, ctrl, false, &error);
    if (!table) return error;
    // Selection goes by single whole rows, so the first selected cell tells the row.
    const QList<QTableWidgetItem*> selected = table->selectedItems();
    *row = selected.isEmpty() ? -1 : selected.first()->row();
    return UIE_NO_ERROR;
}

int SelectTableRow(int panel, int ctrl, int row) {
    int error = 0;
    QTableWidget* table = tableOf(panel, ctrl, false, &error);
    if (!table) return error;
    // Valid rows are 0 to rowCount - 1, so an empty table refuses every index and a refused call
    // leaves the selection as it was.
    if (row < 0 || row >= table->rowCount()) return UIE_BAD_INDEX;
    table->selectRow(row);
    return UIE_NO_ERROR;
}

int GetTableRows(int panel, int ctrl, std::vector<std::vector<std::string>>* rows,
                 std::vector<bool>* marked) {
    int error = 0;
    QTableWidget* table = tableOf(panel, ctrl, false, &error);
    if (!table) return error;
    rows->clear();
    marked->clear();
    for (int r = 0; r < table->rowCount(); ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem* item = table->item(r, c);
            cells.push_back(item ? item->text().toStdString() : std::string());
        }
        rows->push_back(cells);
        // SetTableRows gives all cells of a row the same mark, so the first one speaks for the
        // row.
        const QTableWidgetItem* first = table->item(r, 0);
        marked->push_back(first && first->data(Qt::UserRole).toBool());
    }
    return UIE_NO_ERROR;
}
