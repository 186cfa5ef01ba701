// Controls the user types into or chooses from: numeric fields, rings and text fields. Each
// reports EVENT_COMMIT when the user has changed and confirmed its value.
#pragma once

#include "platform/ui/control.h"

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

namespace ui {

// Rounds to the nearest int, clamped to the int range (NaN gives 0).
int roundToInt(double value);

// Integer or real number field, or a read-only display ("indicator").
class NumericControl : public Control {
public:
    NumericControl(const ControlDef& def, int panel);
    int category() const override { return CTRL_CAT_LABEL; }
    int setInt(int value) override;
    int setReal(double value) override;
    int getInt(int* value) const override;
    int getReal(double* value) const override;

private:
    void buildIntField(const QJsonObject& settings);
    void buildRealField(const QJsonObject& settings);

    QSpinBox* m_int = nullptr;
    QDoubleSpinBox* m_real = nullptr;
};

// A list of choices, each with a label and an integer value; the value is the chosen item's.
class RingControl : public Control {
public:
    RingControl(const ControlDef& def, int panel);
    int category() const override { return CTRL_CAT_RING; }
    int setInt(int value) override;
    int setReal(double value) override;
    int getInt(int* value) const override;
    int getReal(double* value) const override;
    int getIntAttribute(int attribute, int* value) const override;
    int textCount(TextSlot slot) const override;
    bool text(TextSlot slot, int index, QString* out) const override;
    bool setText(TextSlot slot, int index, const QString& text) override;

    int index(int* index) const;
    int itemLabel(int index, QString* label) const;
    void clear();
    int insertItem(int index, const QString& label, int value);

private:
    QComboBox* m_combo;
};

// One line of text, editable or read-only ("indicator").
class StringControl : public Control {
public:
    StringControl(const ControlDef& def, int panel);
    int category() const override { return CTRL_CAT_TEXT; }
    int setString(const QString& value) override;
    int getString(QString* value) const override;
    int textCount(TextSlot slot) const override;
    bool text(TextSlot slot, int index, QString* out) const override;
    bool setText(TextSlot slot, int index, const QString& text) override;

private:
    void commitIfChanged();

    QLineEdit* m_edit;
    QString m_committed;
};

} // namespace ui
