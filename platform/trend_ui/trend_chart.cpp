/*
 * Draws recorded traces in stacked lanes on one shared y axis and gives the rest of the program
 * free functions to fill, query and photograph that chart. AttachTrendChart puts the widget into a
 * group control; the later calls find it again through chartIn by panel and control id, so they
 * need the attach first and otherwise report an error or return something empty. Each lane takes
 * one unit of the y axis, and values are scaled into it, so the y axis carries no physical unit.
 * Marker texts take their height from the y range that setLanes sets, so lanes go in before marks.
 */
#include "platform/trend_ui/trend_chart.h"

#include "platform/ui/control.h"
#include "platform/ui/controls_basic.h"
#include "platform/ui/graph_widget.h"
#include "platform/ui/ui_registry.h"

#include <QApplication>
#include <QBuffer>
#include <QFontMetricsF>
#include <QGridLayout>

#include <algorithm>
#include <limits>

namespace {

constexpr double kLaneFill = 0.84; // of a lane's height the trace uses
constexpr int kMarkColour = 0xFFB347;
// Beyond this many, the marks at the front of the list are left out and the last 300 are drawn.
constexpr size_t kMarksDrawn = 300;
constexpr size_t kMarksLabelled = 12;

class TrendChartWidget : public ui::GraphWidget {
public:
    explicit TrendChartWidget(QWidget* parent) : ui::GraphWidget(parent) {
        setObjectName(QStringLiteral("trendChart"));
        setLegendEnabled(false);
        setRightAxisShown(false);
        setCursorEnabled(true);
        setMinimumSize(760, 360); // eleven lanes of some 32 px: the window fits a 1280x800 screen
        // Whatever the zoom, a marker's text is drawn only where it covers no other.
        connect(this, &QCustomPlot::beforeReplot, this, [this] { showMarkTextsApart(); });
        // The axis shares this ticker object with the member, so setLanes can change the lane
        // names later without setting the ticker again.
        yAxis->setTicker(m_laneTicker);
        yAxis->grid()->setVisible(false);
    }

    // Replaces all traces. In each lane, low and high must be as long as x, because they are read
    // by the same index.
    void setLanes(const std::vector<TrendLane>& lanes) {
        m_lanes = lanes;
        removeAllPlots();
        m_laneTicker->clear();
        const double count = static_cast<double>(lanes.size());
        for (size_t i = 0; i < lanes.size(); ++i) {
            const TrendLane& lane = lanes[i];
            // Lanes are listed top to bottom while y grows upwards, so the first gets the highest
            // base: of three lanes, the first stands at 2 and the last at 0.
            const double base = count - 1.0 - static_cast<double>(i);
            std::vector<double> x, y;
            x.reserve(2 * lane.x.size());
            y.reserve(2 * lane.x.size());
            for (size_t k = 0; k < lane.x.size(); ++k) {
                x.push_back(lane.x[k]);
                y.push_back(laneY(lane, base, lane.low[k]));
                // A column whose low and high differ adds a second point at the same x, which
                // makes the curve draw a vertical stroke there. A flat column needs only one
                // point, hence the reserve of twice the column count as the upper bound.
                if (lane.high[k] != lane.low[k]) {
                    x.push_back(lane.x[k]);
                    y.push_back(laneY(lane, base, lane.high[k]));
                }
            }
            const int handle = addCurve(x, y, lane.rgb, ui::GraphAxis::LeftY);
            setPlotName(handle, lane.name);
            // A thin line without smoothing: an envelope of thousands of full-height strokes
            // draws in a few milliseconds this way, not in seconds.
            if (QCPGraph* drawn = graph(graphCount() - 1)) {
                // fromRgb ignores the alpha bits, so a plain 0xRRGGBB value is drawn opaque.
                drawn->setPen(QPen(QColor::fromRgb(static_cast<QRgb>(lane.rgb)), 1.0));
                drawn->setAntialiased(false);
            }
            // The name sits at the middle of the lane's unit: base 2 puts it at 2.5.
            m_laneTicker->addTick(base + 0.5, lane.name);
        }
        // Three lanes give a range of -0.05 to 3.05. With no lanes the range still spans one unit,
        // so it never collapses.
        setManualRange(ui::GraphAxis::LeftY, -0.05, std::max(count, 1.0) + 0.05);
    }

