/*
 * Describes LED and panel widgets to assistive technology through a factory that Qt calls when it
 * needs an accessible interface for an object. installAccessibility registers accessibleFor once;
 * that function picks the interface by the object's type, and LedAccessible reads the LED afresh
 * on each query, so it keeps no state of its own.
 */
#include "platform/ui/accessibility.h"

#include "platform/ui/controls_state.h"
#include "platform/ui/panel_window.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace ui {

namespace {

class LedAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit LedAccessible(LedIndicator* led) : QAccessibleWidget(led, QAccessible::Indicator) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = led()->isOn();
        s.readOnly = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // With two base classes, the cast picks the address of the value part; returning plain
        // this through void* would give the caller the wrong one.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return led()->isOn() ? 1 : 0; }
    void setCurrentValue(const QVariant&) override {} // an indicator is not operated
    QVariant maximumValue() const override { return 1; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    LedIndicator* led() const { return static_cast<LedIndicator*>(widget()); }
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (auto* led = dynamic_cast<LedIndicator*>(object)) return new LedAccessible(led);
    auto* panel = dynamic_cast<PanelWindow*>(object);
    if (panel && panel->isWindow()) return new QAccessibleWidget(panel, QAccessible::Window);
    // Null leaves the object to Qt's other factories, which also covers panels embedded in another
    // window.
    return nullptr;
}

} // namespace

void installAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(accessibleFor);
}

} // namespace ui
