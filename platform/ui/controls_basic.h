// Command buttons, text messages, separator lines and group boxes.
#pragma once

#include "platform/ui/control.h"

#include <QPushButton>
#include <functional>

class QGridLayout;
class QGroupBox;
class QLabel;

namespace ui {

// A push button that also reports the left mouse press itself (keyboard presses do not
// count as one).
class PressButton : public QPushButton {
public:
    std::function<void()> onLeftPress;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// EVENT_LEFT_CLICK on the left press, EVENT_COMMIT when released over the button (or
// pressed from the keyboard). A hold-to-run button relies on exactly this pair.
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
