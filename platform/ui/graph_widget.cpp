/*
 * Draws curves on one sample-index x axis and two y axes, lets the mouse and arrow keys move two
 * cursors, zoom and pan, and renders the picture as PNG, PDF or SVG. Curves live in a map by
 * handle, and a separate list keeps the order they were added; the first in that list is the one
 * the cursors stand on. Changes to the curves, overlays or sample source end in plotsChanged,
 * which refits the autoscaled axes, corrects both cursors and reports to the listener. A flag per
 * axis says whether it follows the data: zooming, panning or a manual range clears it, and fitting
 * sets it again. Overlays are kept apart from the curves, so cursors and axis colours ignore them.
 */
#include "platform/ui/graph_widget.h"

#include "platform/ui/envelope.h"
#include "platform/ui/graph_readout.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// A dark instrument face: the red, yellow, green and blue lines the program draws all stand
// out clearly on it.
const QColor kBackground(0x1e, 0x22, 0x27);
const QColor kPlotArea(0x15, 0x18, 0x1c);
const QColor kText(0xdf, 0xe4, 0xe8);
const QColor kAxis(0x8b, 0x94, 0x9e);
const QColor kGrid(0x35, 0x3c, 0x44);
const QColor kZeroLine(0x55, 0x5e, 0x68);
const QColor kCursor(0x4d, 0xd0, 0xe1);
const QColor kCursor2(0xf0, 0x8c, 0xd8);
// Paper: black text, grey axes and a light grid.
const QColor kPrintText(0x20, 0x20, 0x20);
const QColor kPrintAxis(0x60, 0x60, 0x60);
const QColor kPrintGrid(0xc8, 0xc8, 0xc8);
// The name links the layer made in createCursor with the drag methods that repaint it alone, so
// they must use the same string.
const char* const kCursorLayer = "cursor";
constexpr double kCursorGrabPixels = 6.0;
constexpr double kWheelStepFactor = 0.85; // one wheel notch zooms in to 85 % of the span
// Out of 255, so a faded overlay is about 43 % opaque.
constexpr int kOverlayAlpha = 110;
constexpr int kDefaultExportWidth = 1000;
constexpr int kDefaultExportHeight = 560;
constexpr int kExportDpi = 96;

// Drops the sign and replaces zero, infinity or NaN by 1, because getTickStep divides by the
// result: -0.5 gives 0.5, 0 gives 1.
double usableGain(double gain) {
    const double magnitude = std::fabs(gain);
    return std::isfinite(magnitude) && magnitude > 0.0 ? magnitude : 1.0;
}

} // namespace

// Chooses the step in labelled units, then converts it back to axis coordinates, so that the
// labels are round rather than the sample numbers. With a gain of 0.5 the range 0..1000 is
// labelled 0..500; a step of 100 there becomes 200 samples. The step is kept for the label
// function, which runs after it.
double GainTicker::getTickStep(const QCPRange& range) {
    const double gain = usableGain(m_gain);
    m_step = QCPAxisTicker::getTickStep(QCPRange(range.lower * gain, range.upper * gain)) / gain;
    return m_step;
}

QString GainTicker::getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                                 int precision) {
    // A label function gets the raw axis coordinate and the step between ticks; the gain is not
    // applied for it.
    if (m_labels) return m_labels(tick, m_step);
    return QCPAxisTicker::getTickLabel(tick * m_gain, locale, formatChar, precision);
}

// The ticker is kept as a member as well as given to the axis, so setXGain and setXLabels can
// change it later.
GraphWidget::GraphWidget(QWidget* parent) : QCustomPlot(parent), m_xTicker(new GainTicker) {
    xAxis->setTicker(m_xTicker);
    yAxis2->setVisible(true);
    for (QCPAxis* axis : {xAxis, yAxis, yAxis2})
        axis->setRange(0.0, 100.0);
    // Curves enter the legend when they are given a name, not when they are added; otherwise
    // unnamed ones would show up there too.
    setAutoAddPlottableToLegend(false);
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    // QCustomPlot's own dragging and zooming stay off. The mouse handlers below do both, and clear
    // the autoscale flags as they go.
    setInteractions(QCP::Interactions());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(320, 200);
    setFocusPolicy(Qt::ClickFocus); // the arrow keys step the active cursor
    applyTheme();
    createCursor();
    updateLegend();
}

QCPAxis* GraphWidget::axisOf(GraphAxis axis) const {
    switch (axis) {
    case GraphAxis::X:
        return xAxis;
    case GraphAxis::LeftY:
        return yAxis;
    case GraphAxis::RightY:
        return yAxis2;
    }
    return xAxis;
}

