/*
 * Wraps Qt spin boxes, combo boxes and line edits as controls that take their setup from JSON
 * settings and share one get/set interface. User edits arrive as Qt signals and leave as
 * EVENT_COMMIT. The signals are connected after the initial value is in place, and later writes
 * from code either block them or, for text, move the remembered committed value, so a value set
 * from code is not reported as a commit. Integer and real accessors convert through roundToInt.
 */
#include "platform/ui/controls_input.h"

#include "platform/ui/layout_schema.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHelpEvent>
#include <QJsonArray>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

namespace ui {

namespace {

// The mouse wheel must not change a drive setting by accident while the user scrolls a page:
// fields take the wheel only when they have the focus.
template <class Base> class WheelGuarded : public Base {
protected:
    void wheelEvent(QWheelEvent* event) override {
        if (this->hasFocus()) {
            Base::wheelEvent(event);
        } else {
            // An ignored wheel event travels on to the parent widget, so the page scrolls instead.
            event->ignore();
        }
    }
};

// A spin box whose width follows a dozen digits, not the text of its extreme limits.
template <class Base> class NumberField : public WheelGuarded<Base> {
public:
    // Qt's default policy for spin boxes also takes the focus from the wheel, which would defeat
    // the guard; StrongFocus accepts Tab and click only.
    NumberField() { this->setFocusPolicy(Qt::StrongFocus); }
    QSize sizeHint() const override { return capped(Base::sizeHint()); }
    QSize minimumSizeHint() const override { return capped(Base::minimumSizeHint()); }

private:
    QSize capped(QSize size) const {
        const int cap = this->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 13 + 36;
        size.setWidth(std::min(size.width(), cap));
        return size;
    }
};

// A combo box that lets its owner refill the list just before it opens.
// With fitListToItems the open list is as wide as its longest item (up to the screen) and the
// tooltip shows the chosen item whole, under the control's own tooltip.
class DropDownCombo : public WheelGuarded<QComboBox> {
public:
    std::function<void()> beforePopup;
    bool fitListToItems = false;
    void showPopup() override {
        // The refill comes first because the base class sizes and places the list from the items
        // it finds; widening comes last because it corrects the geometry that showPopup has set.
        if (beforePopup) beforePopup();
        QComboBox::showPopup();
        if (fitListToItems) widenList();
    }

protected:
    bool event(QEvent* e) override {
        if (fitListToItems && e->type() == QEvent::ToolTip && currentIndex() >= 0) {
            QString text = currentText();
            if (!toolTip().isEmpty()) text = toolTip() + QLatin1Char('\n') + text;
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text, this);
            return true;
        }
        return WheelGuarded<QComboBox>::event(e);
    }

private:
    // The open list as wide as its longest item, kept on the screen.
    void widenList() {
        QWidget* popup = view()->window();
        // Longest item, scroll bar, twice the difference between framed and bare window, and 24
        // spare pixels: 300 + 16 + 0 + 24 = 340.
        int widest = view()->sizeHintForColumn(0) +
                     view()->verticalScrollBar()->sizeHint().width() +
                     2 * popup->frameGeometry().width() - 2 * popup->width() + 24;
        QRect area = popup->geometry();
        if (const QScreen* screen = this->screen()) {
            const QRect available = screen->availableGeometry();
            widest = std::min(widest, available.width());
            area.setWidth(std::max(area.width(), widest));
            // A list 340 wide at x = 1700 on a screen ending at 1919 would reach 2039, so it moves
            // left to start at 1580. The left edge is checked last and wins if the list is wider
            // than the screen.
            if (area.right() > available.right()) area.moveRight(available.right());
            if (area.left() < available.left()) area.moveLeft(available.left());
        } else {
            area.setWidth(std::max(area.width(), widest));
        }
        popup->setGeometry(area);
    }
};

QString unitSuffix(const QJsonObject& settings) {
    const QString unit = settings.value(QLatin1String("unit")).toString();
    return unit.isEmpty() ? QString() : QLatin1Char(' ') + unit;
}

} // namespace

