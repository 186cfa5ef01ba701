/*
 * Implements the behaviour controls share: attributes, label, tooltip, dimming, visibility and
 * events. The constructor only stores the definition's values; setWidgets later attaches the Qt
 * widget and applies them, so most setters must cope with having no widget yet. Attribute calls
 * answer with a status code, and text attributes are first translated to a slot, then read or
 * written through text and setText. User input comes in through eventFilter and leaves through
 * emitEvent to the control's callback.
 */
#include "platform/ui/control.h"

#include "platform/ui/event_dispatch.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cstring>

namespace ui {

AttrType attributeType(int attribute) {
    switch (attribute) {
    case ATTR_DIMMED:
    case ATTR_VISIBLE:
    case ATTR_ENABLED:
    case ATTR_CHARSET:
    case ATTR_CHECKED:
    case ATTR_BOLD:
    case ATTR_ACTIVE_YAXIS:
    case ATTR_YLABEL_VISIBLE:
    case ATTR_NUM_ITEMS:
    case ATTR_STALE:
        return AttrType::Int;
    case ATTR_INTERVAL:
    case ATTR_XAXIS_GAIN:
        return AttrType::Double;
    case ATTR_TITLE:
    case ATTR_LABEL_TEXT:
    case ATTR_CONSTANT_NAME:
    case ATTR_ITEM_NAME:
    case ATTR_ON_TEXT:
    case ATTR_OFF_TEXT:
    case ATTR_XNAME:
    case ATTR_YNAME:
    case ATTR_PLOT_LG_TEXT:
    case ATTR_TOOLTIP_TEXT:
        return AttrType::Text;
    default:
        return AttrType::Unknown;
    }
}

// Qt reads a single & in a label as the mark of a shortcut key. Doubled, it is shown as typed:
// "R&D" becomes "R&&D" and appears as "R&D".
QString literalText(const QString& text) {
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}

bool copyToBuffer(const std::string& text, char* buffer, int size) {
    if (!buffer || size <= 0) return false;
    // One byte is kept for the terminator. If the first byte left out is a UTF-8 continuation byte
    // (10xxxxxx), the cut falls inside a character and moves back to its start: "aé" is the bytes
    // 61 C3 A9, so a buffer of 3 first allows 2, then keeps only "a". A shortened copy still
    // returns true.
    size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
    while (length > 0 && length < text.size() &&
           (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        --length; // never cut a multi-byte character
    }
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return true;
}

Control::Control(const ControlDef& def, int panel)
    : m_id(def.id), m_panel(panel), m_kind(def.kind), m_constantName(def.constantName),
      m_label(def.label), m_tooltip(def.tooltip), m_callback(def.callback), m_dimmed(def.dimmed),
      m_visible(def.visible) {}

Control::~Control() = default;

// The base control holds no value, so this and the five accessors below refuse with an error code.
int Control::setInt(int) {
    return UIE_BAD_ATTRIBUTE;
}
int Control::setReal(double) {
    return UIE_BAD_ATTRIBUTE;
}
int Control::setString(const QString&) {
    return UIE_BAD_ATTRIBUTE;
}
int Control::getInt(int*) const {
    return UIE_BAD_ATTRIBUTE;
}
int Control::getReal(double*) const {
    return UIE_BAD_ATTRIBUTE;
}
int Control::getString(QString*) const {
    return UIE_BAD_ATTRIBUTE;
}

int Control::setIntAttribute(int attribute, int value) {
    switch (attribute) {
    case ATTR_DIMMED:
        m_dimmed = value != 0;
        break;
    case ATTR_VISIBLE:
        m_visible = value != 0;
        break;
    case ATTR_STALE:
        // showStale uses the widget without a check, so it must exist by now. This case returns
        // early because it changes colours only, not the dimmed or visible state.
        if (!m_widget) return UIE_BAD_ATTRIBUTE;
        m_stale = value != 0;
        showStale(m_stale);
        return UIE_NO_ERROR;
    default:
        return UIE_BAD_ATTRIBUTE;
    }
    applyDimmedAndVisible();
    return UIE_NO_ERROR;
}

int Control::setRealAttribute(int, double) {
    return UIE_BAD_ATTRIBUTE;
}

int Control::getIntAttribute(int attribute, int* value) const {
    switch (attribute) {
    case ATTR_DIMMED:
        *value = m_dimmed ? 1 : 0;
        return UIE_NO_ERROR;
    case ATTR_VISIBLE:
        *value = m_visible ? 1 : 0;
        return UIE_NO_ERROR;
    case ATTR_STALE:
        *value = m_stale ? 1 : 0;
        return UIE_NO_ERROR;
    default:
        return UIE_BAD_ATTRIBUTE;
    }
}

int Control::getRealAttribute(int, double*) const {
    return UIE_BAD_ATTRIBUTE;
}

int Control::setTextAttribute(int attribute, const QString& value) {
    if (attribute == ATTR_TOOLTIP_TEXT) {
        // Stored even without a widget, in which case setWidgets applies it later, although this
        // call still reports an error.
        m_tooltip = value;
        if (m_widget) m_widget->setToolTip(value);
        return m_widget ? UIE_NO_ERROR : UIE_BAD_ATTRIBUTE;
    }
    TextSlot slot;
    if (!slotForAttribute(attribute, &slot)) return UIE_BAD_ATTRIBUTE;
    return setText(slot, 0, value) ? UIE_NO_ERROR : UIE_BAD_ATTRIBUTE;
}

int Control::getTextAttribute(int attribute, QString* value) const {
    if (attribute == ATTR_CONSTANT_NAME) {
        *value = m_constantName;
        return UIE_NO_ERROR;
    }
    if (attribute == ATTR_TOOLTIP_TEXT) {
        *value = m_tooltip;
        return UIE_NO_ERROR;
    }
    TextSlot slot;
    // The slot is uninitialised until slotForAttribute succeeds, so it must not be used after a
    // refusal.
    if (!slotForAttribute(attribute, &slot)) return UIE_BAD_ATTRIBUTE;
    return text(slot, 0, value) ? UIE_NO_ERROR : UIE_BAD_ATTRIBUTE;
}

int Control::textCount(TextSlot slot) const {
    return slot == TextSlot::Label && hasLabel() ? 1 : 0;
}

bool Control::text(TextSlot slot, int index, QString* out) const {
    if (slot != TextSlot::Label || index != 0 || !hasLabel()) return false;
    *out = m_label;
    return true;
}

bool Control::setText(TextSlot slot, int index, const QString& text) {
    if (slot != TextSlot::Label || index != 0 || !hasLabel()) return false;
    // The label is kept as given; the doubling of & happens only in the caption, so text returns
    // exactly what was set here.
    m_label = text;
    showLabel(text);
    return true;
}

bool Control::slotForAttribute(int attribute, TextSlot* slot) const {
    if (attribute != ATTR_LABEL_TEXT || !hasLabel()) return false;
    *slot = TextSlot::Label;
    return true;
}

void Control::showLabel(const QString& label) {
    if (m_caption) {
        m_caption->setText(literalText(label));
        // Hiding an empty caption frees its space in the layout.
        m_caption->setVisible(!label.isEmpty());
    }
    if (m_widget) m_widget->setAccessibleName(label);
}

void Control::showStale(bool stale) {
    // The value stays readable but in the colour of disabled text; the control keeps working.
    QPalette palette =
        m_widget->parentWidget() ? m_widget->parentWidget()->palette() : m_widget->palette();
    // The palette starts from the parent's, not from the widget's own, which may already carry the
    // stale colours. Going back sets an empty palette, so the widget inherits its colours again; a
    // palette it had been given by other means is lost.
    if (stale) {
        for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
            palette.setColor(QPalette::Active, role, palette.color(QPalette::Disabled, role));
            palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Disabled, role));
        }
        m_widget->setPalette(palette);
    } else {
        m_widget->setPalette(QPalette());
    }
}

