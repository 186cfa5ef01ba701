/*
 * Shows what a callback returns, asked once on construction and then by a timer the label owns.
 */
#include "platform/ui/polled_label.h"

#include <QTimer>

#include <algorithm>

PolledLabel::PolledLabel(std::function<std::string()> text, int intervalMs, bool hideWhenEmpty,
                         QWidget* parent)
    : QLabel(parent), m_text(std::move(text)), m_hideWhenEmpty(hideWhenEmpty),
      m_timer(new QTimer(this)) {
    connect(m_timer, &QTimer::timeout, this, [this] { refresh(); });
    // Shorter intervals, zero and negative ones included, become 50 ms.
    m_timer->start(std::max(50, intervalMs));
    refresh();
}

void PolledLabel::refresh() {
    const QString now = QString::fromStdString(m_text());
    // Comes before the comparison: a new label's text is already empty, so an empty first answer
    // would otherwise return without hiding it.
    if (m_hideWhenEmpty) setVisible(!now.isEmpty());
    if (now == text()) return;
    setText(now);
    setAccessibleName(now);
}