// The limits are tested before the cast because converting a double outside the int range is
// undefined in C++. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int roundToInt(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::round(value);
    if (rounded <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (rounded >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(rounded);
}

// ---- numeric ----------------------------------------------------------------------------

NumericControl::NumericControl(const ControlDef& def, int panel) : Control(def, panel) {
    const QJsonObject& settings = def.settings;
    const bool real =
        settings.value(QLatin1String("dataType")).toString() == QLatin1String("double");
    // Exactly one of m_int and m_real is created and the other stays null; the accessors choose
    // their branch by that. A missing dataType gives the integer field.
    if (real) {
        buildRealField(settings);
    } else {
        buildIntField(settings);
    }
    QAbstractSpinBox* field = real ? static_cast<QAbstractSpinBox*>(m_real) : m_int;
    // The value is committed on Enter or when the field loses the focus, not per keystroke.
    field->setKeyboardTracking(false);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // An entry still below the minimum when editing ends becomes the nearest limit, not the
    // previous value: with a minimum of 10, a typed 5 turns into 10.
    field->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    if (settings.value(QLatin1String("indicator")).toBool()) {
        field->setReadOnly(true);
        field->setButtonSymbols(QAbstractSpinBox::NoButtons);
        field->setFocusPolicy(Qt::TabFocus); // reachable for reading, never by a click
    }
    setLabelledWidget(field);
}

void NumericControl::buildIntField(const QJsonObject& settings) {
    m_int = new NumberField<QSpinBox>;
    // The range goes in before the value, because a fresh QSpinBox spans 0 to 99 and would cut 500
    // to 99. A limit that is missing or not a whole number leaves that side at the int limit.
    m_int->setRange(settings.value(QLatin1String("min")).toInt(INT_MIN),
                    settings.value(QLatin1String("max")).toInt(INT_MAX));
    m_int->setValue(settings.value(QLatin1String("value")).toInt(0));
    m_int->setSuffix(unitSuffix(settings));
    connect(m_int, &QSpinBox::valueChanged, this, [this] { emitEvent(EVENT_COMMIT); });
}

void NumericControl::buildRealField(const QJsonObject& settings) {
    m_real = new NumberField<QDoubleSpinBox>;
    // Decimals come first since the box rounds its limits and value to them: at the default of 2,
    // a value of 0.125 would already have lost its last digit.
    m_real->setDecimals(settings.value(QLatin1String("precision")).toInt(2));
    m_real->setRange(settings.value(QLatin1String("min")).toDouble(kRealFieldRange.min),
                     settings.value(QLatin1String("max")).toDouble(kRealFieldRange.max));
    m_real->setValue(settings.value(QLatin1String("value")).toDouble(0.0));
    m_real->setSuffix(unitSuffix(settings));
    connect(m_real, &QDoubleSpinBox::valueChanged, this, [this] { emitEvent(EVENT_COMMIT); });
}

// A real field forwards to setReal and an integer field forwards from there to here; this ends
// after one hop because only one pointer is set. The box clamps a value outside its range, and the
// call still returns UIE_NO_ERROR.
int NumericControl::setInt(int value) {
    if (m_real) return setReal(value);
    const QSignalBlocker blocker(m_int);
    m_int->setValue(value);
    return UIE_NO_ERROR;
}

int NumericControl::setReal(double value) {
    if (m_int) return setInt(roundToInt(value));
    const QSignalBlocker blocker(m_real);
    m_real->setValue(value);
    return UIE_NO_ERROR;
}

int NumericControl::getInt(int* value) const {
    *value = m_int ? m_int->value() : roundToInt(m_real->value());
    return UIE_NO_ERROR;
}

int NumericControl::getReal(double* value) const {
    *value = m_int ? static_cast<double>(m_int->value()) : m_real->value();
    return UIE_NO_ERROR;
}

// ---- ring -------------------------------------------------------------------------------

RingControl::RingControl(const ControlDef& def, int panel) : Control(def, panel) {
    auto* combo = new DropDownCombo;
    // A refill from the callback selects from code: it reports no commit.
    combo->beforePopup = [this] { emitEvent(EVENT_DROP_DOWN); };
    m_combo = combo;
    m_combo->setFocusPolicy(Qt::StrongFocus);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int widthChars = def.settings.value(QLatin1String("widthChars")).toInt(0);
    if (widthChars > 0) {
        // Long items (port descriptions) do not widen the window; the open list shows them whole.
        m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_combo->setMinimumContentsLength(widthChars);
        m_combo->view()->setTextElideMode(Qt::ElideNone);
        combo->fitListToItems = true;
    }
    const QJsonArray items = def.settings.value(QLatin1String("items")).toArray();
    for (const QJsonValue& item : items) {
        const QJsonObject obj = item.toObject();
        m_combo->addItem(obj.value(QLatin1String("label")).toString(),
                         obj.value(QLatin1String("value")).toInt());
    }
    const QJsonValue selected = def.settings.value(QLatin1String("value"));
    // Qt selects the first item added to an empty combo box, and that choice stays when the
    // settings give no number. A number that matches no item clears the selection instead, and
    // getInt then returns UIE_BAD_INDEX.
    if (selected.isDouble()) m_combo->setCurrentIndex(m_combo->findData(selected.toInt()));
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this] { emitEvent(EVENT_COMMIT); });
    setLabelledWidget(m_combo);
}

// Searches by item value, not by position: with values 10, 20, 30, setInt(20) selects index 1,
// while 15 returns UIE_BAD_INDEX and keeps the selection. Among duplicate values the first item
// wins.
int RingControl::setInt(int value) {
    const int index = m_combo->findData(value);
    if (index < 0) return UIE_BAD_INDEX;
    const QSignalBlocker blocker(m_combo);
    m_combo->setCurrentIndex(index);
    return UIE_NO_ERROR;
}

