// A label on a window's status bar whose text comes from its caller, asked again every
// intervalMs and at each refresh, so that it follows what it tells (and the language in force).
#pragma once

#include <QLabel>

#include <functional>
#include <string>

class QTimer;

class PolledLabel : public QLabel {
public:
    // hideWhenEmpty: an empty text hides the label (else it shows nothing).
    PolledLabel(std::function<std::string()> text, int intervalMs, bool hideWhenEmpty,
                QWidget* parent);
    // Asks for the text again now.
    void refresh();

private:
    std::function<std::string()> m_text;
    bool m_hideWhenEmpty;
    QTimer* m_timer;
};