void Control::setLabelledWidget(QWidget* widget) {
    auto* cell = new QWidget;
    auto* layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    auto* caption = new QLabel(cell);
    caption->setBuddy(widget);
    layout->addWidget(caption);
    // A widget that grows (the graph) takes the cell's height; others keep to the top.
    if (widget->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag) {
        layout->addWidget(widget, 1);
    } else {
        layout->addWidget(widget);
        layout->addStretch(1);
    }
    // The caption must be set before setWidgets, which fills it through showLabel. The cell has no
    // parent yet, so it stays unshown until it is placed in a layout.
    setCaption(caption);
    setWidgets(widget, cell);
}

void Control::setWidgets(QWidget* widget, QWidget* cell) {
    m_widget = widget;
    m_cell = cell;
    if (widget) {
        widget->installEventFilter(this);
        if (!m_tooltip.isEmpty()) widget->setToolTip(m_tooltip);
    }
    showLabel(m_label);
    applyDimmedAndVisible();
}

void Control::applyDimmedAndVisible() {
    // Acting on the cell, where there is one, dims and hides the caption together with the widget.
    QWidget* target = m_cell ? m_cell.data() : m_widget.data();
    if (!target) return;
    target->setEnabled(!m_dimmed);
    // A widget not yet placed must not be shown: that would open it as a window of its own.
    if (!m_visible) {
        target->hide();
    } else if (target->parentWidget()) {
        target->show();
    }
}

int Control::emitEvent(int event, int data1, int data2) {
    return sendControlEvent(m_callback, m_panel, m_id, event, data1, data2);
}

bool Control::eventFilter(QObject* watched, QEvent* event) {
    // A dimmed control reports nothing, like Qt's own handling of disabled widgets.
    if (watched == m_widget && event->type() == QEvent::MouseButtonPress && m_widget->isEnabled()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            const QPoint pos = mouse->position().toPoint();
            // The row comes first: a click at x 30, y 12 sends 12, then 30, measured from the
            // widget's top left corner. The press is not consumed, so the widget still handles it
            // afterwards.
            emitEvent(EVENT_RIGHT_CLICK, pos.y(), pos.x());
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
