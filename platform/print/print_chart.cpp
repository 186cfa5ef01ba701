/*
 * Draws a line chart into an image and can save that image as PNG. The painter first fixes the
 * plot area from the chart's size and whether a line needs the right axis; drawing then finds the
 * longest line and the value range of each side, which the pixel mappings rely on. Axes and grid
 * come first, the curves over them, then the legend and the frame. Colours, margins and tick
 * spacing are shared by both sides.
 */
#include "platform/print/print_chart.h"

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kAxisRoom = 70; // beside an axis: its labels and its name
constexpr int kTopRoom = 24;
constexpr int kBottomRoom = 50;
constexpr int kSideRoom = 20; // the right side without an axis
constexpr int kTicks = 5;
const QColor kInk(0x33, 0x33, 0x33);
const QColor kGrid(0xDD, 0xDD, 0xDD);

struct Range {
    double lo = 0.0;
    double hi = 1.0;
};

// The range of the lines on one side, widened a little; a flat line gets a band around it.
Range rangeOf(const std::vector<PrintChartLine>& lines, bool right) {
    // Starting from an inverted infinite range lets the first finite value set both ends. If no
    // line on this side holds a finite value, lo stays infinite and the default 0 to 1 is
    // returned.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const PrintChartLine& line : lines) {
        if (line.rightAxis != right) continue;
        for (double v : line.y) {
            if (!std::isfinite(v)) continue;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    if (!std::isfinite(lo)) return {};
    // Without the band a constant signal would give a span of zero, by which yPixel divides. A
    // steady 5 gets 4 to 6.
    if (hi - lo < 1e-12) return {lo - 1.0, hi + 1.0};
    // Values from 0 to 10 give -0.5 to 10.5, so the curve does not run along the frame.
    const double pad = (hi - lo) * 0.05;
    return {lo - pad, hi + pad};
}

// A tick spacing of 1, 2 or 5 times a power of ten, about span / kTicks.
double tickStep(double span) {
    // Needs a span above zero because of the logarithm. A span of 11 gives raw 2.2 and power 1; 1
    // and 2 are too small, so the step is 5. A raw value of 7 passes all three and gets 10.
    const double raw = span / kTicks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * power) return m * power;
    return 10.0 * power;
}

QString tickText(double value) {
    // Adding up steps can land beside zero; such a remainder, or a negative zero, is printed as a
    // plain 0.
    return QString::number(std::abs(value) < 1e-12 ? 0.0 : value, 'g', 6);
}

class ChartPainter {
public:
    // Keeps a reference to the chart and paints on the caller's image, so both must outlive this
    // object. m_right is set before the body runs because the room on the right depends on it.
    ChartPainter(const PrintChart& chart, QImage& image)
        : m_chart(chart), m_painter(&image),
          m_right(std::any_of(chart.lines.begin(), chart.lines.end(),
                              [](const PrintChartLine& l) { return l.rightAxis; })) {
        m_area =
            QRect(kAxisRoom, kTopRoom, chart.width - kAxisRoom - (m_right ? kAxisRoom : kSideRoom),
                  chart.height - kTopRoom - kBottomRoom);
        QFont font = m_painter.font();
        font.setPixelSize(12);
        m_painter.setFont(font);
        m_painter.setRenderHint(QPainter::Antialiasing);
    }

    void draw() {
        // A new QImage has uninitialised pixels, so the ground is painted before anything else,
        // even when the area proves too small for a plot.
        m_painter.fillRect(QRect(0, 0, m_chart.width, m_chart.height), Qt::white);
        if (m_area.width() < 10 || m_area.height() < 10) return;
        // Must be known before xAxis and curve, since xPixel scales by it.
        m_samples = 0;
        for (const PrintChartLine& line : m_chart.lines)
            m_samples = std::max(m_samples, line.y.size());
        const Range left = rangeOf(m_chart.lines, false);
        const Range right = rangeOf(m_chart.lines, true);
        yAxis(left, false, m_chart.leftName);
        if (m_right) yAxis(right, true, m_chart.rightName);
        xAxis();
        for (const PrintChartLine& line : m_chart.lines)
            curve(line, line.rightAxis ? right : left);
        legend();
        m_painter.setPen(kInk);
        m_painter.drawRect(m_area);
    }

private:
    double yPixel(double v, const Range& r) const {
        // Pixel rows grow downwards, so the low end of the range sits at the bottom.
        return m_area.bottom() - (v - r.lo) / (r.hi - r.lo) * m_area.height();
    }
    double xPixel(double index) const {
        // The last index of the longest line falls on the right edge; with fewer than two samples
        // the divisor is 1 instead of 0.
        const double last = m_samples > 1 ? double(m_samples - 1) : 1.0;
        return m_area.left() + index / last * m_area.width();
    }

