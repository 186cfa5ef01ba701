// Command buttons, text messages, separator lines and group boxes.
#pragma once

#include "platform/ui/control.h"

#include <QPushButton>
#include <functional>

class QGridLayout;
class QGroupBox;
class QLabel;

namespace ui {

// A push button that also reports the left mouse press itself, and a press that ended without
// a click. A keyboard press (Space) counts as a press only when keyPressCounts is set (hold-to-run
// buttons: the release of Space then clicks, as the mouse release does).
class PressButton : public QPushButton {
public:
    PressButton();
    std::function<void()> onLeftPress;
    std::function<void()> onPressLost;
    bool keyPressCounts = false;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void losePress();

    bool m_pressHeld = false; // a left press reported, and neither clicked nor lost since
};

// EVENT_LEFT_CLICK on the left press, EVENT_COMMIT when released over the button (or
// pressed from the keyboard), EVENT_PRESS_LOST when a press ends any other way. A hold-to-run
// button relies on a press being followed by exactly one of the other two.
class ButtonControl : public Control {
public:
    ButtonControl(const ControlDef& def, int panel);
    int category() const override { return CTRL_CAT_LABEL; }

protected:
    void showLabel(const QString& label) override;

private:
    PressButton* m_button;
};

class MessageControl : public Control {
public:
    MessageControl(const ControlDef& def, int panel);
    int category() const override { return CTRL_CAT_MESSAGE; }
    int setString(const QString& value) override;
    int getString(QString* value) const override;
    int textCount(TextSlot slot) const override;
    bool text(TextSlot slot, int index, QString* out) const override;
    bool setText(TextSlot slot, int index, const QString& text) override;

protected:
    bool hasLabel() const override { return false; }
    void showLabel(const QString&) override {}

private:
    QLabel* m_text;
};

class DecorationControl : public Control {
public:
    DecorationControl(const ControlDef& def, int panel);
    int category() const override { return CTRL_CAT_NO_TEXT; }

protected:
    bool hasLabel() const override { return false; }
};

// A framed box titled with the label; its controls sit in its own grid.
class GroupControl : public Control {
public:
    GroupControl(const ControlDef& def, int panel);
    int category() const override { return CTRL_CAT_LABEL; }
    QGridLayout* grid() const { return m_grid; }

protected:
    void showLabel(const QString& label) override;

private:
    QGroupBox* m_box;
    QGridLayout* m_grid;
};

} // namespace ui