// Styles the top axis too although it stays hidden until an overlay asks for it. The text colour
// is stored because tintYAxes and the caption of an exported image use it later.
void GraphWidget::applyTheme() {
    m_textColour = kText;
    setBackground(kBackground);
    axisRect()->setBackground(kPlotArea);
    for (QCPAxis* axis : {xAxis, yAxis, yAxis2, xAxis2})
        styleAxis(axis);
    yAxis2->grid()->setVisible(false); // one grid is enough; two would not line up
    xAxis2->grid()->setVisible(false);
    legend->setBrush(QColor(0x1e, 0x22, 0x27, 225));
    legend->setBorderPen(QPen(QColor(0x59, 0x63, 0x6d)));
    legend->setTextColor(kText);
    legend->setFont(font());
}

void GraphWidget::styleAxis(QCPAxis* axis) {
    const QPen axisPen(kAxis, 1);
    axis->setBasePen(axisPen);
    axis->setTickPen(axisPen);
    axis->setSubTickPen(axisPen);
    axis->setTickLabelColor(kText);
    axis->setLabelColor(kText);
    axis->setTickLabelFont(font());
    QFont labelFont = font();
    labelFont.setBold(true);
    axis->setLabelFont(labelFont);
    axis->grid()->setPen(QPen(kGrid, 1, Qt::DotLine));
    axis->grid()->setZeroLinePen(QPen(kZeroLine, 1));
    axis->grid()->setSubGridVisible(false);
}

// Creates the four cursor items, which the plot owns, on a layer above the curves. They start
// hidden; setCursorEnabled and positionCursor2 decide when they show.
void GraphWidget::createCursor() {
    addLayer(QLatin1String(kCursorLayer), layer(QStringLiteral("main")), QCustomPlot::limAbove);
    // Buffered mode is what allows this layer to be repainted without the others while a cursor is
    // dragged.
    layer(QLatin1String(kCursorLayer))->setMode(QCPLayer::lmBuffered);
    m_cursorLine = new QCPItemStraightLine(this);
    m_cursorLine->setLayer(QLatin1String(kCursorLayer));
    m_cursorLine->setPen(QPen(kCursor, 1.2));
    m_cursorMarker = new QCPItemTracer(this);
    m_cursorMarker->setLayer(QLatin1String(kCursorLayer));
    m_cursorMarker->setStyle(QCPItemTracer::tsCircle);
    m_cursorMarker->setSize(9);
    m_cursorMarker->setPen(QPen(kCursor, 1.5));
    m_cursorMarker->setBrush(Qt::NoBrush);
    m_cursorLine->setVisible(false);
    m_cursorMarker->setVisible(false);
    m_cursor2Line = new QCPItemStraightLine(this);
    m_cursor2Line->setLayer(QLatin1String(kCursorLayer));
    m_cursor2Line->setPen(QPen(kCursor2, 1.0, Qt::DashLine));
    m_cursor2Line->setAntialiased(false); // a crisp line in its own colour wherever it falls
    m_cursor2Marker = new QCPItemTracer(this);
    m_cursor2Marker->setLayer(QLatin1String(kCursorLayer));
    m_cursor2Marker->setStyle(QCPItemTracer::tsSquare);
    m_cursor2Marker->setSize(8);
    m_cursor2Marker->setPen(QPen(kCursor2, 1.5));
    m_cursor2Marker->setBrush(Qt::NoBrush);
    m_cursor2Line->setVisible(false);
    m_cursor2Marker->setVisible(false);
}

// Places sample i at x = i, the coordinate the cursors count in. A negative count gives an empty
// curve; otherwise y must hold at least count values.
int GraphWidget::addPlot(const int32_t* y, int count, int rgb, GraphAxis yAxisSide) {
    std::vector<double> keys(static_cast<size_t>(std::max(count, 0)));
    std::vector<double> values(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        keys[i] = static_cast<double>(i);
        values[i] = y[i];
    }
    return addCurve(keys, values, rgb, yAxisSide);
}

int GraphWidget::addCurve(const std::vector<double>& x, const std::vector<double>& y, int rgb,
                          GraphAxis yAxisSide) {
    // The shorter vector decides the length: 10 x values with 8 y values give 8 points.
    const qsizetype count = static_cast<qsizetype>(std::min(x.size(), y.size()));
    const QVector<double> keys(x.begin(), x.begin() + count);
    const QVector<double> values(y.begin(), y.begin() + count);
    QCPGraph* graph = addGraph(xAxis, axisOf(yAxisSide));
    // The last argument promises that the keys are already sorted, so QCustomPlot does not sort
    // them; x must therefore be rising.
    graph->setData(keys, values, true);
    graph->setPen(QPen(QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFF)), 1.6));
    graph->setLineStyle(QCPGraph::lsLine);
    // Handles count upwards and a removed one is not given out again, so an old handle cannot come
    // to mean a newer curve.
    const int handle = m_nextHandle++;
    m_plots[handle] = {graph, rgb & 0xFFFFFF, yAxisSide};
    m_order.push_back(handle);
    plotsChanged();
    return handle;
}

