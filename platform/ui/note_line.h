// The status line's note: one line of the window's width of its own, above the status bar
// whose fields it never shares. A note longer than the line is cut with "…"; its whole text,
// with the few notes before it, is in the tooltip and the accessible description.
#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>

namespace ui {

class NoteLine : public QLabel {
public:
    explicit NoteLine(QWidget* parent = nullptr);

    // Shows text (empty: clears it); it goes away by itself after timeoutMs (0: stays).
    void showNote(const QString& text, int timeoutMs);
    QString note() const { return m_note; }
    // The notes shown before, newest first, each with the time it came ("HH:mm:ss  text").
    QStringList history() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    static constexpr size_t kHistory = 5;
    QString m_note;
    std::deque<QString> m_history;
    QTimer m_expiry;
};

} // namespace ui
