#include "platform/ui/note_line.h"

#include <QTime>
#include <QToolTip>

namespace ui {

NoteLine::NoteLine(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("statusNote"));
    // Its width is the window's, never the text's: a long note must not widen the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setMinimumHeight(fontMetrics().height() + 4);
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFocusPolicy(Qt::TabFocus); // the keyboard reaches it, and so its whole text
    m_expiry.setSingleShot(true);
    connect(&m_expiry, &QTimer::timeout, this, [this] { showNote(QString(), 0); });
}

void NoteLine::showNote(const QString& text, int timeoutMs) {
    m_expiry.stop();
    if (!text.isEmpty() && text != m_note) {
        m_history.push_front(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) +
                             QStringLiteral("  ") + text);
        if (m_history.size() > kHistory) m_history.pop_back();
    }
    m_note = text;
    if (!text.isEmpty() && timeoutMs > 0) m_expiry.start(timeoutMs);
    fit();
}

QStringList NoteLine::history() const {
    return QStringList(m_history.begin(), m_history.end());
}

void NoteLine::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

// The note as far as it fits; the tooltip holds it whole, then the earlier ones.
void NoteLine::fit() {
    const QString shown =
        fontMetrics().elidedText(m_note, Qt::ElideRight, std::max(0, contentsRect().width()));
    if (shown != text()) setText(shown);
    QString tip;
    if (!m_note.isEmpty()) tip = QStringLiteral("<p><b>%1</b></p>").arg(m_note.toHtmlEscaped());
    for (size_t i = m_note.isEmpty() ? 0 : 1; i < m_history.size(); ++i)
        tip += QStringLiteral("<p>%1</p>").arg(m_history[i].toHtmlEscaped());
    setToolTip(tip);
    setAccessibleName(m_note);
    setAccessibleDescription(history().join(QLatin1Char('\n')));
}

} // namespace ui
