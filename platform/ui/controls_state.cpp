/*
 * Draws an on/off toggle and a lamp as custom widgets and wraps them, together with a Qt progress
 * bar, as controls behind one get/set interface. Values from code pass through setInt or setReal
 * into the widget; in the other direction only the switch reports user input, turning the button's
 * toggled signal into EVENT_COMMIT. Switch and lamp keep their state in the widget and read it
 * back from there, while the progress control holds the exact value itself, because its bar knows
 * only whole steps.
 */
#include "platform/ui/controls_state.h"

#include "platform/ui/controls_input.h"
#include "platform/ui/layout_schema.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QRadialGradient>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr int kTextGap = 8;
// QProgressBar counts in integers, so the real span is mapped onto this many steps, each a tenth
// of a percent.
constexpr int kProgressSteps = 1000;

QColor colorFromRgb(int rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFF));
}

} // namespace

// ---- toggle switch ----------------------------------------------------------------------

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

void ToggleSwitch::setStateTexts(const QString& onText, const QString& offText) {
    m_onText = onText;
    m_offText = offText;
    // The size hint depends on the texts, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize ToggleSwitch::trackSize() const {
    const int height = std::max(16, fontMetrics().height());
    return {height * 2, height};
}

// Measures the wider of the two texts, so toggling never changes the size. With a font height of
// 20 and texts 18 and 22 wide, the hint is 40 + 8 + 22 + 4 = 74 by 26.
QSize ToggleSwitch::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const int textWidth =
        std::max(metrics.horizontalAdvance(m_onText), metrics.horizontalAdvance(m_offText));
    const QSize track = trackSize();
    return {track.width() + kTextGap + textWidth + 4, track.height() + 6};
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize size = trackSize();
    // Starting at x = 1 leaves a pixel for the focus outline, which is drawn one pixel outside the
    // track.
    const QRectF track(1, (height() - size.height()) / 2.0, size.width(), size.height());
    const QPalette& pal = palette();
    QColor trackColor = isChecked() ? pal.color(QPalette::Highlight) : QColor(0x9a, 0xa0, 0xa6);
    if (!isEnabled()) trackColor.setAlpha(90);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, track.height() / 2.0, track.height() / 2.0);

    // The knob keeps 2 pixels of track around it: a track 40 by 20 gives a knob of 16, at x = 3
    // when off and at 41 - 16 - 2 = 23 when on.
    const double knob = track.height() - 4.0;
    const double knobX = isChecked() ? track.right() - knob - 2.0 : track.left() + 2.0;
    painter.setBrush(isEnabled() ? QColor(Qt::white) : QColor(0xf0, 0xf0, 0xf0));
    painter.drawEllipse(QRectF(knobX, track.top() + 2.0, knob, knob));

    if (hasFocus()) {
        painter.setPen(QPen(pal.color(QPalette::Highlight).darker(130), 1.0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track.adjusted(-1, -1, 1, 1), track.height() / 2.0,
                                track.height() / 2.0);
    }
    painter.setPen(
        pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QRectF textRect(track.right() + kTextGap, 0, width() - track.right() - kTextGap,
                          height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     isChecked() ? m_onText : m_offText);
}

// ---- LED --------------------------------------------------------------------------------

LedIndicator::LedIndicator(QWidget* parent)
    : QWidget(parent), m_onColor(0x2e, 0xcc, 0x40), m_offColor(0x4a, 0x4f, 0x55) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus); // a screen reader user reaches it with Tab
}

void LedIndicator::setOn(bool on) {
    // Setting the same state again neither repaints nor repeats the announcement to a screen
    // reader.
    if (on == m_on) return;
    m_on = on;
    update();
    // Screen readers hear the change as the indicator's checked state and value.
    QAccessible::State changed;
    // This flag names the state that changed, not its new value, so it is true for switching off
    // as well.
    changed.checked = true;
    QAccessibleStateChangeEvent stateEvent(this, changed);
    QAccessible::updateAccessibility(&stateEvent);
    QAccessibleValueChangeEvent valueEvent(this, on ? 1 : 0);
    QAccessible::updateAccessibility(&valueEvent);
}

