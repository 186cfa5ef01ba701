#include "platform/ui/control_graph.h"

#include <cmath>

namespace ui {

namespace {

// The axis an axis-name slot stands for; false for the top x axis and non-name slots.
bool axisForSlot(TextSlot slot, GraphAxis* axis) {
    switch (slot) {
    case TextSlot::BottomXName:
        *axis = GraphAxis::X;
        return true;
    case TextSlot::LeftYName:
        *axis = GraphAxis::LeftY;
        return true;
    case TextSlot::RightYName:
        *axis = GraphAxis::RightY;
        return true;
    default:
        return false;
    }
}

} // namespace

GraphControl::GraphControl(const ControlDef& def, int panel)
    : Control(def, panel), m_graph(new GraphWidget),
      m_topXName(def.settings.value(QLatin1String("topXName")).toString()) {
    const QJsonObject& settings = def.settings;
    m_graph->setAxisName(GraphAxis::X, settings.value(QLatin1String("xName")).toString());
    m_graph->setAxisName(GraphAxis::LeftY, settings.value(QLatin1String("leftYName")).toString());
    m_graph->setAxisName(GraphAxis::RightY, settings.value(QLatin1String("rightYName")).toString());
    m_graph->setLegendEnabled(settings.value(QLatin1String("legend")).toBool(true));
    m_graph->setCursorEnabled(settings.value(QLatin1String("cursor")).toBool(false));
    m_graph->onCursorMoved = [this] { emitEvent(EVENT_COMMIT); };
    setLabelledWidget(m_graph);
}

int GraphControl::setIntAttribute(int attribute, int value) {
    switch (attribute) {
    case ATTR_ACTIVE_YAXIS:
        if (value != VAL_LEFT_YAXIS && value != VAL_RIGHT_YAXIS) return UIE_BAD_ATTRIBUTE;
        m_activeY = value == VAL_LEFT_YAXIS ? GraphAxis::LeftY : GraphAxis::RightY;
        return UIE_NO_ERROR;
    case ATTR_YLABEL_VISIBLE:
        m_graph->setTickLabelsShown(m_activeY, value != 0);
        return UIE_NO_ERROR;
    default:
        return Control::setIntAttribute(attribute, value);
    }
}

int GraphControl::setRealAttribute(int attribute, double value) {
    if (attribute != ATTR_XAXIS_GAIN) return Control::setRealAttribute(attribute, value);
    if (!std::isfinite(value)) return UIE_BAD_ATTRIBUTE;
    m_graph->setXGain(value);
    return UIE_NO_ERROR;
}

int GraphControl::getIntAttribute(int attribute, int* value) const {
    switch (attribute) {
    case ATTR_ACTIVE_YAXIS:
        *value = m_activeY == GraphAxis::LeftY ? VAL_LEFT_YAXIS : VAL_RIGHT_YAXIS;
        return UIE_NO_ERROR;
    case ATTR_YLABEL_VISIBLE:
        *value = m_graph->tickLabelsShown(m_activeY) ? 1 : 0;
        return UIE_NO_ERROR;
    default:
        return Control::getIntAttribute(attribute, value);
    }
}

int GraphControl::getRealAttribute(int attribute, double* value) const {
    if (attribute != ATTR_XAXIS_GAIN) return Control::getRealAttribute(attribute, value);
    *value = m_graph->xGain();
    return UIE_NO_ERROR;
}

int GraphControl::textCount(TextSlot slot) const {
    GraphAxis axis;
    if (axisForSlot(slot, &axis) || slot == TextSlot::TopXName) return 1;
    return Control::textCount(slot); // the label; no axis items and no annotations
}

bool GraphControl::text(TextSlot slot, int index, QString* out) const {
    GraphAxis axis;
    if (slot == TextSlot::TopXName || axisForSlot(slot, &axis)) {
        if (index != 0) return false;
        *out = slot == TextSlot::TopXName ? m_topXName : m_graph->axisName(axis);
        return true;
    }
    return Control::text(slot, index, out);
}

bool GraphControl::setText(TextSlot slot, int index, const QString& text) {
    GraphAxis axis;
    if (slot == TextSlot::TopXName || axisForSlot(slot, &axis)) {
        if (index != 0) return false;
        if (slot == TextSlot::TopXName) {
            m_topXName = text;
        } else {
            m_graph->setAxisName(axis, text);
        }
        return true;
    }
    return Control::setText(slot, index, text);
}

bool GraphControl::slotForAttribute(int attribute, TextSlot* slot) const {
    if (attribute == ATTR_XNAME) {
        *slot = TextSlot::BottomXName;
        return true;
    }
    if (attribute == ATTR_YNAME) {
        *slot = m_activeY == GraphAxis::LeftY ? TextSlot::LeftYName : TextSlot::RightYName;
        return true;
    }
    return Control::slotForAttribute(attribute, slot);
}

} // namespace ui