bool GraphWidget::removePlot(int handle) {
    const auto it = m_plots.find(handle);
    if (it == m_plots.end()) return false;
    // This deletes the graph, so the handle must leave both the map and the order list before
    // plotsChanged runs. That method looks up the first handle of the list in the map, and a
    // leftover one would throw or reach a deleted graph.
    removeGraph(it->second.graph);
    m_plots.erase(it);
    m_order.erase(std::find(m_order.begin(), m_order.end(), handle));
    plotsChanged();
    return true;
}

void GraphWidget::removeAllPlots() {
    // Removes the curves alone; overlays have their own list and stay until clearOverlays.
    for (const auto& [handle, plot] : m_plots)
        removeGraph(plot.graph);
    m_plots.clear();
    m_order.clear();
    plotsChanged();
}

// Copies out what is asked for; a null output is skipped. An unknown handle returns false and
// leaves the outputs untouched.
bool GraphWidget::plotInfo(int handle, std::vector<double>* y, int* rgb,
                           GraphAxis* yAxisSide) const {
    const auto it = m_plots.find(handle);
    if (it == m_plots.end()) return false;
    if (y) {
        y->clear();
        const auto data = it->second.graph->data();
        for (auto point = data->constBegin(); point != data->constEnd(); ++point) {
            y->push_back(point->value);
        }
    }
    if (rgb) *rgb = it->second.rgb;
    if (yAxisSide) *yAxisSide = it->second.yAxis;
    return true;
}

bool GraphWidget::setPlotName(int handle, const QString& name) {
    const auto it = m_plots.find(handle);
    if (it == m_plots.end()) return false;
    QCPGraph* graph = it->second.graph;
    graph->setName(name);
    // The name doubles as the switch for the legend: an empty one takes the curve out of it.
    if (name.isEmpty()) {
        graph->removeFromLegend();
    } else {
        graph->addToLegend();
    }
    updateLegend();
    replot(rpQueuedReplot);
    return true;
}

bool GraphWidget::plotName(int handle, QString* name) const {
    const auto it = m_plots.find(handle);
    if (it == m_plots.end()) return false;
    *name = it->second.graph->name();
    return true;
}

// The x axis spans the samples exactly; a y axis leaves 5 % of the data's span free on each
// side, so peaks and plateaus do not sit on the frame.
void GraphWidget::rescaleToData(GraphAxis axis) {
    QCPAxis* scale = axisOf(axis);
    // Fits the graphs attached to this axis that are visible, overlays included, so a taller
    // overlay widens the range as well.
    scale->rescale(true);
    if (axis == GraphAxis::X) return;
    const QCPRange fitted = scale->range();
    // Data from 0 to 200 gives a margin of 10 and a range of -10..210.
    const double margin = fitted.size() * 0.05;
    scale->setRange(fitted.lower - margin, fitted.upper + margin);
}

void GraphWidget::setAutoscale(GraphAxis axis) {
    m_autoscale[index(axis)] = true;
    rescaleToData(axis);
    replot(rpQueuedReplot);
}

bool GraphWidget::setManualRange(GraphAxis axis, double min, double max) {
    // Written as !(min < max) to refuse equal limits as well as reversed ones. A refused range
    // leaves both the axis and its autoscale flag as they were.
    if (!std::isfinite(min) || !std::isfinite(max) || !(min < max)) return false;
    // Without this the next plotsChanged would fit the axis to the data and lose the range set
    // here.
    m_autoscale[index(axis)] = false;
    axisOf(axis)->setRange(min, max);
    replot(rpQueuedReplot);
    return true;
}

void GraphWidget::setAxisName(GraphAxis axis, const QString& name) {
    axisOf(axis)->setLabel(name);
    replot(rpQueuedReplot);
}

void GraphWidget::setTickLabelsShown(GraphAxis axis, bool shown) {
    axisOf(axis)->setTickLabels(shown);
    replot(rpQueuedReplot);
}

// Changes the labels, not the coordinates: at a gain of 0.5 sample 200 is still at x = 200 but
// reads 100. Ranges and cursors therefore need no adjustment.
void GraphWidget::setXGain(double gain) {
    m_xTicker->setGain(gain);
    replot(rpQueuedReplot);
}

void GraphWidget::setLegendEnabled(bool enabled) {
    m_legendEnabled = enabled;
    updateLegend();
    replot(rpQueuedReplot);
}