    void setMarks(const std::vector<TrendMarkLine>& marks) {
        // The plot owns its items and removeItem deletes them, so the list is cleared right after
        // and no stale pointer stays in it.
        for (QCPAbstractItem* item : m_markItems)
            removeItem(item);
        m_markItems.clear();
        // With 450 marks, from is 150 and marks 150 to 449 are drawn.
        const size_t from = marks.size() > kMarksDrawn ? marks.size() - kMarksDrawn : 0;
        const QPen pen(QColor::fromRgb(kMarkColour), 1.0);
        // Texts only where they can be read; a crowd of markers is shown by its lines.
        const bool labelled = marks.size() - from <= kMarksLabelled;
        for (size_t i = from; i < marks.size(); ++i) {
            auto* line = new QCPItemStraightLine(this);
            // A straight-line item runs endlessly through its two points, so y 0 and 1 only make
            // it vertical; it crosses all lanes, however many there are.
            line->point1->setCoords(marks[i].x, 0.0);
            line->point2->setCoords(marks[i].x, 1.0);
            line->setPen(pen);
            line->setAntialiased(false);
            m_markItems.push_back(line);
            if (!labelled) continue;
            auto* label = new QCPItemText(this);
            label->position->setAxes(xAxis, yAxis);
            // The height is read once, here. If the number of lanes changes later, the text keeps
            // its old y until the marks are set again.
            label->position->setCoords(marks[i].x, yAxis->range().upper);
            label->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setText(marks[i].text);
            label->setColor(QColor::fromRgb(kMarkColour));
            label->setClipToAxisRect(true);
            m_markItems.push_back(label);
        }
        replot(rpQueuedReplot);
    }

    // The marker texts drawn now, left to right, with where they stand (pixels across).
    std::vector<TrendMarkText> shownMarkTexts() const {
        // Relies on the visibility that the last replot gave each text, so a caller that needs the
        // current state replots first.
        std::vector<TrendMarkText> shown;
        for (QCPAbstractItem* item : m_markItems) {
            auto* label = qobject_cast<QCPItemText*>(item);
            if (!label || !label->visible()) continue;
            const double left = label->position->pixelPosition().x();
            if (left < axisRect()->left() || left > axisRect()->right())
                continue; // outside the view
            shown.push_back({left, left + textWidth(label), label->text()});
        }
        return shown;
    }

    std::vector<QString> laneNames() const {
        std::vector<QString> names;
        for (const TrendLane& lane : m_lanes)
            names.push_back(lane.name);
        return names;
    }
    int markCount() const {
        // Counts the lines only, since a labelled mark also has a text item in the list. Marks
        // left out by kMarksDrawn are not counted.
        return static_cast<int>(
            std::count_if(m_markItems.begin(), m_markItems.end(), [](QCPAbstractItem* item) {
                return qobject_cast<QCPItemStraightLine*>(item);
            }));
    }

    // The y at which the cursor marks sample i: on the first lane.
    double laneValueAt(double value) const {
        if (m_lanes.empty()) return 0.0;
        // Must use the same base as setLanes gives the first lane, the lane count minus one, or
        // the cursor would leave that lane.
        return laneY(m_lanes.front(), static_cast<double>(m_lanes.size()) - 1.0, value);
    }

private:
    static double textWidth(const QCPItemText* label) {
        return QFontMetricsF(label->font()).horizontalAdvance(label->text());
    }
    // Markers come in time order: a text that would run into the one before it is left out
    // (its line stays), so the texts drawn can be read.
    void showMarkTextsApart() {
        constexpr double kGap = 8.0;
        // Minus infinity lets the first text always be shown.
        double end = -std::numeric_limits<double>::infinity();
        for (QCPAbstractItem* item : m_markItems) {
            auto* label = qobject_cast<QCPItemText*>(item);
            if (!label) continue;
            // Pixel positions change with zoom and pan, which is why this runs before every replot
            // and not just when marks are set.
            const double left = label->position->pixelPosition().x();
            label->setVisible(left >= end);
            // Only a shown text moves the limit. With texts 50 pixels wide at 100, 130 and 170,
            // the first sets it to 158, the second is hidden, and the third is shown because 158
            // still holds.
            if (label->visible()) end = left + textWidth(label) + kGap;
        }
    }

