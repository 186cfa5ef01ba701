/*
 * Wraps simple Qt widgets as panel controls: a push button, a text message, a separator line and a
 * titled box. The button is the involved one: PressButton remembers a reported press in
 * m_pressHeld until a click or a loss clears it, and ButtonControl turns these three moments into
 * runtime events.
 */
#include "platform/ui/controls_basic.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace ui {

// Qt runs slots in connection order, so this clears the flag before handlers connected later see
// the click. The losePress that follows a release then finds nothing to report.
PressButton::PressButton() {
    connect(this, &QPushButton::clicked, this, [this] { m_pressHeld = false; });
}

void PressButton::mousePressEvent(QMouseEvent* event) {
    // The button is down before the callback runs, so a release that arrives while the
    // callback waits (processing events) still completes the click.
    QPushButton::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !isDown()) return;
    // Set before the callback, since a release handled inside it must find the press held.
    m_pressHeld = true;
    if (onLeftPress) onLeftPress();
}

void PressButton::mouseReleaseEvent(QMouseEvent* event) {
    QPushButton::mouseReleaseEvent(event); // clicks, when released over the button
    // Released over the button, the click has already cleared the flag; released outside, it is
    // still set and the press is reported lost.
    if (event->button() == Qt::LeftButton) losePress();
}

void PressButton::keyPressEvent(QKeyEvent* event) {
    const bool wasDown = isDown();
    QPushButton::keyPressEvent(event); // Space sets the button down (auto-repeat does not)
    // Counts only the change from up to down by Space, so a button already held by the mouse
    // reports no second press.
    if (!keyPressCounts || wasDown || !isDown() || event->key() != Qt::Key_Space) return;
    m_pressHeld = true;
    if (onLeftPress) onLeftPress();
}

void PressButton::keyReleaseEvent(QKeyEvent* event) {
    QPushButton::keyReleaseEvent(event); // clicks when Space is released on the down button
    // Auto-repeat can send releases while the key is still held; those do not end the press.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) losePress();
}

void PressButton::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    if (m_pressHeld) {
        setDown(false); // the release that follows no longer clicks
        losePress();
    }
}

void PressButton::hideEvent(QHideEvent* event) {
    QPushButton::hideEvent(event);
    // If losing focus has already ended the press, the flag is clear and nothing is reported
    // twice.
    if (m_pressHeld) {
        setDown(false);
        losePress();
    }
}

void PressButton::losePress() {
    if (!m_pressHeld) return;
    // Cleared before the callback, so a nested call returns at once and one press gives at most
    // one loss.
    m_pressHeld = false;
    if (onPressLost) onPressLost();
}

ButtonControl::ButtonControl(const ControlDef& def, int panel)
    : Control(def, panel), m_button(new PressButton) {
    // Keeps Enter in a dialog from triggering the button merely because it has focus.
    m_button->setAutoDefault(false);
    m_button->setFocusPolicy(Qt::StrongFocus);
    m_button->keyPressCounts = def.settings.value(QLatin1String("holdToRun")).toBool();
    m_button->onLeftPress = [this] { emitEvent(EVENT_LEFT_CLICK); };
    m_button->onPressLost = [this] { emitEvent(EVENT_PRESS_LOST); };
    // Connected after PressButton's own slot, so the press is already settled when the commit
    // callback runs.
    connect(m_button, &QPushButton::clicked, this, [this] { emitEvent(EVENT_COMMIT); });
    setWidgets(m_button, m_button);
}

void ButtonControl::showLabel(const QString& label) {
    m_button->setText(literalText(label));
    m_button->setAccessibleName(label);
}

MessageControl::MessageControl(const ControlDef& def, int panel)
    : Control(def, panel), m_text(new QLabel) {
    // Markup in a message, such as <b>, is shown as typed.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setWidgets(m_text, m_text);
    setString(def.settings.value(QLatin1String("text")).toString());
}

int MessageControl::setString(const QString& value) {
    m_text->setText(value);
    m_text->setAccessibleName(value);
    return UIE_NO_ERROR;
}

int MessageControl::getString(QString* value) const {
    *value = m_text->text();
    return UIE_NO_ERROR;
}

int MessageControl::textCount(TextSlot slot) const {
    return slot == TextSlot::Default ? 1 : 0;
}

bool MessageControl::text(TextSlot slot, int index, QString* out) const {
    if (slot != TextSlot::Default || index != 0) return false;
    *out = m_text->text();
    return true;
}

bool MessageControl::setText(TextSlot slot, int index, const QString& text) {
    if (slot != TextSlot::Default || index != 0) return false;
    // Goes through setString so that the accessible name follows the new text.
    setString(text);
    return true;
}

DecorationControl::DecorationControl(const ControlDef& def, int panel) : Control(def, panel) {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    setWidgets(line, line);
}

// Giving the grid its box as parent installs it as the box's layout. The box must stay declared
// before the grid in the class, because members are initialized in that order.
GroupControl::GroupControl(const ControlDef& def, int panel)
    : Control(def, panel), m_box(new QGroupBox), m_grid(new QGridLayout(m_box)) {
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(6);
    m_grid->setContentsMargins(10, 8, 10, 10);
    setWidgets(m_box, m_box);
}

void GroupControl::showLabel(const QString& label) {
    // A group box title treats '&' as a shortcut marker, unlike the accessible name.
    m_box->setTitle(literalText(label));
    m_box->setAccessibleName(label);
}

} // namespace ui
