// A control of a panel: its id, kind and label, the Qt widget that shows it, and the uniform
// value / attribute / text interface through which the runtime functions reach every kind.
#pragma once

#include "platform/ui/layout_model.h"
#include "platform/ui/text_slots.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>

namespace ui {

// The value type an attribute takes; the public functions convert between int and double.
enum class AttrType { Unknown, Int, Double, Text };
AttrType attributeType(int attribute);

// Text for widgets that treat '&' as a shortcut marker: shows '&' literally.
QString literalText(const QString& text);
// Copies UTF-8 text into a caller's buffer: at most size-1 bytes, never a partial character,
// always ended. False for no buffer.
bool copyToBuffer(const std::string& text, char* buffer, int size);

class Control : public QObject {
public:
    Control(const ControlDef& def, int panel);
    ~Control() override;

    int id() const { return m_id; }
    int panel() const { return m_panel; }
    CtrlKind kind() const { return m_kind; }
    const QString& constantName() const { return m_constantName; }
    virtual int category() const = 0;

    // The widget the user operates (its accessible name is the label); nullptr for a timer.
    QWidget* widget() const { return m_widget; }
    // What the panel's grid holds (widget plus caption); nullptr when not placed.
    QWidget* cell() const { return m_cell; }

    // Values. Kinds that hold no value of a type refuse it with UIE_BAD_ATTRIBUTE.
    virtual int setInt(int value);
    virtual int setReal(double value);
    virtual int setString(const QString& value);
    virtual int getInt(int* value) const;
    virtual int getReal(double* value) const;
    virtual int getString(QString* value) const;

    // Attributes, by the type attributeType gives them. Text attributes are the control's
    // texts (see slotForAttribute) and its constant name.
    virtual int setIntAttribute(int attribute, int value);
    virtual int setRealAttribute(int attribute, double value);
    int setTextAttribute(int attribute, const QString& value);
    virtual int getIntAttribute(int attribute, int* value) const;
    virtual int getRealAttribute(int attribute, double* value) const;
    int getTextAttribute(int attribute, QString* value) const;

    // The texts a language file can replace, by slot and index.
    virtual int textCount(TextSlot slot) const;
    virtual bool text(TextSlot slot, int index, QString* out) const;
    virtual bool setText(TextSlot slot, int index, const QString& text);

protected:
    // The text slot a text attribute stands for; false when the kind has no such text.
    virtual bool slotForAttribute(int attribute, TextSlot* slot) const;
    virtual bool hasLabel() const { return true; }
    // Shows a new label: caption text and the widget's accessible name.
    virtual void showLabel(const QString& label);
    // Shows whether the value is old (no longer live): greyed, still readable.
    virtual void showStale(bool stale);

    // Widget with its label above it, the usual cell of a field.
    void setLabelledWidget(QWidget* widget);
    // A widget that is its own cell (buttons, plain widgets), or a prepared cell.
    void setWidgets(QWidget* widget, QWidget* cell);
    void setCaption(QLabel* caption) { m_caption = caption; }
    int emitEvent(int event, int data1 = 0, int data2 = 0);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyDimmedAndVisible();

    int m_id;
    int m_panel;
    CtrlKind m_kind;
    QString m_constantName;
    QString m_label;
    QString m_tooltip;
    CtrlCallbackPtr m_callback;
    bool m_dimmed;
    bool m_visible;
    bool m_stale = false;
    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_cell;
    QPointer<QLabel> m_caption;
};

} // namespace ui
