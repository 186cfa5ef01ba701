// Control values, attributes and list items. Values and attributes set here never run a
// callback.
#include "platform/ui/controls_input.h"
#include "platform/ui/ui_registry.h"
#include "platform/ui/ui_runtime.h"

using namespace ui;

namespace {

// Runs action on the control, or returns why it cannot be found.
template <typename Action> int withControl(int panel, int ctrl, Action action) {
    Control* control = nullptr;
    const int error = findControl(panel, ctrl, &control);
    // The action runs only when the lookup succeeded, so it can use the pointer without a null
    // check, and its own result becomes the caller's.
    return error != UIE_NO_ERROR ? error : action(control);
}

// Narrows withControl to ring controls. The kind is tested before the static_cast, which checks
// nothing itself; another kind of control gives the same UIE_BAD_CONTROL as an id that is not on
// the panel.
template <typename Action> int withRing(int panel, int ctrl, Action action) {
    return withControl(panel, ctrl, [&](Control* control) {
        if (control->kind() != CtrlKind::Ring) return int(UIE_BAD_CONTROL);
        return action(static_cast<RingControl*>(control));
    });
}

} // namespace

// The argument's type picks the setter, whatever the control is: 1 goes to setInt and 1.0 to
// setReal. The control's own result comes back unchanged.
int SetCtrlVal(int panel, int ctrl, int value) {
    return withControl(panel, ctrl, [&](Control* c) { return c->setInt(value); });
}

int SetCtrlVal(int panel, int ctrl, double value) {
    return withControl(panel, ctrl, [&](Control* c) { return c->setReal(value); });
}

// The text is read as UTF-8. A null pointer is refused before the lookup, so it gives
// UIE_BAD_ATTRIBUTE even when the panel does not exist.
int SetCtrlVal(int panel, int ctrl, const char* value) {
    if (!value) return UIE_BAD_ATTRIBUTE;
    return withControl(panel, ctrl,
                       [&](Control* c) { return c->setString(QString::fromUtf8(value)); });
}

int GetCtrlVal(int panel, int ctrl, int* value) {
    if (!value) return UIE_BAD_ATTRIBUTE;
    return withControl(panel, ctrl, [&](Control* c) { return c->getInt(value); });
}

int GetCtrlVal(int panel, int ctrl, double* value) {
    if (!value) return UIE_BAD_ATTRIBUTE;
    return withControl(panel, ctrl, [&](Control* c) { return c->getReal(value); });
}

int GetCtrlVal(int panel, int ctrl, std::string* value) {
    if (!value) return UIE_BAD_ATTRIBUTE;
    return withControl(panel, ctrl, [&](Control* c) {
        // Read into a local first, so that the caller's string keeps its old content when the
        // control reports an error.
        QString text;
        const int result = c->getString(&text);
        if (result == UIE_NO_ERROR) *value = text.toStdString();
        return result;
    });
}

// The attribute's own type, not the argument's, chooses the setter: an int given for a Double
// attribute is widened, 3 becoming 3.0. Text attributes end in the default case. The control is
// looked up first, so a bad handle is reported ahead of a bad attribute.
int SetCtrlAttribute(int panel, int ctrl, int attribute, int value) {
    return withControl(panel, ctrl, [&](Control* c) {
        switch (attributeType(attribute)) {
        case AttrType::Int:
            return c->setIntAttribute(attribute, value);
        case AttrType::Double:
            return c->setRealAttribute(attribute, value);
        default:
            return int(UIE_BAD_ATTRIBUTE);
        }
    });
}

int SetCtrlAttribute(int panel, int ctrl, int attribute, double value) {
    return withControl(panel, ctrl, [&](Control* c) {
        switch (attributeType(attribute)) {
        case AttrType::Int:
            // An Int attribute takes the double through roundToInt, as a plain conversion would
            // cut 2.9 down to 2.
            return c->setIntAttribute(attribute, roundToInt(value));
        case AttrType::Double:
            return c->setRealAttribute(attribute, value);
        default:
            return int(UIE_BAD_ATTRIBUTE);
        }
    });
}