// The common last step of each change to what is drawn or read. The curve map and order list must
// already agree when it is called.
void GraphWidget::plotsChanged() {
    for (GraphAxis axis : {GraphAxis::X, GraphAxis::LeftY, GraphAxis::RightY}) {
        if (m_autoscale[index(axis)]) rescaleToData(axis);
    }
    // The top axis has no autoscale flag: while it is shown it is fitted again on every change.
    if (xAxis2->visible()) xAxis2->rescale(true);
    tintYAxes();
    updateLegend();
    // The marker moves onto the new first plot.
    m_cursor.setY(sampleAt(m_cursor.x(), m_cursor.y()));
    positionCursor();
    // Cursor 2 stands on a sample of what is drawn: with the plots gone (a new capture
    // replaces them) it goes too, so nothing is read or measured against it.
    if (sampleCount() == 0) {
        m_cursor2 = -1;
        m_activeCursor = 1;
    }
    // A shorter curve pulls cursor 2 back to its last sample: from 900 to 499 when 500 samples
    // remain.
    if (m_cursor2 >= 0) m_cursor2 = std::min(m_cursor2, sampleCount() - 1);
    positionCursor2();
    replot(rpQueuedReplot);
    // Comes last so that the listener reads axes and cursors in their final state.
    cursorsChanged();
}

// Each y axis title takes the colour of the first plot drawn on it, so it is clear which
// channel an axis belongs to.
void GraphWidget::tintYAxes() {
    // Goes through the order list rather than the map, and overlays are not in it, so they do not
    // lend an axis their colour. An axis without a curve gets the text colour in force.
    for (GraphAxis axis : {GraphAxis::LeftY, GraphAxis::RightY}) {
        QColor colour = m_textColour;
        for (int handle : m_order) {
            const Plot& plot = m_plots.at(handle);
            if (plot.yAxis != axis) continue;
            colour = plot.graph->pen().color();
            break;
        }
        axisOf(axis)->setLabelColor(colour);
    }
}

void GraphWidget::updateLegend() {
    // An enabled legend without entries would show as an empty box, so it is hidden until a curve
    // or overlay is named.
    legend->setVisible(m_legendEnabled && legend->itemCount() > 0);
}

// Hides or shows the cursors without forgetting where they stand. Cursor 2 is left to
// positionCursor2, since it also needs to have been placed.
void GraphWidget::setCursorEnabled(bool enabled) {
    m_cursorEnabled = enabled;
    m_cursorLine->setVisible(enabled);
    m_cursorMarker->setVisible(enabled);
    setCursor(enabled ? Qt::CrossCursor : Qt::ArrowCursor);
    positionCursor();
    positionCursor2();
    replot(rpQueuedReplot);
}

// Takes y as given, without looking up the sample at x; the next plotsChanged replaces it by the
// sample's value where there is one. It does not call onCursorMoved, which the mouse and keyboard
// handlers do.
void GraphWidget::setCursorPosition(double x, double y) {
    m_cursor = QPointF(x, y);
    positionCursor();
    replot(rpQueuedReplot);
    cursorsChanged();
}

void GraphWidget::dragCursorTo(const QPointF& pixel) {
    const QCPRange range = xAxis->range();
    // Held to the visible range, so a drag past the frame leaves the cursor at the edge instead of
    // out of sight.
    const double x = std::clamp(xAxis->pixelToCoord(pixel.x()), range.lower, range.upper);
    m_cursor = QPointF(x, sampleAt(x, yAxis->pixelToCoord(pixel.y())));
    positionCursor();
    // The cursor has a buffer of its own: dragging it repaints two items, not the plots.
    layer(QLatin1String(kCursorLayer))->replot();
    m_activeCursor = 1;
    cursorsChanged();
}

// With both of its functions set, the source replaces the first curve's points as what the cursors
// read. Sample numbers then refer to the source.
void GraphWidget::setSampleSource(SampleSource source) {
    m_source = std::move(source);
    plotsChanged();
}

void GraphWidget::setXLabels(std::function<QString(double, double)> labels) {
    m_xTicker->setLabels(std::move(labels));
    replot(rpQueuedReplot);
}

// Reads the sample at or before x, held to the ends: of 100 samples, x = 12.9 reads 12, x = -3
// reads 0 and x = 500 reads 99. Empty data returns the fallback before the clamp, whose upper
// limit would otherwise be -1.
double GraphWidget::sampleAt(double x, double fallback) const {
    if (m_source.count && m_source.value) {
        const int count = m_source.count();
        if (count == 0) return fallback;
        return m_source.value(std::clamp(static_cast<int>(std::floor(x)), 0, count - 1));
    }
    if (m_order.empty()) return fallback;
    const QCPGraph* graph = m_plots.at(m_order.front()).graph;
    const int count = graph->dataCount();
    if (count == 0) return fallback;
    const int sample = std::clamp(static_cast<int>(std::floor(x)), 0, count - 1);
    return (graph->data()->constBegin() + sample)->value;
}