void LedIndicator::setStale(bool stale) {
    m_stale = stale;
    update();
}

void LedIndicator::setColors(const QColor& on, const QColor& off) {
    m_onColor = on;
    m_offColor = off;
    update();
}

QSize LedIndicator::sizeHint() const {
    const int side = std::max(14, fontMetrics().height());
    return {side, side};
}

void LedIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height()) - 2.0;
    const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    QColor base = m_on ? m_onColor : m_offColor;
    if (m_stale) {
        // Stale replaces the hue but keeps the brightness, so on and off can still be told apart:
        // the default colours become grey 127 for on and 78 for off before both are lightened.
        // m_on itself is unaffected.
        const int grey = qGray(base.rgb());
        base = QColor(grey, grey, grey).lighter(140);
    }
    // The centre of the gradient sits up and to the left of the lamp's own, which makes the
    // highlight look like light falling on a dome.
    QRadialGradient gradient(circle.center() - QPointF(side / 5.0, side / 5.0), side / 1.4);
    gradient.setColorAt(0.0, base.lighter(m_on ? 160 : 130));
    gradient.setColorAt(1.0, base);
    painter.setPen(QPen(base.darker(170), 1.0));
    painter.setBrush(gradient);
    painter.drawEllipse(circle);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle.adjusted(-0.5, -0.5, 0.5, 0.5));
    }
}

// ---- switch -----------------------------------------------------------------------------

SwitchControl::SwitchControl(const ControlDef& def, int panel)
    : Control(def, panel), m_switch(new ToggleSwitch),
      m_onText(def.settings.value(QLatin1String("onText")).toString(QStringLiteral("On"))),
      m_offText(def.settings.value(QLatin1String("offText")).toString(QStringLiteral("Off"))) {
    m_switch->setStateTexts(m_onText, m_offText);
    // Set before the signal is connected, so the initial state sends no EVENT_COMMIT.
    m_switch->setChecked(def.settings.value(QLatin1String("value")).toInt(0) != 0);
    // Every change by the user (mouse, keyboard, assistive technology) toggles; changes from
    // code block the signal.
    connect(m_switch, &QAbstractButton::toggled, this, [this] {
        // Inside a click the button holds its own repaint back until the click ends; the
        // callback may run long (a recording), so the new state is painted now.
        m_switch->update();
        emitEvent(EVENT_COMMIT);
    });
    setLabelledWidget(m_switch);
}

int SwitchControl::setInt(int value) {
    const QSignalBlocker blocker(m_switch);
    m_switch->setChecked(value != 0);
    return UIE_NO_ERROR;
}

// The value is rounded before it is tested against zero: 0.4 switches off, 0.5 switches on, and
// NaN counts as off.
int SwitchControl::setReal(double value) {
    return setInt(roundToInt(value));
}

int SwitchControl::getInt(int* value) const {
    *value = m_switch->isChecked() ? 1 : 0;
    return UIE_NO_ERROR;
}

int SwitchControl::getReal(double* value) const {
    *value = m_switch->isChecked() ? 1.0 : 0.0;
    return UIE_NO_ERROR;
}

int SwitchControl::textCount(TextSlot slot) const {
    if (slot == TextSlot::OnText || slot == TextSlot::OffText) return 1;
    return Control::textCount(slot);
}

bool SwitchControl::text(TextSlot slot, int index, QString* out) const {
    if (slot != TextSlot::OnText && slot != TextSlot::OffText) {
        return Control::text(slot, index, out);
    }
    if (index != 0) return false;
    *out = slot == TextSlot::OnText ? m_onText : m_offText;
    return true;
}

bool SwitchControl::setText(TextSlot slot, int index, const QString& text) {
    if (slot != TextSlot::OnText && slot != TextSlot::OffText) {
        return Control::setText(slot, index, text);
    }
    if (index != 0) return false;
    (slot == TextSlot::OnText ? m_onText : m_offText) = text;
    // The widget holds its own copies for painting, while text() answers from the members here, so
    // both must be updated together.
    m_switch->setStateTexts(m_onText, m_offText);
    return true;
}

