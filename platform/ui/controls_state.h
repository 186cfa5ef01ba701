// Controls that show or switch a state: the on/off switch, the LED and the progress bar.
#pragma once

#include "platform/ui/control.h"

#include <QAbstractButton>
#include <QColor>

class QProgressBar;

namespace ui {

// A sliding on/off toggle that shows the text of its current state next to the track.
class ToggleSwitch : public QAbstractButton {
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);
    void setStateTexts(const QString& onText, const QString& offText);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize trackSize() const;

    QString m_onText;
    QString m_offText;
};

// A round lamp painted in its on or off colour.
class LedIndicator : public QWidget {
public:
    explicit LedIndicator(QWidget* parent = nullptr);
    void setOn(bool on);
    bool isOn() const { return m_on; }
    void setColors(const QColor& on, const QColor& off);
    // An old state is painted grey until the next live one.
    void setStale(bool stale);
    bool isStale() const { return m_stale; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_on = false;
    bool m_stale = false;
    QColor m_onColor;
    QColor m_offColor;
};

class SwitchControl : public Control {
public:
    SwitchControl(const ControlDef& def, int panel);
    int category() const override { return CTRL_CAT_ON_OFF; }
    int setInt(int value) override;
    int setReal(double value) override;
    int getInt(int* value) const override;
    int getReal(double* value) const override;
    int textCount(TextSlot slot) const override;
    bool text(TextSlot slot, int index, QString* out) const override;
    bool setText(TextSlot slot, int index, const QString& text) override;

protected:
    bool slotForAttribute(int attribute, TextSlot* slot) const override;

private:
    ToggleSwitch* m_switch;
    QString m_onText;
    QString m_offText;
};

class LedControl : public Control {
public:
    LedControl(const ControlDef& def, int panel);
    int category() const override { return CTRL_CAT_LABEL; }
    int setInt(int value) override;
    int setReal(double value) override;
    int getInt(int* value) const override;
    int getReal(double* value) const override;

protected:
    void showStale(bool stale) override;

private:
    LedIndicator* m_led;
};

// A bar from min to max (0..100 by default) showing a real value.
class ProgressControl : public Control {
public:
    ProgressControl(const ControlDef& def, int panel);
    int category() const override { return CTRL_CAT_LABEL; }
    int setInt(int value) override { return setReal(value); }
    int setReal(double value) override;
    int getInt(int* value) const override;
    int getReal(double* value) const override;

private:
    QProgressBar* m_bar;
    double m_min;
    double m_max;
    double m_value = 0.0;
};

} // namespace ui