    // Maps a value to the shared y axis, clamped to the lane's own band so that no trace runs into
    // its neighbour. For base 2 and limits 0 to 10, value 5 gives 2 + 0.08 + 0.42 = 2.5, and 25
    // gives 2.92, the same as 10. Limits that are equal or reversed use a span of 1, which avoids
    // a division by zero.
    static double laneY(const TrendLane& lane, double base, double value) {
        const double span = lane.max > lane.min ? lane.max - lane.min : 1.0;
        const double t = std::clamp((value - lane.min) / span, 0.0, 1.0);
        return base + (1.0 - kLaneFill) / 2.0 + t * kLaneFill;
    }

    std::vector<TrendLane> m_lanes;
    QSharedPointer<QCPAxisTickerText> m_laneTicker{new QCPAxisTickerText};
    std::vector<QCPAbstractItem*> m_markItems;
};

TrendChartWidget* chartIn(int panel, int groupCtrl) {
    ui::Control* control = nullptr;
    if (ui::findControl(panel, groupCtrl, &control) != UIE_NO_ERROR) return nullptr;
    if (!control->widget()) return nullptr;
    // Finds the chart by the object name set in its constructor, so both must change together. The
    // class declares no Q_OBJECT of its own, so the name is what tells it from another graph
    // widget.
    return control->widget()->findChild<TrendChartWidget*>(QStringLiteral("trendChart"));
}

} // namespace

int AttachTrendChart(int panel, int groupCtrl, TrendChartHooks hooks) {
    ui::Control* control = nullptr;
    if (const int status = ui::findControl(panel, groupCtrl, &control); status != UIE_NO_ERROR)
        return status;
    // This check is what makes the static_cast to GroupControl below valid.
    if (control->kind() != ui::CtrlKind::Group) return UIE_BAD_CONTROL;
    auto* group = static_cast<ui::GroupControl*>(control);
    auto* chart = new TrendChartWidget(group->widget());
    const std::function<int()> count = hooks.sampleCount;
    // The cursor's y is the same for every sample: value 0 on the first lane, or that lane's
    // nearer limit when 0 lies outside its range.
    chart->setSampleSource({count, [chart](int) { return chart->laneValueAt(0.0); }});
    chart->setXLabels(hooks.timeLabel);
    chart->onCursorsChanged = hooks.cursorsChanged;
    group->grid()->addWidget(chart, 0, 0);
    return UIE_NO_ERROR;
}

int SetTrendLanes(int panel, int groupCtrl, const std::vector<TrendLane>& lanes) {
    TrendChartWidget* chart = chartIn(panel, groupCtrl);
    if (!chart) return UIE_BAD_CONTROL;
    chart->setLanes(lanes);
    return UIE_NO_ERROR;
}

int SetTrendMarks(int panel, int groupCtrl, const std::vector<TrendMarkLine>& marks) {
    TrendChartWidget* chart = chartIn(panel, groupCtrl);
    if (!chart) return UIE_BAD_CONTROL;
    chart->setMarks(marks);
    return UIE_NO_ERROR;
}

int GetTrendView(int panel, int groupCtrl, TrendView* view) {
    TrendChartWidget* chart = chartIn(panel, groupCtrl);
    if (!chart) return UIE_BAD_CONTROL;
    const QCPRange range = chart->currentRange(ui::GraphAxis::X);
    view->from = range.lower;
    view->to = range.upper;
    view->following = chart->isAutoscale(ui::GraphAxis::X);
    // Reports at least 100, so a chart not yet laid out still gives a usable number of columns.
    view->widthPixels = std::max(chart->axisRect()->width(), 100);
    return UIE_NO_ERROR;
}

