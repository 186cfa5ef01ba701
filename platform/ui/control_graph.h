// The graph control: the graph widget plus the runtime's notion of the active y axis, to which
// plots, names, label visibility and range settings apply.
#pragma once

#include "platform/ui/control.h"
#include "platform/ui/graph_tools.h"
#include "platform/ui/graph_widget.h"

#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include <utility>
#include <vector>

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

    void setTools(const GraphTools& tools);
    void setInfoText(const QString& text);
    // Opens the context menu at a global position (without blocking) and returns it.
    QMenu* openMenu(const QPoint& globalPos);
    QLabel* readoutLabel() const { return m_readout; }
    QLabel* infoLabel() const { return m_info; }

protected:
    bool slotForAttribute(int attribute, TextSlot* slot) const override;
    // A new label means a new language: the tool row's texts are read again with it.
    void showLabel(const QString& label) override;
    // Ctrl + right click opens the context menu; a plain right click stays the control's event.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCell();
    QString actionText(int action) const;
    void refreshToolTexts();
    void updateReadout();
    void runAction(int action, int argument);
    void fillMenu(QMenu* menu);

    GraphWidget* m_graph;
    // Whether the tool row and the menu offer an action: only what does something.
    bool offers(int action) const;

    GraphTools m_tools;
    std::vector<std::pair<int, QToolButton*>> m_buttons;
    QLabel* m_readout = nullptr;
    QLabel* m_info = nullptr;
    QPointer<QMenu> m_menu;
    GraphAxis m_activeY = GraphAxis::LeftY;
    QString m_topXName; // kept for the language files; the top axis is not shown
};

} // namespace ui
