// The graph: integer sample lines against their index on a left or right y axis, per-axis
// autoscale or fixed ranges, an x label gain, a legend, and cursor 1 that the user drags.
// Beyond that: wheel zoom and drag-to-pan per axis, cursor 2 that snaps to samples, arrow keys
// that step the active cursor, faded overlays of earlier captures, and export as an image.
#pragma once

#include "platform/files/user_file_writer.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace ui {

// Tick labels of the x axis show x * gain while the data stays in sample indices; the ticks
// sit at round numbers of the scaled unit.
class GainTicker : public QCPAxisTicker {
public:
    void setGain(double gain) { m_gain = gain; }
    double gain() const { return m_gain; }
    // Labels of their own for the ticks (e.g. the time of day of a sample), told the distance
    // between two ticks so they can say as much as tells them apart; unset: x * gain.
    void setLabels(std::function<QString(double tick, double step)> labels) {
        m_labels = std::move(labels);
    }

protected:
    double getTickStep(const QCPRange& range) override;
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                         int precision) override;

private:
    double m_gain = 1.0;
    double m_step = 1.0; // of the ticks being labelled
    std::function<QString(double, double)> m_labels;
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
    // Plots y[i] at x[i] (x rising; a key may repeat, as in a min/max envelope).
    int addCurve(const std::vector<double>& x, const std::vector<double>& y, int rgb,
                 GraphAxis yAxis);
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
    void setXLabels(std::function<QString(double tick, double step)> labels);
    double xGain() const { return m_xTicker->gain(); }
    void setLegendEnabled(bool enabled);

    // Cursor 1: a vertical line with a marker. The user drags it with the left button;
    // onCursorMoved runs when the button is released. Placing it from code runs nothing.
    void setCursorEnabled(bool enabled);
    bool cursorEnabled() const { return m_cursorEnabled; }
    QPointF cursorPosition() const { return m_cursor; }
    void setCursorPosition(double x, double y);
    std::function<void()> onCursorMoved;

    // Cursor 2: placed with Shift + left click (or dragged where it stands), always on a
    // sample; -1 while not placed. The active cursor is the one the user moved last.
    int cursor2Index() const { return m_cursor2; }
    void setCursor2Index(int index);
    int activeCursor() const { return m_activeCursor; }
    void setActiveCursor(int cursor) { m_activeCursor = cursor == 2 ? 2 : 1; }
    // The data of channel A (first plot) and B (second plot); empty when not drawn.
    std::vector<double> channelSamples(int channel) const;
    // Runs whenever either cursor moved or the plots changed (the readout follows).
    std::function<void()> onCursorsChanged;

    // Where the cursors snap, step and read: by default the first plot's samples (x = index).
    // A long record drawn as its envelope names its own samples instead: their count and the
    // y at which the cursor marks sample i.
    struct SampleSource {
        std::function<int()> count;
        std::function<double(int index)> value;
    };
    void setSampleSource(SampleSource source);

    // Zoom by factor (< 1 closer) around the coordinate center; pan by a coordinate distance.
    // Either leaves the axis at a fixed range.
    void zoomAxis(GraphAxis axis, double factor, double center);
    void panAxis(GraphAxis axis, double distance);
    // Back to autoscale on every axis.
    void fitAll();

    // Overlays: earlier curves in a faded colour, named in the legend; not among the plots.
    // Sample i is drawn at x = i * xScale (an earlier capture with another sample spacing).
    // Not faded: a plain line of real values (charts for documents). With a timeAxis name the
    // overlay has a time axis of its own at the top (x in that axis's units), for a capture
    // whose time span has nothing in common with what the plots show. A long line is drawn as
    // its min/max envelope (kEnvelopeColumns columns), which keeps every peak.
    void addOverlay(const std::vector<double>& y, int rgb, GraphAxis yAxis, const QString& name,
                    double xScale = 1.0, bool faded = true, const QString& timeAxis = QString());
    void clearOverlays();
    int overlayCount() const { return static_cast<int>(m_overlays.size()); }
    // Whether the top time axis of overlays is shown, and its label.
    bool overlayTimeAxisShown() const { return xAxis2->visible(); }
    static constexpr int kEnvelopeColumns = 2048;
    // Columns of the envelope of overlays added from now on (a chart: its width in pixels).
    void setEnvelopeColumns(int columns) { m_envelopeColumns = std::max(columns, 1); }

    // The graph as a PNG, SVG or PDF file's bytes (format "png", "svg", "pdf"), drawn in
    // memory; empty for another format. A caption is written under the plot area.
    QByteArray renderImage(const QString& format, int width = 0, int height = 0,
                           const QString& caption = QString());
    // Writes the graph as PNG, SVG or PDF (by the file's extension) through the user-file
    // writer: the old file is replaced only when the whole new one is on the disk.
    FileWriteResult saveImage(const QString& path, int width = 0, int height = 0,
                              const QString& caption = QString());
    // Light paper colours for printed documents instead of the dark instrument face.
    void usePrintColours();
    // Shows or hides the right y axis (a chart with one signal needs one axis).
    void setRightAxisShown(bool shown);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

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
    void positionCursor2();
    void cursorsChanged();
    int sampleCount() const;
    // The axis under a pixel outside the plot area (x below, y left or right); false inside.
    bool axisAtPixel(const QPointF& pixel, GraphAxis* axis) const;
    bool nearCursor2(const QPointF& pixel) const;
    void dragCursor2To(const QPointF& pixel);
    void stepActiveCursor(int delta);
    double pixelsToCoord(GraphAxis axis, double pixels) const;
    QByteArray renderPng(int width, int height);
    QByteArray renderPdf(int width, int height);
    QByteArray renderSvg(int width, int height);

    SampleSource m_source;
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

    enum class Drag { None, Cursor2, Pan };
    Drag m_drag = Drag::None;
    std::vector<GraphAxis> m_panAxes;
    QPointF m_panFrom;
    int m_cursor2 = -1;
    int m_activeCursor = 1;
    QCPItemStraightLine* m_cursor2Line = nullptr;
    QCPItemTracer* m_cursor2Marker = nullptr;
    std::vector<QCPGraph*> m_overlays;
    int m_envelopeColumns = kEnvelopeColumns;
    QColor m_textColour; // of the axis titles without a plot, and of an image's caption
};

} // namespace ui
