// The graph control: the graph widget plus the runtime's notion of the active y axis, to which
// plots, names, label visibility and range settings apply.
#pragma once

#include "platform/ui/control.h"
#include "platform/ui/graph_widget.h"

namespace ui {

class GraphControl : public Control {
public:
    GraphControl(const ControlDef& def, int panel);
    int category() const override { return CTRL_CAT_GRAPH; }
    int setIntAttribute(int attribute, int value) override;
    int setRealAttribute(int attribute, double value) override;
    int getIntAttribute(int attribute, int* value) const override;
    int getRealAttribute(int attribute, double* value) const override;
    int textCount(TextSlot slot) const override;
    bool text(TextSlot slot, int index, QString* out) const override;
    bool setText(TextSlot slot, int index, const QString& text) override;

    GraphWidget* graph() const { return m_graph; }
    GraphAxis activeYAxis() const { return m_activeY; }

protected:
    bool slotForAttribute(int attribute, TextSlot* slot) const override;

private:
    GraphWidget* m_graph;
    GraphAxis m_activeY = GraphAxis::LeftY;
    QString m_topXName; // kept for the language files; the top axis is not shown
};

} // namespace ui