void GraphWidget::positionCursor() {
    const double x = m_cursor.x();
    // The item is an endless line through two points; 0 and 1 merely make it vertical, whatever
    // the y range is.
    m_cursorLine->point1->setCoords(x, 0.0);
    m_cursorLine->point2->setCoords(x, 1.0);
    // The marker must use the y axis of the first curve. On the left axis, a value belonging to
    // the right one would be drawn at the wrong height.
    QCPAxis* valueAxis = m_order.empty() ? yAxis : m_plots.at(m_order.front()).graph->valueAxis();
    m_cursorMarker->position->setAxes(xAxis, valueAxis);
    m_cursorMarker->position->setCoords(x, m_cursor.y());
}

void GraphWidget::mousePressEvent(QMouseEvent* event) {
    QCustomPlot::mousePressEvent(event);
    const QPointF pos = event->position();
    const bool inside = axisRect()->rect().contains(pos.toPoint());
    GraphAxis axis;
    // Cursor 2 is tested before cursor 1, because a plain left press anywhere in the plot area
    // moves cursor 1. Shift brings cursor 2 to the mouse from any distance; without it the press
    // must be close to its line.
    if (event->button() == Qt::LeftButton && m_cursorEnabled && inside &&
        ((event->modifiers() & Qt::ShiftModifier) || nearCursor2(pos))) {
        m_drag = Drag::Cursor2;
        dragCursor2To(pos);
    } else if (event->button() == Qt::LeftButton && m_cursorEnabled && inside) {
        m_dragging = true;
        dragCursorTo(pos);
    } else if (event->button() == Qt::MiddleButton && inside) {
        m_drag = Drag::Pan;
        m_panAxes = {GraphAxis::X, GraphAxis::LeftY, GraphAxis::RightY};
        m_panFrom = pos;
    } else if (event->button() == Qt::LeftButton && axisAtPixel(pos, &axis)) {
        // Reached when the press was not taken as a cursor drag; axisAtPixel accepts points
        // outside the plot area, so this pans the one axis under the mouse.
        m_drag = Drag::Pan;
        m_panAxes = {axis};
        m_panFrom = pos;
    }
}

void GraphWidget::mouseMoveEvent(QMouseEvent* event) {
    QCustomPlot::mouseMoveEvent(event);
    const QPointF pos = event->position();
    if (m_dragging) dragCursorTo(pos);
    if (m_drag == Drag::Cursor2) dragCursor2To(pos);
    if (m_drag == Drag::Pan) {
        for (GraphAxis axis : m_panAxes) {
            // The range moves against the mouse so that the curve follows it. On an x axis of
            // 0..100 over 500 pixels, 50 pixels to the right is 10 units and the range becomes
            // -10..90.
            const double pixels =
                axis == GraphAxis::X ? pos.x() - m_panFrom.x() : pos.y() - m_panFrom.y();
            axisOf(axis)->moveRange(-pixelsToCoord(axis, pixels));
            m_autoscale[index(axis)] = false;
        }
        // Each move is measured from the one before, so the start point has to advance or the
        // shift would be added again and again.
        m_panFrom = pos;
        replot(rpQueuedReplot);
    }
}

void GraphWidget::mouseReleaseEvent(QMouseEvent* event) {
    QCustomPlot::mouseReleaseEvent(event);
    // A drag of cursor 2 or a pan ends here without onCursorMoved, which reports finished moves of
    // cursor 1.
    if (m_drag != Drag::None) {
        if (m_drag == Drag::Cursor2) dragCursor2To(event->position());
        m_drag = Drag::None;
        return;
    }
    // Releasing another button leaves a drag of cursor 1 running.
    if (!m_dragging || event->button() != Qt::LeftButton) return;
    m_dragging = false;
    dragCursorTo(event->position());
    if (onCursorMoved) onCursorMoved();
}

// Over an axis the wheel zooms that axis; over the plot area the time axis, or with Shift
// both y axes. The point under the mouse stays where it is.
void GraphWidget::wheelEvent(QWheelEvent* event) {
    const QPointF pos = event->position();
    // Qt reports 120 units for one notch of a common wheel; finer devices give fractions. Two
    // notches forward scale the span by 0.85 * 0.85 = 0.7225, one notch back by about 1.18.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0.0) return;
    const double factor = std::pow(kWheelStepFactor, notches);
    GraphAxis axis;
    std::vector<GraphAxis> axes;
    if (axisAtPixel(pos, &axis)) {
        axes = {axis};
    } else if (axisRect()->rect().contains(pos.toPoint())) {
        axes = (event->modifiers() & Qt::ShiftModifier)
                   ? std::vector<GraphAxis>{GraphAxis::LeftY, GraphAxis::RightY}
                   : std::vector<GraphAxis>{GraphAxis::X};
    }
    for (GraphAxis a : axes) {
        QCPAxis* scale = axisOf(a);
        // The fixed point is converted on each axis separately, since the two y axes give the same
        // pixel different values.
        zoomAxis(a, factor, scale->pixelToCoord(a == GraphAxis::X ? pos.x() : pos.y()));
    }
    event->accept();
}

void GraphWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        stepActiveCursor(event->key() == Qt::Key_Left ? -1 : 1);
        event->accept();
        return;
    }
    QCustomPlot::keyPressEvent(event);
}

// The count that limits both cursors: the source's if there is one, else that of the first curve,
// and 0 without either.
int GraphWidget::sampleCount() const {
    if (m_source.count) return m_source.count();
    if (m_order.empty()) return 0;
    return m_plots.at(m_order.front()).graph->dataCount();
}

// Channels count from 1 in the order the curves were added; a number outside that gives an empty
// vector. The values are the curve's own points, not those of a sample source.
std::vector<double> GraphWidget::channelSamples(int channel) const {
    std::vector<double> y;
    if (channel < 1 || channel > static_cast<int>(m_order.size())) return y;
    plotInfo(m_order[static_cast<size_t>(channel - 1)], &y, nullptr, nullptr);
    return y;
}

void GraphWidget::setCursor2Index(int index) {
    const int count = sampleCount();
    // -1 stands for not placed, and any negative index or an empty graph leads to it. Index 700 of
    // 500 samples becomes 499.
    m_cursor2 = index < 0 || count == 0 ? -1 : std::min(index, count - 1);
    positionCursor2();
    replot(rpQueuedReplot);
    cursorsChanged();
}

// Shows cursor 2 when cursors are enabled, it has been placed and there is a curve to stand on.
// The index is kept while it is hidden.
void GraphWidget::positionCursor2() {
    const bool shown = m_cursorEnabled && m_cursor2 >= 0 && !m_order.empty();
    m_cursor2Line->setVisible(shown);
    m_cursor2Marker->setVisible(shown);
    if (!shown) return;
    const double x = m_cursor2;
    m_cursor2Line->point1->setCoords(x, 0.0);
    m_cursor2Line->point2->setCoords(x, 1.0);
    m_cursor2Marker->position->setAxes(xAxis, m_plots.at(m_order.front()).graph->valueAxis());
    m_cursor2Marker->position->setCoords(x, sampleAt(x, 0.0));
}

void GraphWidget::cursorsChanged() {
    if (onCursorsChanged) onCursorsChanged();
}

// Tells which axis strip outside the plot area holds the pixel: below it is x, to the left or
// right a y axis. The corners and the space above belong to none; then the result is false and
// *axis is not written.
bool GraphWidget::axisAtPixel(const QPointF& pixel, GraphAxis* axis) const {
    const QRect area = axisRect()->rect();
    const QPoint p = pixel.toPoint();
    if (area.contains(p)) return false;
    const bool besideArea = p.y() >= area.top() && p.y() <= area.bottom();
    if (p.y() > area.bottom() && p.x() >= area.left() && p.x() <= area.right()) {
        *axis = GraphAxis::X;
    } else if (besideArea && p.x() < area.left()) {
        *axis = GraphAxis::LeftY;
    } else if (besideArea && p.x() > area.right()) {
        *axis = GraphAxis::RightY;
    } else {
        return false;
    }
    return true;
}

bool GraphWidget::nearCursor2(const QPointF& pixel) const {
    if (m_cursor2 < 0) return false;
    // Compared in pixels, so the line is equally easy to grab at any zoom.
    return std::fabs(xAxis->coordToPixel(m_cursor2) - pixel.x()) <= kCursorGrabPixels;
}

void GraphWidget::dragCursor2To(const QPointF& pixel) {
    const int count = sampleCount();
    if (count == 0) return;
    const QCPRange range = xAxis->range();
    const double x = std::clamp(xAxis->pixelToCoord(pixel.x()), range.lower, range.upper);
    // Cursor 2 rests on whole samples while cursor 1 keeps the exact position: dropped at x =
    // 12.7, cursor 2 goes to 13, but cursor 1 stays at 12.7 and reads sample 12.
    m_cursor2 = SnapToSample(x, count);
    m_activeCursor = 2;
    positionCursor2();
    layer(QLatin1String(kCursorLayer))->replot();
    cursorsChanged();
}

// Cursor 1 steps from the sample it reads, and lands exactly on a sample; cursor 2 not yet
// placed starts at cursor 1's sample.
void GraphWidget::stepActiveCursor(int delta) {
    const int count = sampleCount();
    if (!m_cursorEnabled || count == 0) return;
    if (m_activeCursor == 2) {
        const int from = m_cursor2 >= 0 ? m_cursor2 : TruncatedSample(m_cursor.x(), count);
        setCursor2Index(std::clamp(from + delta, 0, count - 1));
        return;
    }
    // From x = 12.7 the sample read is 12, so Right goes to 13 and Left to 11; at either end the
    // cursor stays on the last sample it can reach.
    const int to = std::clamp(TruncatedSample(m_cursor.x(), count) + delta, 0, count - 1);
    m_cursor = QPointF(to, sampleAt(to, m_cursor.y()));
    positionCursor();
    replot(rpQueuedReplot);
    cursorsChanged();
    // A key step is a complete move, so it is reported at once, whereas a drag reports when the
    // button is released.
    if (onCursorMoved) onCursorMoved();
}