int RingControl::setReal(double value) {
    return setInt(roundToInt(value));
}

int RingControl::getInt(int* value) const {
    if (m_combo->currentIndex() < 0) return UIE_BAD_INDEX;
    *value = m_combo->currentData().toInt();
    return UIE_NO_ERROR;
}

int RingControl::getReal(double* value) const {
    // The local copy leaves the caller's value untouched when nothing is selected.
    int intValue = 0;
    const int result = getInt(&intValue);
    if (result == UIE_NO_ERROR) *value = intValue;
    return result;
}

int RingControl::getIntAttribute(int attribute, int* value) const {
    if (attribute != ATTR_NUM_ITEMS) return Control::getIntAttribute(attribute, value);
    *value = m_combo->count();
    return UIE_NO_ERROR;
}

int RingControl::textCount(TextSlot slot) const {
    return slot == TextSlot::ItemLabel ? m_combo->count() : Control::textCount(slot);
}

bool RingControl::text(TextSlot slot, int index, QString* out) const {
    if (slot != TextSlot::ItemLabel) return Control::text(slot, index, out);
    return itemLabel(index, out) == UIE_NO_ERROR;
}

bool RingControl::setText(TextSlot slot, int index, const QString& text) {
    if (slot != TextSlot::ItemLabel) return Control::setText(slot, index, text);
    if (index < 0 || index >= m_combo->count()) return false;
    m_combo->setItemText(index, text);
    return true;
}

int RingControl::index(int* index) const {
    *index = m_combo->currentIndex();
    return *index < 0 ? UIE_BAD_INDEX : UIE_NO_ERROR;
}

int RingControl::itemLabel(int index, QString* label) const {
    if (index < 0 || index >= m_combo->count()) return UIE_BAD_INDEX;
    *label = m_combo->itemText(index);
    return UIE_NO_ERROR;
}

// Leaves no selection, so getInt fails until an item is inserted.
void RingControl::clear() {
    const QSignalBlocker blocker(m_combo);
    m_combo->clear();
}

// Both -1 and the current count append. The first item put into an empty list becomes the selected
// one by Qt's own rule, and the blocker keeps that from being reported as a commit.
int RingControl::insertItem(int index, const QString& label, int value) {
    if (index < -1 || index > m_combo->count()) return UIE_BAD_INDEX;
    const QSignalBlocker blocker(m_combo);
    // Fixed before the insertion, which raises the count, so that the tooltip lands on the new
    // row.
    const int at = index < 0 ? m_combo->count() : index;
    m_combo->insertItem(at, label, value);
    m_combo->setItemData(at, label, Qt::ToolTipRole); // a long item is read whole in the list
    return UIE_NO_ERROR;
}

// ---- string -----------------------------------------------------------------------------

StringControl::StringControl(const ControlDef& def, int panel)
    : Control(def, panel), m_edit(new QLineEdit),
      m_committed(def.settings.value(QLatin1String("text")).toString()) {
    m_edit->setText(m_committed);
    m_edit->setReadOnly(def.settings.value(QLatin1String("indicator")).toBool());
    connect(m_edit, &QLineEdit::editingFinished, this, [this] { commitIfChanged(); });
    setLabelledWidget(m_edit);
}

// editingFinished can fire on Enter and again on focus loss; comparing with m_committed lets one
// edit report once. The new text is stored before the event goes out, so a callback that moves the
// focus finds nothing left to commit. Typing a change and undoing it reports nothing.
void StringControl::commitIfChanged() {
    if (m_edit->isReadOnly() || m_edit->text() == m_committed) return;
    m_committed = m_edit->text();
    emitEvent(EVENT_COMMIT);
}

int StringControl::setString(const QString& value) {
    // Without this, leaving the field after a write from code would report that text as the
    // user's.
    m_committed = value;
    m_edit->setText(value);
    return UIE_NO_ERROR;
}

// Returns what the field shows now, including typing not yet committed.
int StringControl::getString(QString* value) const {
    *value = m_edit->text();
    return UIE_NO_ERROR;
}

int StringControl::textCount(TextSlot slot) const {
    return slot == TextSlot::Default ? 1 : Control::textCount(slot);
}

bool StringControl::text(TextSlot slot, int index, QString* out) const {
    if (slot != TextSlot::Default) return Control::text(slot, index, out);
    if (index != 0) return false;
    *out = m_edit->text();
    return true;
}

bool StringControl::setText(TextSlot slot, int index, const QString& text) {
    if (slot != TextSlot::Default) return Control::setText(slot, index, text);
    if (index != 0) return false;
    setString(text);
    return true;
}

} // namespace ui
