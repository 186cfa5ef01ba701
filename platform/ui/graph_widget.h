// The graph: integer sample lines against their index on a left or right y axis, per-axis
// autoscale or fixed ranges, an x label gain, a legend, and cursor 1 that the user drags.
#pragma once

#include <qcustomplot.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace ui {

// Tick labels of the x axis show x * gain while the data stays in sample indices; the ticks
// sit at round numbers of the scaled unit.
class GainTicker : public QCPAxisTicker {
public:
    void setGain(double gain) { m_gain = gain; }
    double gain() const { return m_gain; }

protected:
    double getTickStep(const QCPRange& range) override;
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                         int precision) override;

private:
    double m_gain = 1.0;
};

enum class GraphAxis { X, LeftY, RightY };

class GraphWidget : public QCustomPlot {
public:
    explicit GraphWidget(QWidget* parent = nullptr);

    // Plots y[i] at x = i on the left or right y axis; returns the new plot's handle (> 0).
    int addPlot(const int32_t* y, int count, int rgb, GraphAxis yAxis);
    bool removePlot(int handle);
    void removeAllPlots();
    std::vector<int> plotHandles() const { return m_order; }
    bool plotInfo(int handle, std::vector<double>* y, int* rgb, GraphAxis* yAxis) const;
    bool setPlotName(int handle, const QString& name);
    bool plotName(int handle, QString* name) const;

    // Autoscale follows the data at every change of the plots; manual keeps min..max.
    void setAutoscale(GraphAxis axis);
    bool setManualRange(GraphAxis axis, double min, double max);
    bool isAutoscale(GraphAxis axis) const { return m_autoscale[index(axis)]; }
    QCPRange currentRange(GraphAxis axis) const { return axisOf(axis)->range(); }

    void setAxisName(GraphAxis axis, const QString& name);
    QString axisName(GraphAxis axis) const { return axisOf(axis)->label(); }
    void setTickLabelsShown(GraphAxis axis, bool shown);
    bool tickLabelsShown(GraphAxis axis) const { return axisOf(axis)->tickLabels(); }
    void setXGain(double gain);
    double xGain() const { return m_xTicker->gain(); }
    void setLegendEnabled(bool enabled);

    // Cursor 1: a vertical line with a marker. The user drags it with the left button;
    // onCursorMoved runs when the button is released. Placing it from code runs nothing.
    void setCursorEnabled(bool enabled);
    bool cursorEnabled() const { return m_cursorEnabled; }
    QPointF cursorPosition() const { return m_cursor; }
    void setCursorPosition(double x, double y);
    std::function<void()> onCursorMoved;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Plot {
        QCPGraph* graph = nullptr;
        int rgb = 0;
        GraphAxis yAxis = GraphAxis::LeftY;
    };

    static int index(GraphAxis axis) { return static_cast<int>(axis); }
    QCPAxis* axisOf(GraphAxis axis) const;
    void applyTheme();
    void styleAxis(QCPAxis* axis);
    void createCursor();
    void rescaleToData(GraphAxis axis);
    void tintYAxes();
    void plotsChanged();
    void updateLegend();
    void dragCursorTo(const QPointF& pixel);
    // On a plot, the cursor sits on the first plot's sample at its index (x truncated).
    double sampleAt(double x, double fallback) const;
    void positionCursor();

    std::map<int, Plot> m_plots;
    std::vector<int> m_order;
    int m_nextHandle = 1;
    bool m_autoscale[3] = {true, true, true};
    bool m_legendEnabled = true;
    QSharedPointer<GainTicker> m_xTicker;

    bool m_cursorEnabled = false;
    bool m_dragging = false;
    QPointF m_cursor;
    QCPItemStraightLine* m_cursorLine = nullptr;
    QCPItemTracer* m_cursorMarker = nullptr;
};

} // namespace ui
