// The graph: plots with colour, axis and legend name, deletion, autoscale and fixed ranges,
// the x label gain, and cursor 1 under the mouse.
#include "ui_test_support.h"

#include <qcustomplot.h>

#include <cmath>

namespace {

// Every test runs on a freshly loaded panel and looks at the graph from two sides: through the
// panel calls that take a handle and fx::GRAPH, and through the QCustomPlot widget that does the
// drawing. The helpers carry no state of their own, but the active y axis is kept by the control,
// so the order of ActiveAxis, Plot and Range calls within a test matters.
class GraphTest : public UiTest {
protected:
    void SetUp() override {
        // GoogleTest calls only the most derived SetUp, so the base part has to be run by hand,
        // and before the panel is loaded.
        UiTest::SetUp();
        panel = LoadMain();
        // The cast gives null if the control is backed by another kind of widget. The fatal check
        // then keeps the test body from running with a null plot.
        plot = qobject_cast<QCustomPlot*>(GetCtrlWidget(panel, fx::GRAPH));
        ASSERT_NE(plot, nullptr);
    }
    // Returns the plot's handle, which is above zero on success; the plot goes to whichever y axis
    // is active at the time of the call.
    int Plot(const std::vector<int32_t>& y, int color) {
        return PlotY(panel, fx::GRAPH, y.data(), static_cast<int>(y.size()), color);
    }
    // The choice lasts until the next call and steers later plots, Range, and the y name and label
    // attributes. A failed ASSERT leaves only this helper, so the calling test would run on.
    void ActiveAxis(int axis) {
        ASSERT_EQ(SetCtrlAttribute(panel, fx::GRAPH, ATTR_ACTIVE_YAXIS, axis), 0);
    }
    struct Ranges {
        int xMode = -1, yMode = -1;
        double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    };
    // Reads the x axis and the active y axis, so the same call gives other y values after
    // ActiveAxis. EXPECT is used because ASSERT cannot stand in a function that returns a value;
    // if the call fails, the defaults of Ranges may come back.
    Ranges Range() {
        Ranges r;
        EXPECT_EQ(
            GetAxisRange(panel, fx::GRAPH, &r.xMode, &r.xMin, &r.xMax, &r.yMode, &r.yMin, &r.yMax),
            0);
        return r;
    }
    // Lays the plot out as it is drawn on screen, so pixels and coordinates agree.
    void Draw() { plot->replot(QCustomPlot::rpImmediateRefresh); }