    void yAxis(const Range& r, bool right, const QString& name) {
        const double step = tickStep(r.hi - r.lo);
        // Starts at the first multiple of the step inside the range: for -0.5 to 10.5 with step 5
        // the ticks are 0, 5 and 10.
        for (double v = std::ceil(r.lo / step) * step; v <= r.hi; v += step) {
            const double y = yPixel(v, r);
            // Grid lines follow the left ticks alone; the right axis has its own scale, and a
            // second grid would not line up.
            if (!right) {
                m_painter.setPen(kGrid);
                m_painter.drawLine(QPointF(m_area.left(), y), QPointF(m_area.right(), y));
            }
            m_painter.setPen(kInk);
            const QRectF box = right ? QRectF(m_area.right() + 6, y - 8, kAxisRoom - 24, 16)
                                     : QRectF(22, y - 8, kAxisRoom - 28, 16);
            m_painter.drawText(box, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                               tickText(v));
        }
        m_painter.save();
        const double x = right ? m_chart.width - 4 : 14;
        // The origin moves to the middle of the axis before turning, so the name can be centred
        // around zero along the axis height.
        m_painter.translate(x, m_area.center().y());
        m_painter.rotate(right ? 90 : -90);
        m_painter.drawText(QRectF(-m_area.height() / 2.0, -14, m_area.height(), 16),
                           Qt::AlignCenter, name);
        m_painter.restore();
    }

    void xAxis() {
        const double span = m_samples > 1 ? double(m_samples - 1) * m_chart.xGain : 1.0;
        const double step = tickStep(span);
        m_painter.setPen(kInk);
        // The small slack keeps the last tick when the summed steps overshoot by rounding. With
        // 101 samples and a gain of 0.1 the span is 10 and the step 2, so labels run from 0 to 10.
        for (double v = 0.0; v <= span + step * 1e-9; v += step) {
            const double x = xPixel(m_chart.xGain != 0.0 ? v / m_chart.xGain : 0.0);
            m_painter.drawLine(QPointF(x, m_area.bottom()), QPointF(x, m_area.bottom() + 4));
            m_painter.drawText(QRectF(x - 40, m_area.bottom() + 6, 80, 16), Qt::AlignCenter,
                               tickText(v));
        }
        m_painter.drawText(QRectF(m_area.left(), m_chart.height - 22, m_area.width(), 18),
                           Qt::AlignCenter, m_chart.xName);
    }

    // A long line is drawn as its envelope, one column a pixel; a short one point to point.
    void curve(const PrintChartLine& line, const Range& r) {
        if (line.y.empty()) return;
        m_painter.setPen(QPen(QColor::fromRgb(QRgb(line.color)), 2));
        // Keeps the two-pixel stroke out of the axis labels; it is lifted again at the end, before
        // the next parts are drawn.
        m_painter.setClipRect(m_area);
        // In a plot 810 pixels wide, lines of more than 1620 samples take the envelope.
        if (line.y.size() > static_cast<size_t>(m_area.width()) * 2) {
            envelope(line, r);
        } else {
            QPainterPath path;
            path.moveTo(xPixel(0), yPixel(line.y[0], r));
            for (size_t i = 1; i < line.y.size(); ++i)
                path.lineTo(xPixel(double(i)), yPixel(line.y[i], r));
            m_painter.drawPath(path);
        }
        m_painter.setClipping(false);
    }

    void envelope(const PrintChartLine& line, const Range& r) {
        const size_t n = line.y.size();
        const int columns = m_area.width();
        for (int c = 0; c < columns; ++c) {
            // Splits the samples evenly over the columns: 8100 samples on 810 columns put samples
            // 10 to 19 into column 1. Drawing from minimum to maximum keeps a single-sample spike
            // visible, which skipping samples would lose.
            const size_t from = n * static_cast<size_t>(c) / static_cast<size_t>(columns);
            const size_t to = std::max(from + 1, n * static_cast<size_t>(c + 1) / columns);
            const auto [lo, hi] = std::minmax_element(line.y.begin() + from, line.y.begin() + to);
            const double x = m_area.left() + c + 0.5;
            m_painter.drawLine(QPointF(x, yPixel(*lo, r)), QPointF(x, yPixel(*hi, r)));
        }
    }

    void legend() {
        int y = m_area.top() + 6;
        for (const PrintChartLine& line : m_chart.lines) {
            // An unnamed line takes no legend row and leaves no gap.
            if (line.name.isEmpty()) continue;
            m_painter.setPen(QPen(QColor::fromRgb(QRgb(line.color)), 2));
            m_painter.drawLine(m_area.left() + 8, y + 8, m_area.left() + 28, y + 8);
            m_painter.setPen(kInk);
            m_painter.drawText(QRectF(m_area.left() + 34, y, m_area.width() - 40, 16),
                               Qt::AlignLeft | Qt::AlignVCenter, line.name);
            y += 18;
        }
    }

    const PrintChart& m_chart;
    QPainter m_painter;
    bool m_right;
    QRect m_area;
    size_t m_samples = 0;
};

} // namespace

QImage DrawPrintChart(const PrintChart& chart) {
    // At least one pixel each way, since an image of size zero is null and cannot be painted on.
    QImage image(std::max(chart.width, 1), std::max(chart.height, 1), QImage::Format_RGB32);
    ChartPainter(chart, image).draw();
    return image;
}

FileWriteResult SavePrintChart(const PrintChart& chart, const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded in memory first, so a failed encoding returns before the target file is touched.
    if (!DrawPrintChart(chart).save(&buffer, "PNG"))
        return {FileWriteStep::Write, QDir::toNativeSeparators(path), {}};
    return WriteUserFile(path, bytes);
}