// Links the two text attributes to the slots that text() and setText() serve; other attributes go
// to the base class.
bool SwitchControl::slotForAttribute(int attribute, TextSlot* slot) const {
    if (attribute == ATTR_ON_TEXT || attribute == ATTR_OFF_TEXT) {
        *slot = attribute == ATTR_ON_TEXT ? TextSlot::OnText : TextSlot::OffText;
        return true;
    }
    return Control::slotForAttribute(attribute, slot);
}

// ---- LED --------------------------------------------------------------------------------

LedControl::LedControl(const ControlDef& def, int panel)
    : Control(def, panel), m_led(new LedIndicator) {
    const QJsonObject& settings = def.settings;
    // The fallback colours repeat those in the LedIndicator constructor; change both together.
    m_led->setColors(colorFromRgb(settings.value(QLatin1String("onColor")).toInt(0x2ecc40)),
                     colorFromRgb(settings.value(QLatin1String("offColor")).toInt(0x4a4f55)));
    m_led->setOn(settings.value(QLatin1String("value")).toInt(0) != 0);

    auto* cell = new QWidget;
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* caption = new QLabel(cell);
    // The lamp is created without a parent; adding it to the layout makes the cell its parent, so
    // the cell deletes it. The caption takes the spare width, which keeps the lamp at the left
    // beside its text.
    layout->addWidget(m_led);
    layout->addWidget(caption, 1);
    setCaption(caption);
    setWidgets(m_led, cell);
}

int LedControl::setInt(int value) {
    // Sends no event, as the lamp has no user input to report.
    m_led->setOn(value != 0);
    return UIE_NO_ERROR;
}

void LedControl::showStale(bool stale) {
    m_led->setStale(stale);
}

int LedControl::setReal(double value) {
    return setInt(roundToInt(value));
}

int LedControl::getInt(int* value) const {
    *value = m_led->isOn() ? 1 : 0;
    return UIE_NO_ERROR;
}

int LedControl::getReal(double* value) const {
    *value = m_led->isOn() ? 1.0 : 0.0;
    return UIE_NO_ERROR;
}

// ---- progress ---------------------------------------------------------------------------

ProgressControl::ProgressControl(const ControlDef& def, int panel)
    : Control(def, panel), m_bar(new QProgressBar),
      m_min(def.settings.value(QLatin1String("min")).toDouble(kProgressRange.min)),
      m_max(def.settings.value(QLatin1String("max")).toDouble(kProgressRange.max)) {
    m_bar->setRange(0, kProgressSteps);
    m_bar->setTextVisible(true);
    m_bar->setMinimumWidth(240);
    // Needs the bar's range and both limits in place. Without a value in the settings the bar
    // starts empty, at m_min.
    setReal(def.settings.value(QLatin1String("value")).toDouble(m_min));
    setLabelledWidget(m_bar);
}

// NaN is refused and leaves the old value and bar as they were; other values are clamped to the
// limits. From 0 to 100, a value of 33.37 gives the fraction 0.3337 and step 334, and 130 is
// stored as 100 and fills the bar. An empty span shows step 0 instead of dividing by zero.
int ProgressControl::setReal(double value) {
    if (std::isnan(value)) return UIE_BAD_ATTRIBUTE;
    m_value = std::clamp(value, m_min, m_max);
    const double span = m_max - m_min;
    const double fraction = span > 0.0 ? (m_value - m_min) / span : 0.0;
    m_bar->setValue(static_cast<int>(std::lround(fraction * kProgressSteps)));
    return UIE_NO_ERROR;
}

// Rounds the stored value, not the bar's step, so 33.37 reads as 33.
int ProgressControl::getInt(int* value) const {
    *value = roundToInt(m_value);
    return UIE_NO_ERROR;
}

int ProgressControl::getReal(double* value) const {
    *value = m_value;
    return UIE_NO_ERROR;
}

} // namespace ui
