#include "platform/ui/graph_widget.h"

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
const char* const kCursorLayer = "cursor";

double usableGain(double gain) {
    const double magnitude = std::fabs(gain);
    return std::isfinite(magnitude) && magnitude > 0.0 ? magnitude : 1.0;
}

} // namespace

double GainTicker::getTickStep(const QCPRange& range) {
    const double gain = usableGain(m_gain);
    return QCPAxisTicker::getTickStep(QCPRange(range.lower * gain, range.upper * gain)) / gain;
}

QString GainTicker::getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                                 int precision) {
    return QCPAxisTicker::getTickLabel(tick * m_gain, locale, formatChar, precision);
}

GraphWidget::GraphWidget(QWidget* parent) : QCustomPlot(parent), m_xTicker(new GainTicker) {
    xAxis->setTicker(m_xTicker);
    yAxis2->setVisible(true);
    for (QCPAxis* axis : {xAxis, yAxis, yAxis2})
        axis->setRange(0.0, 100.0);
    setAutoAddPlottableToLegend(false);
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    setInteractions(QCP::Interactions());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(320, 200);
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

void GraphWidget::applyTheme() {
    setBackground(kBackground);
    axisRect()->setBackground(kPlotArea);
    for (QCPAxis* axis : {xAxis, yAxis, yAxis2})
        styleAxis(axis);
    yAxis2->grid()->setVisible(false); // one grid is enough; two would not line up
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

void GraphWidget::createCursor() {
    addLayer(QLatin1String(kCursorLayer), layer(QStringLiteral("main")), QCustomPlot::limAbove);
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
}

int GraphWidget::addPlot(const int32_t* y, int count, int rgb, GraphAxis yAxisSide) {
    QVector<double> keys(count), values(count);
    for (int i = 0; i < count; ++i) {
        keys[i] = i;
        values[i] = y[i];
    }
    QCPGraph* graph = addGraph(xAxis, axisOf(yAxisSide));
    graph->setData(keys, values, true);
    graph->setPen(QPen(QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFF)), 1.6));
    graph->setLineStyle(QCPGraph::lsLine);
    const int handle = m_nextHandle++;
    m_plots[handle] = {graph, rgb & 0xFFFFFF, yAxisSide};
    m_order.push_back(handle);
    plotsChanged();
    return handle;
}

bool GraphWidget::removePlot(int handle) {
    const auto it = m_plots.find(handle);
    if (it == m_plots.end()) return false;
    removeGraph(it->second.graph);
    m_plots.erase(it);
    m_order.erase(std::find(m_order.begin(), m_order.end(), handle));
    plotsChanged();
    return true;
}

void GraphWidget::removeAllPlots() {
    for (const auto& [handle, plot] : m_plots)
        removeGraph(plot.graph);
    m_plots.clear();
    m_order.clear();
    plotsChanged();
}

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
    scale->rescale(true);
    if (axis == GraphAxis::X) return;
    const QCPRange fitted = scale->range();
    const double margin = fitted.size() * 0.05;
    scale->setRange(fitted.lower - margin, fitted.upper + margin);
}

void GraphWidget::setAutoscale(GraphAxis axis) {
    m_autoscale[index(axis)] = true;
    rescaleToData(axis);
    replot(rpQueuedReplot);
}

bool GraphWidget::setManualRange(GraphAxis axis, double min, double max) {
    if (!std::isfinite(min) || !std::isfinite(max) || !(min < max)) return false;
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

void GraphWidget::setXGain(double gain) {
    m_xTicker->setGain(gain);
    replot(rpQueuedReplot);
}

void GraphWidget::setLegendEnabled(bool enabled) {
    m_legendEnabled = enabled;
    updateLegend();
    replot(rpQueuedReplot);
}

void GraphWidget::plotsChanged() {
    for (GraphAxis axis : {GraphAxis::X, GraphAxis::LeftY, GraphAxis::RightY}) {
        if (m_autoscale[index(axis)]) rescaleToData(axis);
    }
    tintYAxes();
    updateLegend();
    // The marker moves onto the new first plot.
    m_cursor.setY(sampleAt(m_cursor.x(), m_cursor.y()));
    positionCursor();
    replot(rpQueuedReplot);
}

// Each y axis title takes the colour of the first plot drawn on it, so it is clear which
// channel an axis belongs to.
void GraphWidget::tintYAxes() {
    for (GraphAxis axis : {GraphAxis::LeftY, GraphAxis::RightY}) {
        QColor colour = kText;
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
    legend->setVisible(m_legendEnabled && legend->itemCount() > 0);
}

void GraphWidget::setCursorEnabled(bool enabled) {
    m_cursorEnabled = enabled;
    m_cursorLine->setVisible(enabled);
    m_cursorMarker->setVisible(enabled);
    setCursor(enabled ? Qt::CrossCursor : Qt::ArrowCursor);
    positionCursor();
    replot(rpQueuedReplot);
}

void GraphWidget::setCursorPosition(double x, double y) {
    m_cursor = QPointF(x, y);
    positionCursor();
    replot(rpQueuedReplot);
}

void GraphWidget::dragCursorTo(const QPointF& pixel) {
    const QCPRange range = xAxis->range();
    const double x = std::clamp(xAxis->pixelToCoord(pixel.x()), range.lower, range.upper);
    m_cursor = QPointF(x, sampleAt(x, yAxis->pixelToCoord(pixel.y())));
    positionCursor();
    // The cursor has a buffer of its own: dragging it repaints two items, not the plots.
    layer(QLatin1String(kCursorLayer))->replot();
}

double GraphWidget::sampleAt(double x, double fallback) const {
    if (m_order.empty()) return fallback;
    const QCPGraph* graph = m_plots.at(m_order.front()).graph;
    const int count = graph->dataCount();
    if (count == 0) return fallback;
    const int sample = std::clamp(static_cast<int>(std::floor(x)), 0, count - 1);
    return (graph->data()->constBegin() + sample)->value;
}

void GraphWidget::positionCursor() {
    const double x = m_cursor.x();
    m_cursorLine->point1->setCoords(x, 0.0);
    m_cursorLine->point2->setCoords(x, 1.0);
    QCPAxis* valueAxis = m_order.empty() ? yAxis : m_plots.at(m_order.front()).graph->valueAxis();
    m_cursorMarker->position->setAxes(xAxis, valueAxis);
    m_cursorMarker->position->setCoords(x, m_cursor.y());
}

void GraphWidget::mousePressEvent(QMouseEvent* event) {
    QCustomPlot::mousePressEvent(event);
    const QPointF pos = event->position();
    if (event->button() == Qt::LeftButton && m_cursorEnabled &&
        axisRect()->rect().contains(pos.toPoint())) {
        m_dragging = true;
        dragCursorTo(pos);
    }
}

void GraphWidget::mouseMoveEvent(QMouseEvent* event) {
    QCustomPlot::mouseMoveEvent(event);
    if (m_dragging) dragCursorTo(event->position());
}

void GraphWidget::mouseReleaseEvent(QMouseEvent* event) {
    QCustomPlot::mouseReleaseEvent(event);
    if (!m_dragging || event->button() != Qt::LeftButton) return;
    m_dragging = false;
    dragCursorTo(event->position());
    if (onCursorMoved) onCursorMoved();
}

} // namespace ui