int SetTrendView(int panel, int groupCtrl, double from, double to) {
    TrendChartWidget* chart = chartIn(panel, groupCtrl);
    if (!chart) return UIE_BAD_CONTROL;
    // A range the chart refuses gives the same code as a missing chart.
    return chart->setManualRange(ui::GraphAxis::X, from, to) ? UIE_NO_ERROR : UIE_BAD_CONTROL;
}

int FitTrendChart(int panel, int groupCtrl) {
    TrendChartWidget* chart = chartIn(panel, groupCtrl);
    if (!chart) return UIE_BAD_CONTROL;
    chart->setAutoscale(ui::GraphAxis::X);
    return UIE_NO_ERROR;
}

int GetTrendCursors(int panel, int groupCtrl, int* cursor1, int* cursor2) {
    TrendChartWidget* chart = chartIn(panel, groupCtrl);
    if (!chart) return UIE_BAD_CONTROL;
    const int count = chart->plotHandles().empty() ? 0 : 1;
    *cursor1 = count ? static_cast<int>(std::floor(chart->cursorPosition().x())) : -1;
    *cursor2 = chart->cursor2Index();
    return UIE_NO_ERROR;
}

int SetTrendCursors(int panel, int groupCtrl, double cursor1, int cursor2) {
    TrendChartWidget* chart = chartIn(panel, groupCtrl);
    if (!chart) return UIE_BAD_CONTROL;
    chart->setCursorPosition(cursor1, chart->laneValueAt(0.0));
    chart->setCursor2Index(cursor2);
    return UIE_NO_ERROR;
}

std::vector<QString> TrendLaneNames(int panel, int groupCtrl) {
    TrendChartWidget* chart = chartIn(panel, groupCtrl);
    return chart ? chart->laneNames() : std::vector<QString>{};
}

int TrendMarkCount(int panel, int groupCtrl) {
    TrendChartWidget* chart = chartIn(panel, groupCtrl);
    return chart ? chart->markCount() : UIE_BAD_CONTROL;
}

std::vector<QString> TrendTimeLabels(int panel, int groupCtrl) {
    TrendChartWidget* chart = chartIn(panel, groupCtrl);
    if (!chart) return {};
    // The axis makes its label texts while drawing, so an immediate replot brings them up to date
    // with the present range before they are read.
    chart->replot(QCustomPlot::rpImmediateRefresh);
    const QVector<QString> labels = chart->xAxis->tickVectorLabels();
    return {labels.begin(), labels.end()};
}

std::vector<TrendMarkText> TrendMarkTexts(int panel, int groupCtrl) {
    TrendChartWidget* chart = chartIn(panel, groupCtrl);
    if (!chart) return {};
    // This replot also runs the choice of which texts are shown, on which shownMarkTexts depends.
    chart->replot(QCustomPlot::rpImmediateRefresh);
    return chart->shownMarkTexts();
}

QByteArray RenderTrendChart(int panel, int groupCtrl, int width, int height) {
    TrendChartWidget* chart = chartIn(panel, groupCtrl);
    return chart ? chart->renderImage(QStringLiteral("png"), width, height) : QByteArray();
}

QByteArray GrabTrendWindow(int panel, int groupCtrl) {
    TrendChartWidget* chart = chartIn(panel, groupCtrl);
    if (!chart) return {};
    // The queued replot, and the layout of texts that grew (the readout, the file's name): the
    // window takes the size they need before it is drawn.
    QWidget* window = chart->window();
    QCoreApplication::sendPostedEvents(window, QEvent::LayoutRequest);
    // Other pending events are handled here too, so their handlers can run inside this call.
    QCoreApplication::processEvents();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix from which to tell it.
    window->grab().save(&buffer, "PNG");
    return png;
}

void TrendBeep() {
    QApplication::beep();
}