// Converts a distance by subtracting the coordinate of pixel 0. Pixels count downwards, so on a y
// axis a downward distance comes out negative, and panning works the same way for both directions.
double GraphWidget::pixelsToCoord(GraphAxis axis, double pixels) const {
    const QCPAxis* scale = axisOf(axis);
    return scale->pixelToCoord(pixels) - scale->pixelToCoord(0.0);
}

// Scales the range about center, which stays in place: 0..100 with factor 0.85 and center 20
// becomes 3..88. Factors below 1 zoom in; a factor or center that cannot be used changes nothing.
void GraphWidget::zoomAxis(GraphAxis axis, double factor, double center) {
    if (!std::isfinite(factor) || factor <= 0.0 || !std::isfinite(center)) return;
    axisOf(axis)->scaleRange(factor, center);
    m_autoscale[index(axis)] = false;
    replot(rpQueuedReplot);
}

// The distance is in axis coordinates; a positive one brings higher values into view.
void GraphWidget::panAxis(GraphAxis axis, double distance) {
    if (!std::isfinite(distance)) return;
    axisOf(axis)->moveRange(distance);
    m_autoscale[index(axis)] = false;
    replot(rpQueuedReplot);
}

// Also switches autoscaling back on, so after a zoom or pan the axes follow later data again.
void GraphWidget::fitAll() {
    for (GraphAxis axis : {GraphAxis::X, GraphAxis::LeftY, GraphAxis::RightY}) {
        m_autoscale[index(axis)] = true;
        rescaleToData(axis);
    }
    if (xAxis2->visible()) xAxis2->rescale(true);
    replot(rpQueuedReplot);
}

// Adds a curve without a handle and outside the order list, so the cursors and channelSamples do
// not read it.
void GraphWidget::addOverlay(const std::vector<double>& y, int rgb, GraphAxis yAxisSide,
                             const QString& name, double xScale, bool faded,
                             const QString& timeAxis) {
    if (!std::isfinite(xScale) || xScale <= 0.0) xScale = 1.0;
    // At most two points a column are drawn: 10000 samples in 1000 columns become 2000 points or
    // fewer, with the peaks kept.
    const EnvelopePoints points = MinMaxEnvelope(y, xScale, m_envelopeColumns);
    const QVector<double> keys(points.x.begin(), points.x.end());
    const QVector<double> values(points.y.begin(), points.y.end());
    if (!timeAxis.isEmpty()) {
        xAxis2->setVisible(true);
        xAxis2->setLabel(timeAxis);
    }
    // With its own time axis the overlay is spread along the top scale and does not affect the fit
    // of the sample axis.
    QCPGraph* graph = addGraph(timeAxis.isEmpty() ? xAxis : xAxis2, axisOf(yAxisSide));
    graph->setData(keys, values, true);
    QColor colour = QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFF));
    if (faded) colour.setAlpha(kOverlayAlpha);
    // A long line drawn as its envelope is dense already: dashes or smoothed edges along it
    // would only cost time.
    const bool dense = points.x.size() < y.size();
    graph->setPen(faded ? QPen(colour, 1.2, dense ? Qt::SolidLine : Qt::DashLine)
                        : QPen(colour, 1.6));
    graph->setAntialiased(!dense);
    graph->setName(name);
    if (!name.isEmpty()) graph->addToLegend();
    m_overlays.push_back(graph);
    plotsChanged();
}

void GraphWidget::clearOverlays() {
    for (QCPGraph* graph : m_overlays)
        removeGraph(graph);
    m_overlays.clear();
    // Hidden before plotsChanged, which would otherwise try to fit an axis that has no curves
    // left.
    xAxis2->setVisible(false);
    plotsChanged();
}

namespace {

// A caption row under the plot area for as long as an image is drawn; the window's graph is
// left as it was.
class CaptionRow {
public:
    // An empty text adds no row and leaves m_element null, which tells the destructor there is
    // nothing to undo.
    CaptionRow(QCustomPlot* plot, const QString& text, const QColor& colour) : m_plot(plot) {
        if (text.isEmpty()) return;
        m_element = new QCPTextElement(plot, text, plot->font());
        m_element->setTextColor(colour);
        m_element->setTextFlags(Qt::AlignLeft | Qt::TextWordWrap);
        m_element->setMargins(QMargins(8, 2, 8, 6));
        plot->plotLayout()->insertRow(plot->plotLayout()->rowCount());
        plot->plotLayout()->addElement(plot->plotLayout()->rowCount() - 1, 0, m_element);
    }
    ~CaptionRow() {
        if (!m_element) return;
        // The layout deletes the element as it removes it; simplify then drops the empty row,
        // which would otherwise remain after each export.
        m_plot->plotLayout()->remove(m_element);
        m_plot->plotLayout()->simplify();
        m_plot->replot(QCustomPlot::rpQueuedReplot);
    }
    CaptionRow(const CaptionRow&) = delete;
    CaptionRow& operator=(const CaptionRow&) = delete;

private:
    QCustomPlot* m_plot;
    QCPTextElement* m_element = nullptr;
};

} // namespace

