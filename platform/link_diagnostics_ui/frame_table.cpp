#include "platform/link_diagnostics_ui/frame_table.h"

#include "platform/ui/control.h"
#include "platform/ui/controls_basic.h"
#include "platform/ui/ui_registry.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace {

class FrameModel : public QAbstractTableModel {
public:
    explicit FrameModel(FrameTableSource source, QObject* parent)
        : QAbstractTableModel(parent), m_source(std::move(source)) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : m_rows;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= m_rows) return {};
        if (role != Qt::DisplayRole && role != Qt::ForegroundRole) return {};
        const FrameTableRow row = m_source.row(static_cast<size_t>(index.row()));
        if (role == Qt::ForegroundRole)
            return row.fault ? QVariant(QBrush(QColor(0xC0, 0x20, 0x20))) : QVariant();
        const auto column = static_cast<size_t>(index.column());
        return column < row.cells.size() ? QString::fromStdString(row.cells[column]) : QString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= static_cast<int>(m_headers.size()))
            return QAbstractTableModel::headerData(section, orientation, role);
        return QString::fromStdString(m_headers[static_cast<size_t>(section)]);
    }

    void setHeaders(const std::vector<std::string>& headers) {
        beginResetModel();
        m_headers = headers;
        endResetModel();
    }
    // A reset when rows went (cleared, filtered anew, or the ring turned), else an append.
    void refresh() {
        const int now = static_cast<int>(std::min<size_t>(m_source.count(), INT32_MAX));
        if (now > m_rows) {
            beginInsertRows({}, m_rows, now - 1);
            m_rows = now;
            endInsertRows();
        } else {
            beginResetModel();
            m_rows = now;
            endResetModel();
        }
    }

private:
    FrameTableSource m_source;
    std::vector<std::string> m_headers;
    int m_rows = 0;
};

QTableView* tableIn(int panel, int groupCtrl) {
    ui::Control* control = nullptr;
    if (ui::findControl(panel, groupCtrl, &control) != UIE_NO_ERROR) return nullptr;
    if (!control->widget()) return nullptr;
    return control->widget()->findChild<QTableView*>(QStringLiteral("frameTable"));
}

FrameModel* modelOf(QTableView* view) {
    return view ? static_cast<FrameModel*>(view->model()) : nullptr;
}

} // namespace

int AttachFrameTable(int panel, int groupCtrl, FrameTableSource source) {
    ui::Control* control = nullptr;
    if (const int status = ui::findControl(panel, groupCtrl, &control); status != UIE_NO_ERROR)
        return status;
    if (control->kind() != ui::CtrlKind::Group) return UIE_BAD_CONTROL;
    auto* group = static_cast<ui::GroupControl*>(control);
    auto* view = new QTableView(group->widget());
    view->setObjectName(QStringLiteral("frameTable"));
    view->setModel(new FrameModel(std::move(source), view));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->verticalHeader()->setVisible(false);
    // Every row the same height: the view never measures 100,000 rows.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setMinimumSize(800, 260);
    group->grid()->addWidget(view, 0, 0);
    return UIE_NO_ERROR;
}

int SetFrameTableHeaders(int panel, int groupCtrl, const std::vector<std::string>& headers,
                         const std::vector<int>& widths) {
    QTableView* view = tableIn(panel, groupCtrl);
    if (!view) return UIE_BAD_CONTROL;
    modelOf(view)->setHeaders(headers);
    const int digit = view->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const QFontMetrics header = view->horizontalHeader()->fontMetrics();
    for (size_t column = 0; column + 1 < headers.size() && column < widths.size(); ++column) {
        // Wide enough for its contents and its header.
        const int title = header.horizontalAdvance(QString::fromStdString(headers[column])) + 16;
        view->setColumnWidth(static_cast<int>(column), std::max(widths[column] * digit, title));
    }
    return UIE_NO_ERROR;
}

int RefreshFrameTable(int panel, int groupCtrl) {
    QTableView* view = tableIn(panel, groupCtrl);
    if (!view) return UIE_BAD_CONTROL;
    QScrollBar* bar = view->verticalScrollBar();
    const bool following = bar->value() >= bar->maximum();
    modelOf(view)->refresh();
    if (following) view->scrollToBottom();
    return UIE_NO_ERROR;
}

int FrameTableRowCount(int panel, int groupCtrl) {
    QTableView* view = tableIn(panel, groupCtrl);
    return view ? modelOf(view)->rowCount() : UIE_BAD_CONTROL;
}

std::string FrameTableCell(int panel, int groupCtrl, int row, int column) {
    QTableView* view = tableIn(panel, groupCtrl);
    if (!view) return {};
    return view->model()->index(row, column).data().toString().toStdString();
}