    int panel = 0;
    // Borrowed from the control; the fixture never deletes it.
    QCustomPlot* plot = nullptr;
};

TEST_F(GraphTest, PlotsKeepTheirColourAxisAndData) {
    const int red = Plot(Ramp(100, -5, 1), VAL_RED);
    // Switched between the two plots on purpose: red must stay on the left axis although the right
    // one is active when it is queried.
    ActiveAxis(VAL_RIGHT_YAXIS);
    const int yellow = Plot(Ramp(400, 1000, 5), VAL_YELLOW);
    ASSERT_GT(red, 0);
    ASSERT_GT(yellow, 0);
    EXPECT_EQ(GetGraphPlots(panel, fx::GRAPH), (std::vector<int>{red, yellow}));

    std::vector<double> y;
    int color = 0, axis = 0;
    ASSERT_TRUE(GetPlotInfo(panel, fx::GRAPH, red, &y, &color, &axis));
    EXPECT_EQ(color, VAL_RED);
    EXPECT_EQ(axis, VAL_LEFT_YAXIS);
    ASSERT_EQ(y.size(), 100u);
    EXPECT_EQ(y.front(), -5.0);
    // The ramp starts at -5 and takes 99 steps of 1, so the last of the 100 samples is 94.
    EXPECT_EQ(y.back(), 94.0);
    ASSERT_TRUE(GetPlotInfo(panel, fx::GRAPH, yellow, &y, &color, &axis));
    EXPECT_EQ(color, VAL_YELLOW);
    EXPECT_EQ(axis, VAL_RIGHT_YAXIS);
    EXPECT_EQ(y.size(), 400u);

    // What is drawn: a line per plot in its colour on its axis, x = sample index.
    ASSERT_EQ(plot->graphCount(), 2);
    EXPECT_EQ(plot->graph(0)->pen().color(), QColor(255, 0, 0));
    EXPECT_EQ(plot->graph(0)->valueAxis(), plot->yAxis);
    EXPECT_EQ(plot->graph(1)->pen().color(), QColor(255, 255, 0));
    EXPECT_EQ(plot->graph(1)->valueAxis(), plot->yAxis2);
    EXPECT_EQ((plot->graph(1)->data()->constBegin() + 399)->key, 399.0);
    EXPECT_TRUE(Events().empty());
}

TEST_F(GraphTest, BadPlotRequestsAreRefused) {
    const std::vector<int32_t> y = Ramp(10, 0, 1);
    // Each of these calls spoils one argument, so the code returned tells which one was refused.
    // The empty list at the end shows that no refused call left a plot behind.
    EXPECT_EQ(PlotY(panel, fx::GRAPH, y.data(), 0, VAL_RED), UIE_BAD_INDEX);
    EXPECT_EQ(PlotY(panel, fx::GRAPH, nullptr, 10, VAL_RED), UIE_BAD_ATTRIBUTE);
    EXPECT_EQ(PlotY(panel, fx::COUNT, y.data(), 10, VAL_RED), UIE_BAD_CONTROL);
    EXPECT_EQ(PlotY(999, fx::GRAPH, y.data(), 10, VAL_RED), UIE_BAD_HANDLE);
    EXPECT_EQ(SetCtrlAttribute(panel, fx::GRAPH, ATTR_ACTIVE_YAXIS, VAL_XAXIS), UIE_BAD_ATTRIBUTE);
    EXPECT_TRUE(GetGraphPlots(panel, fx::GRAPH).empty());
}

TEST_F(GraphTest, LegendShowsNamedPlots) {
    const int first = Plot(Ramp(100, 0, 1), VAL_RED);
    const int second = Plot(Ramp(100, 0, 2), VAL_GREEN);
    EXPECT_FALSE(plot->legend->visible()); // nothing named yet
    EXPECT_EQ(SetPlotAttribute(panel, fx::GRAPH, first, ATTR_PLOT_LG_TEXT, "Current Step Test"), 0);
    std::string name;
    EXPECT_EQ(GetPlotAttribute(panel, fx::GRAPH, first, ATTR_PLOT_LG_TEXT, &name), 0);
    EXPECT_EQ(name, "Current Step Test");
    EXPECT_TRUE(plot->legend->visible());
    // Two plots exist but only the named one has an entry.
    ASSERT_EQ(plot->legend->itemCount(), 1);
    auto* item = qobject_cast<QCPPlottableLegendItem*>(plot->legend->item(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->plottable()->name(), QStringLiteral("Current Step Test"));

    EXPECT_EQ(SetPlotAttribute(panel, fx::GRAPH, second, ATTR_PLOT_LG_TEXT, "Speed"), 0);
    EXPECT_EQ(plot->legend->itemCount(), 2);
    // An empty name takes the entry out again while the plot itself stays.
    EXPECT_EQ(SetPlotAttribute(panel, fx::GRAPH, first, ATTR_PLOT_LG_TEXT, ""), 0);
    EXPECT_EQ(plot->legend->itemCount(), 1);
    EXPECT_EQ(SetPlotAttribute(panel, fx::GRAPH, 77, ATTR_PLOT_LG_TEXT, "x"), UIE_BAD_INDEX);
    EXPECT_EQ(SetPlotAttribute(panel, fx::GRAPH, first, ATTR_TITLE, "x"), UIE_BAD_ATTRIBUTE);
}

TEST_F(GraphTest, DeletingRemovesPlotsAtOnce) {
    const int a = Plot(Ramp(400, 0, 1), VAL_RED);
    const int b = Plot(Ramp(400, 0, -1), VAL_YELLOW);
    const int c = Plot(Ramp(100, 3, 0), VAL_BLUE);
    // Only this plot is named, so the legend must be empty once it is deleted, even though two
    // plots remain.
    SetPlotAttribute(panel, fx::GRAPH, a, ATTR_PLOT_LG_TEXT, "A");
    EXPECT_EQ(DeleteGraphPlot(panel, fx::GRAPH, a, 1), 0);
    EXPECT_EQ(GetGraphPlots(panel, fx::GRAPH), (std::vector<int>{b, c}));
    EXPECT_EQ(plot->graphCount(), 2);
    EXPECT_EQ(plot->legend->itemCount(), 0);
    EXPECT_EQ(DeleteGraphPlot(panel, fx::GRAPH, a, 1), UIE_BAD_INDEX);
    EXPECT_FALSE(GetPlotInfo(panel, fx::GRAPH, a, nullptr, nullptr, nullptr));
    // A handle of -1 deletes all plots that are left.
    EXPECT_EQ(DeleteGraphPlot(panel, fx::GRAPH, -1, 1), 0);
    EXPECT_TRUE(GetGraphPlots(panel, fx::GRAPH).empty());
    EXPECT_EQ(plot->graphCount(), 0);
    // Numbering goes on even after the graph was emptied, so a handle kept from a deleted plot
    // cannot hit a new one.
    EXPECT_GT(Plot(Ramp(10, 0, 1), VAL_RED), c); // handles are not reused
}

TEST_F(GraphTest, AutoscaleFollowsTheDataOfTheActiveAxis) {
    // Limits of 0, 0 are accepted here because the mode is autoscale.
    EXPECT_EQ(SetAxisScalingMode(panel, fx::GRAPH, VAL_XAXIS, VAL_AUTOSCALE, 0, 0), 0);
    EXPECT_EQ(SetAxisScalingMode(panel, fx::GRAPH, VAL_LEFT_YAXIS, VAL_AUTOSCALE, 0, 0), 0);
    std::vector<int32_t> samples = Ramp(100, 0, 0);
    samples[17] = -5;
    samples[60] = 20;
    Plot(samples, VAL_RED);
    Ranges r = Range();
    EXPECT_EQ(r.xMode, VAL_AUTOSCALE);
    EXPECT_EQ(r.yMode, VAL_AUTOSCALE);
    EXPECT_DOUBLE_EQ(r.xMin, 0.0); // x spans the samples exactly
    EXPECT_DOUBLE_EQ(r.xMax, 99.0);
    // The data runs from -5 to 20, a span of 25, so the margin is 1.25 and the axis goes from
    // -6.25 to 21.25.
    EXPECT_DOUBLE_EQ(r.yMin, -5.0 - 0.05 * 25); // y leaves 5 % of the data's span free
    EXPECT_DOUBLE_EQ(r.yMax, 20.0 + 0.05 * 25);
    EXPECT_EQ(plot->yAxis->labelColor(), QColor(0xFF0000)) << "the title takes its plot's colour";

    ActiveAxis(VAL_RIGHT_YAXIS);
    EXPECT_EQ(SetAxisScalingMode(panel, fx::GRAPH, VAL_RIGHT_YAXIS, VAL_AUTOSCALE, 0, 0), 0);
    Plot(Ramp(400, -32768, 100), VAL_YELLOW);
    r = Range(); // the x axis and, now, the right y axis
    // Both plots share the x axis, so the longer one sets its end: 400 samples end at index 399.
    EXPECT_DOUBLE_EQ(r.xMax, 399.0);
    // 399 steps of 100 make 39900, so the data ends at 7132; with a margin of 1995 the axis runs
    // from -34763 to 9127.
    const double span = 399 * 100;
    EXPECT_DOUBLE_EQ(r.yMin, -32768.0 - 0.05 * span);
    EXPECT_DOUBLE_EQ(r.yMax, -32768.0 + span + 0.05 * span);
    EXPECT_EQ(plot->yAxis2->labelColor(), QColor(0xFFFF00));
    ActiveAxis(VAL_LEFT_YAXIS);
    EXPECT_DOUBLE_EQ(Range().yMax, 20.0 + 0.05 * 25); // the left axis kept its own data range
}

TEST_F(GraphTest, SetAxisRangeFixesBothAxes) {
    Plot(Ramp(400, 0, 50), VAL_RED);
    EXPECT_EQ(SetAxisRange(panel, fx::GRAPH, VAL_MANUAL, 0.0, 99.0, VAL_MANUAL, 0.0, 100.0), 0);
    Ranges r = Range();
    EXPECT_EQ(r.xMode, VAL_MANUAL);
    EXPECT_EQ(r.yMode, VAL_MANUAL);
    EXPECT_DOUBLE_EQ(r.xMax, 99.0);
    EXPECT_DOUBLE_EQ(r.yMax, 100.0);
    Plot(Ramp(400, -9000, 7), VAL_GREEN); // new data no longer moves fixed axes
    r = Range();
    EXPECT_DOUBLE_EQ(r.xMin, 0.0);
    EXPECT_DOUBLE_EQ(r.yMin, 0.0);
    EXPECT_DOUBLE_EQ(r.yMax, 100.0);
    EXPECT_EQ(plot->xAxis->range(), QCPRange(0.0, 99.0));

    // A bad range changes nothing, not even the axis given correctly.
    EXPECT_EQ(SetAxisRange(panel, fx::GRAPH, VAL_MANUAL, 5.0, 50.0, VAL_MANUAL, 3.0, 3.0),
              UIE_BAD_ATTRIBUTE);
    // The x limits 5 to 50 were valid, but the empty y range 3 to 3 refused the whole call, so x
    // still ends at 99.
    EXPECT_DOUBLE_EQ(Range().xMax, 99.0);
    EXPECT_EQ(SetAxisScalingMode(panel, fx::GRAPH, 7, VAL_AUTOSCALE, 0, 0), UIE_BAD_ATTRIBUTE);
    EXPECT_EQ(SetAxisScalingMode(panel, fx::GRAPH, VAL_XAXIS, VAL_MANUAL, 10, 1),
              UIE_BAD_ATTRIBUTE);
    // Back to autoscale: the range follows the data again at once.
    EXPECT_EQ(SetAxisScalingMode(panel, fx::GRAPH, VAL_LEFT_YAXIS, VAL_AUTOSCALE, 0, 0), 0);
    // Red tops out at 399 * 50 = 19950 and green starts at -9000, which gives a margin of 1447.5.
    // The x axis is still fixed at 0 to 99, where red only reaches 4950, so the y range is taken
    // from all samples and not just those in view.
    EXPECT_DOUBLE_EQ(Range().yMin, -9000.0 - 0.05 * (19950 + 9000)); // both plots, 5 % margin
}

TEST_F(GraphTest, AxisNamesAndLabelsFollowTheActiveAxis) {
    EXPECT_EQ(SetCtrlAttribute(panel, fx::GRAPH, ATTR_YNAME, "Current(mA)"), 0);
    ActiveAxis(VAL_RIGHT_YAXIS);
    // Clears the name of the right axis only; the left one must keep the name given before the
    // switch.
    EXPECT_EQ(SetCtrlAttribute(panel, fx::GRAPH, ATTR_YNAME, ""), 0);
    EXPECT_EQ(SetCtrlAttribute(panel, fx::GRAPH, ATTR_YLABEL_VISIBLE, 0), 0);
    EXPECT_EQ(SetCtrlAttribute(panel, fx::GRAPH, ATTR_XNAME, "Zeit (ms)"), 0);
    GraphAxesInfo info = GetGraphAxesInfo(panel, fx::GRAPH);
    EXPECT_EQ(info.leftYName, "Current(mA)");
    EXPECT_EQ(info.rightYName, "");
    EXPECT_EQ(info.xName, "Zeit (ms)");
    EXPECT_TRUE(info.leftLabelsVisible);
    EXPECT_FALSE(info.rightLabelsVisible);
    EXPECT_FALSE(plot->yAxis2->tickLabels());
    EXPECT_EQ(plot->yAxis->label(), QStringLiteral("Current(mA)"));
    int value = -1;
    EXPECT_EQ(GetCtrlAttribute(panel, fx::GRAPH, ATTR_YLABEL_VISIBLE, &value), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(GetCtrlAttribute(panel, fx::GRAPH, ATTR_ACTIVE_YAXIS, &value), 0);
    EXPECT_EQ(value, VAL_RIGHT_YAXIS);
    std::string text;
    ActiveAxis(VAL_LEFT_YAXIS);
    EXPECT_EQ(GetCtrlAttribute(panel, fx::GRAPH, ATTR_YNAME, &text), 0);
    EXPECT_EQ(text, "Current(mA)");
}

// Brings a step into the range from 1 up to 10 by dividing out its power of ten: 0.25 is divided
// by 0.1 and gives 2.5. The step must be above zero, as the logarithm has no finite value
// otherwise.
double Mantissa(double step) {
    return step / std::pow(10.0, std::floor(std::log10(step)));
}

TEST_F(GraphTest, XGainScalesTheTickLabelsOnly) {
    const std::vector<int32_t> samples = Ramp(400, 0, 1);
    const int handle = Plot(samples, VAL_RED);
    // 0.07 is the telling case: a label step of 5 would lie about 71.43 samples apart, so ticks
    // that are round in samples would not be round in the scaled unit.
    for (double gain : {1.0, 0.05, 0.07, 2.5}) {
        SCOPED_TRACE(gain);
        EXPECT_EQ(SetCtrlAttribute(panel, fx::GRAPH, ATTR_XAXIS_GAIN, gain), 0);
        // Ticks and labels are worked out during a replot, so without this the vectors below would
        // belong to the previous gain.
        Draw();
        const QVector<double> ticks = plot->xAxis->tickVector();
        const QVector<QString> labels = plot->xAxis->tickVectorLabels();
        ASSERT_GE(ticks.size(), 3);
        ASSERT_EQ(ticks.size(), labels.size());
        std::vector<double> shown;
        for (int i = 0; i < ticks.size(); ++i) {
            bool ok = false;
            // Read back with the plot's own locale, since the decimal separator depends on it.
            shown.push_back(plot->locale().toDouble(labels[i], &ok));
            ASSERT_TRUE(ok) << labels[i].toStdString();
            EXPECT_NEAR(shown.back(), ticks[i] * gain, 1e-9 * (1 + std::fabs(ticks[i] * gain)));
        }
        // Ticks fall on round numbers of the scaled unit.
        const double mantissa = Mantissa(shown[1] - shown[0]);
        EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 ||
                    std::fabs(mantissa - 2.5) < 1e-6 || std::fabs(mantissa - 5) < 1e-6)
            << mantissa;
        double stored = 0.0;
        EXPECT_EQ(GetCtrlAttribute(panel, fx::GRAPH, ATTR_XAXIS_GAIN, &stored), 0);
        EXPECT_DOUBLE_EQ(stored, gain);
        EXPECT_DOUBLE_EQ(GetGraphAxesInfo(panel, fx::GRAPH).xGain, gain);
    }
    std::vector<double> y;
    GetPlotInfo(panel, fx::GRAPH, handle, &y, nullptr, nullptr);
    EXPECT_EQ(y.size(), 400u); // the data stays in sample indices
    EXPECT_DOUBLE_EQ(Range().xMax, 399.0);
}

TEST_F(GraphTest, DraggingTheCursorCommitsOnRelease) {
    Plot(Ramp(100, 0, 10), VAL_RED);
    Draw();
    // The mouse stays at the height of y = 500, away from the line at the release point, so the y
    // checked at the end can only come from the sample.
    const double row = plot->yAxis->coordToPixel(500.0);
    const QPointF start(plot->xAxis->coordToPixel(10.0), row);
    const QPointF middle(plot->xAxis->coordToPixel(20.0), row);
    const QPointF end(plot->xAxis->coordToPixel(30.4), row);
    input::Press(plot, Qt::LeftButton, start);
    input::Move(plot, middle, Qt::LeftButton);
    input::Move(plot, end, Qt::LeftButton);
    EXPECT_TRUE(Events().empty()); // nothing until the user lets go
    input::Release(plot, Qt::LeftButton, end);
    EXPECT_EQ(Events(), (std::vector<RecordedEvent>{{panel, fx::GRAPH, EVENT_COMMIT}}));

    double x = 0.0, y = 0.0;
    EXPECT_EQ(GetGraphCursor(panel, fx::GRAPH, 1, &x, &y), 0);
    EXPECT_DOUBLE_EQ(x, plot->xAxis->pixelToCoord(end.x()));
    EXPECT_NEAR(x, 30.4, 0.5);
    // x is not snapped to a sample but y is taken from the one at or below it: at x = 30.4 that is
    // sample 30 with the value 300.
    EXPECT_DOUBLE_EQ(y, 10.0 * std::floor(x)); // on the plot's sample at the cursor
}

TEST_F(GraphTest, CursorStaysInsideTheXRange) {
    Plot(Ramp(100, 0, 1), VAL_RED);
    Draw();
    const QRect area = plot->axisRect()->rect();
    const QPointF inside(area.center());
    input::Press(plot, Qt::LeftButton, inside);
    // Let go 60 pixels to the right of the axis area, so the position has to be held at the last
    // sample, 99.
    input::Release(plot, Qt::LeftButton, QPointF(area.right() + 60, area.center().y()));
    double x = 0.0;
    GetGraphCursor(panel, fx::GRAPH, 1, &x, nullptr);
    EXPECT_DOUBLE_EQ(x, 99.0);
}

TEST_F(GraphTest, CursorPlacedFromCodeRunsNoCallback) {
    EXPECT_EQ(SetGraphCursor(panel, fx::GRAPH, 1, 12.7, 5.0), 0);
    double x = 0.0, y = 0.0;
    EXPECT_EQ(GetGraphCursor(panel, fx::GRAPH, 1, &x, &y), 0);
    EXPECT_DOUBLE_EQ(x, 12.7);
    // With no plot to sit on, the cursor keeps the y it was given.
    EXPECT_DOUBLE_EQ(y, 5.0);
    EXPECT_EQ(GetGraphCursor(panel, fx::GRAPH, 2, &x, &y), UIE_BAD_INDEX);
    EXPECT_TRUE(Events().empty());
}

TEST_F(GraphTest, CursorMarkerMovesOntoNewPlots) {
    SetGraphCursor(panel, fx::GRAPH, 1, 12.7, 5.0);
    Plot(Ramp(100, 1000, -10), VAL_RED);
    double x = 0.0, y = 0.0;
    GetGraphCursor(panel, fx::GRAPH, 1, &x, &y);
    EXPECT_DOUBLE_EQ(x, 12.7);
    // The marker keeps x = 12.7 but leaves y = 5 for sample 12, which is 880; rounding to sample
    // 13 would give 870.
    EXPECT_DOUBLE_EQ(y, 1000.0 - 12 * 10);
    EXPECT_TRUE(Events().empty());
}

TEST_F(GraphTest, RightClickIsReportedAndLeavesTheCursor) {
    SetGraphCursor(panel, fx::GRAPH, 1, 3.0, 0.0);
    Draw();
    input::Click(plot, Qt::RightButton);
    // Exactly one event is expected, so a right click must not commit a cursor position as a left
    // release does.
    EXPECT_EQ(Events(), (std::vector<RecordedEvent>{{panel, fx::GRAPH, EVENT_RIGHT_CLICK}}));
    double x = 0.0;
    GetGraphCursor(panel, fx::GRAPH, 1, &x, nullptr);
    EXPECT_DOUBLE_EQ(x, 3.0);
}

} // namespace