QByteArray GraphWidget::renderImage(const QString& format, int width, int height,
                                    const QString& caption) {
    const int w = width > 0 ? width : kDefaultExportWidth;
    const int h = height > 0 ? height : kDefaultExportHeight;
    const QString kind = format.toLower();
    // Has to outlive the render calls below: it adds the caption row now and takes it away when
    // the function returns, by whichever path.
    const CaptionRow row(this, caption, m_textColour);
    if (kind == QLatin1String("png")) return renderPng(w, h);
    if (kind == QLatin1String("pdf")) return renderPdf(w, h);
    if (kind == QLatin1String("svg")) return renderSvg(w, h);
    return {};
}

// The paper counterpart of applyTheme. It stays in force afterwards, so images rendered later and
// their captions use these colours too.
void GraphWidget::usePrintColours() {
    m_textColour = kPrintText;
    setBackground(Qt::white);
    axisRect()->setBackground(Qt::white);
    for (QCPAxis* axis : {xAxis, yAxis, yAxis2, xAxis2}) {
        const QPen axisPen(kPrintAxis, 1);
        axis->setBasePen(axisPen);
        axis->setTickPen(axisPen);
        axis->setSubTickPen(axisPen);
        axis->setTickLabelColor(kPrintText);
        axis->setLabelColor(kPrintText);
        axis->grid()->setPen(QPen(kPrintGrid, 1, Qt::DotLine));
        axis->grid()->setZeroLinePen(QPen(kPrintAxis, 1));
    }
    legend->setBrush(QColor(255, 255, 255, 230));
    legend->setBorderPen(QPen(kPrintAxis));
    legend->setTextColor(kPrintText);
    // Must come after the loop and after m_textColour is set: the loop has just given the y axis
    // titles plain text colour, and axes without a curve fall back to m_textColour.
    tintYAxes();
}

void GraphWidget::setRightAxisShown(bool shown) {
    yAxis2->setVisible(shown);
}

FileWriteResult GraphWidget::saveImage(const QString& path, int width, int height,
                                       const QString& caption) {
    // The picture is complete in memory before the disk is touched, so a format that is not known
    // or a failed rendering does not reach the file writer.
    const QByteArray bytes = renderImage(QFileInfo(path).suffix(), width, height, caption);
    if (bytes.isEmpty())
        return {FileWriteStep::Write, QDir::toNativeSeparators(path),
                QStringLiteral("not a PNG, SVG or PDF image")};
    return WriteUserFile(path, bytes);
}

QByteArray GraphWidget::renderPng(int width, int height) {
    QImage image = toPixmap(width, height, 1.0).toImage();
    // 96 dots an inch is 96 / 0.0254, rounded to 3780 dots a metre. It sets the printed size
    // stored in the file, not the number of pixels.
    const int dotsPerMeter = qRound(kExportDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") ? bytes : QByteArray();
}

QByteArray GraphWidget::renderPdf(int width, int height) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // One page the size of the picture, in points, drawn as vectors.
        QPdfWriter writer(&buffer);
        // ExactMatch keeps Qt from replacing the size by a standard paper size that is nearly the
        // same.
        writer.setPageSize(
            QPageSize(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(kExportDpi);
        writer.setCreator(QStringLiteral("Vortana Morvex"));
        QCPPainter painter;
        if (!painter.begin(&writer)) return {};
        painter.setMode(QCPPainter::pmVectorized);
        // Maps the picture's units onto the page: 1000 points at 96 dots an inch are about 1333
        // device units, so without it the drawing would fill part of the page.
        painter.setWindow(0, 0, width, height);
        toPainter(&painter, width, height);
        // Ending the painter completes the document; the block then closes the writer before the
        // bytes are returned.
        if (!painter.end()) return {};
    }
    return bytes;
}

QByteArray GraphWidget::renderSvg(int width, int height) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(width, height));
    generator.setViewBox(QRect(0, 0, width, height));
    QCPPainter painter;
    if (!painter.begin(&generator)) return {};
    toPainter(&painter, width, height);
    // The generator writes the document out when painting ends, so end must come before the bytes
    // are copied; a failure returns an empty array, which saveImage reports.
    return painter.end() ? bytes : QByteArray();
}

} // namespace ui