int SetCtrlAttribute(int panel, int ctrl, int attribute, const char* value) {
    // Here the attribute's type is tested before the lookup: a numeric attribute on a missing
    // control gives UIE_BAD_ATTRIBUTE, where the numeric overloads would report the missing
    // control.
    if (!value || attributeType(attribute) != AttrType::Text) return UIE_BAD_ATTRIBUTE;
    return withControl(panel, ctrl, [&](Control* c) {
        return c->setTextAttribute(attribute, QString::fromUtf8(value));
    });
}

int GetCtrlAttribute(int panel, int ctrl, int attribute, int* value) {
    if (!value) return UIE_BAD_ATTRIBUTE;
    return withControl(panel, ctrl, [&](Control* c) {
        switch (attributeType(attribute)) {
        case AttrType::Int:
            return c->getIntAttribute(attribute, value);
        case AttrType::Double: {
            // The control needs a double to write to, so the value passes through a local and is
            // rounded into *value only on success.
            double real = 0.0;
            const int result = c->getRealAttribute(attribute, &real);
            if (result == UIE_NO_ERROR) *value = roundToInt(real);
            return result;
        }
        default:
            return int(UIE_BAD_ATTRIBUTE);
        }
    });
}

int GetCtrlAttribute(int panel, int ctrl, int attribute, double* value) {
    if (!value) return UIE_BAD_ATTRIBUTE;
    return withControl(panel, ctrl, [&](Control* c) {
        switch (attributeType(attribute)) {
        case AttrType::Int: {
            // The same detour the other way. Widening an int to double loses nothing, so no
            // rounding is involved.
            int integer = 0;
            const int result = c->getIntAttribute(attribute, &integer);
            if (result == UIE_NO_ERROR) *value = integer;
            return result;
        }
        case AttrType::Double:
            return c->getRealAttribute(attribute, value);
        default:
            return int(UIE_BAD_ATTRIBUTE);
        }
    });
}

int GetCtrlAttribute(int panel, int ctrl, int attribute, std::string* value) {
    if (!value || attributeType(attribute) != AttrType::Text) return UIE_BAD_ATTRIBUTE;
    return withControl(panel, ctrl, [&](Control* c) {
        QString text;
        const int result = c->getTextAttribute(attribute, &text);
        if (result == UIE_NO_ERROR) *value = text.toStdString();
        return result;
    });
}

int GetCtrlIndex(int panel, int ctrl, int* index) {
    if (!index) return UIE_BAD_ATTRIBUTE;
    return withRing(panel, ctrl, [&](RingControl* ring) { return ring->index(index); });
}

// The buffer must have room for at least one byte. It is filled only when the ring knows the
// label; on an error its content stays as it was, so check the result before reading it.
int GetLabelFromIndex(int panel, int ctrl, int index, char* label, int bufferSize) {
    if (!label || bufferSize <= 0) return UIE_BAD_ATTRIBUTE;
    return withRing(panel, ctrl, [&](RingControl* ring) {
        QString text;
        const int result = ring->itemLabel(index, &text);
        if (result == UIE_NO_ERROR) copyToBuffer(text.toStdString(), label, bufferSize);
        return result;
    });
}

int ClearListCtrl(int panel, int ctrl) {
    return withRing(panel, ctrl, [&](RingControl* ring) {
        // clear() gives no result to pass on, so the only errors come from the lookup and the kind
        // check.
        ring->clear();
        return int(UIE_NO_ERROR);
    });
}

int InsertListItem(int panel, int ctrl, int index, const char* label, int value) {
    if (!label) return UIE_BAD_ATTRIBUTE;
    return withRing(panel, ctrl, [&](RingControl* ring) {
        // The index goes to the ring as given, and insertItem's result is returned as it is.
        return ring->insertItem(index, QString::fromUtf8(label), value);
    });
}
