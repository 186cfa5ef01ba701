#include "platform/ui/control_timer.h"

#include "platform/ui/event_dispatch.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

int intervalMs(double seconds) {
    return static_cast<int>(std::clamp(std::round(seconds * 1000.0), 1.0, 86400000.0));
}

} // namespace

TimerControl::TimerControl(const ControlDef& def, int panel)
    : Control(def, panel), m_timer(new QTimer(this)),
      m_interval(def.settings.value(QLatin1String("interval")).toDouble(1.0)) {
    m_timer->setInterval(intervalMs(m_interval));
    connect(m_timer, &QTimer::timeout, this, [this] { tick(); });
    if (def.settings.value(QLatin1String("enabled")).toBool(true)) m_timer->start();
    setWidgets(nullptr, nullptr);
}

void TimerControl::tick() {
    // A tick is dropped, not queued, while a modal popup is open or while the previous tick's
    // callback still runs (it may wait with event processing); the next interval brings the
    // next one. So one failure cannot stack popups and ticks never nest.
    if (m_inTick || modalPopupOpen()) return;
    m_inTick = true;
    emitEvent(EVENT_TIMER_TICK);
    m_inTick = false;
}

int TimerControl::setIntAttribute(int attribute, int value) {
    if (attribute != ATTR_ENABLED) return Control::setIntAttribute(attribute, value);
    if (value == 0) {
        m_timer->stop();
    } else if (!m_timer->isActive()) {
        m_timer->start();
    }
    return UIE_NO_ERROR;
}

int TimerControl::setRealAttribute(int attribute, double value) {
    if (attribute != ATTR_INTERVAL) return Control::setRealAttribute(attribute, value);
    if (!(value > 0.0) || !std::isfinite(value)) return UIE_BAD_ATTRIBUTE;
    m_interval = value;
    m_timer->setInterval(intervalMs(value));
    return UIE_NO_ERROR;
}

int TimerControl::getIntAttribute(int attribute, int* value) const {
    if (attribute != ATTR_ENABLED) return Control::getIntAttribute(attribute, value);
    *value = m_timer->isActive() ? 1 : 0;
    return UIE_NO_ERROR;
}

int TimerControl::getRealAttribute(int attribute, double* value) const {
    if (attribute != ATTR_INTERVAL) return Control::getRealAttribute(attribute, value);
    *value = m_interval;
    return UIE_NO_ERROR;
}

} // namespace ui
