#include "platform/ui/panel_window.h"

#include "platform/ui/note_line.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

PanelWindow::PanelWindow(int handle, bool isPage, QWidget* parent)
    : QWidget(parent), m_handle(handle), m_layout(new QVBoxLayout(this)), m_grid(new QGridLayout) {
    const int margin = isPage ? 8 : 10;
    m_layout->setContentsMargins(margin, margin, margin, margin);
    m_layout->setSpacing(8);
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(8);
    // Stretch 1 gives the grid the spare height; the lines added below it later keep their own.
    m_layout->addLayout(m_grid, 1);
}

PanelWindow::~PanelWindow() {
    // Also when Qt deletes the window with its parent: its handle must not outlive it.
    if (onDestroyed) onDestroyed();
}

void PanelWindow::setMenuBar(QMenuBar* bar) {
    m_layout->setMenuBar(bar);
}

QStatusBar* PanelWindow::statusBar() {
    if (!m_status) {
        // Note and bar are made together, the note first so that it lies above; a set m_status
        // therefore means a set m_note.
        m_note = new NoteLine(this);
        m_layout->addWidget(m_note);
        m_status = new QStatusBar(this);
        m_status->setSizeGripEnabled(false);
        m_layout->addWidget(m_status);
    }
    return m_status;
}

void PanelWindow::showStatus(const QString& text, int timeoutMs) {
    // Called only so that m_note exists.
    statusBar();
    m_note->showNote(text, timeoutMs);
}

QString PanelWindow::statusText() const {
    return m_note ? m_note->note() : QString();
}

void PanelWindow::setMinimumFloor(QSize floor) {
    m_floor = floor;
    applyMinimum();
}

void PanelWindow::applyMinimum() {
    if (m_floor.isNull()) return; // Qt's own minimum: the layout's
    QSize needed = m_floor.expandedTo(m_layout->totalMinimumSize());
    // Wrapped texts (a readout, a long file name) need more height the narrower the window.
    if (m_layout->hasHeightForWidth())
        needed.setHeight(std::max(needed.height(), m_layout->totalHeightForWidth(width())));
    if (minimumSize() != needed) setMinimumSize(needed);
}

bool PanelWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The layout has just measured the controls again (new texts, a language change), or the
    // width changed what wrapped texts need.
    if ((event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) &&
        !m_floor.isNull())
        applyMinimum();
    return handled;
}

void PanelWindow::closeEvent(QCloseEvent* event) {
    // Refused before asking, so without a callback the window simply stays open.
    event->ignore();
    if (onCloseRequest) onCloseRequest();
}

} // namespace ui
