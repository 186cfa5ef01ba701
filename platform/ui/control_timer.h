// The timer control: invisible, sends EVENT_TIMER_TICK to its callback at its interval while
// enabled.
#pragma once

#include "platform/ui/control.h"

class QTimer;

namespace ui {

class TimerControl : public Control {
public:
    TimerControl(const ControlDef& def, int panel);
    int category() const override { return CTRL_CAT_LABEL; }
    int setIntAttribute(int attribute, int value) override;
    int setRealAttribute(int attribute, double value) override;
    int getIntAttribute(int attribute, int* value) const override;
    int getRealAttribute(int attribute, double* value) const override;

private:
    void tick();

    QTimer* m_timer;
    double m_interval;
    bool m_inTick = false;
};

} // namespace ui
