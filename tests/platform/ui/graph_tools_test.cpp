// The graph's tools beyond the plotting: two cursors that snap to samples with their readout
// and differences, arrow-key stepping, wheel zoom and drag-to-pan per axis, fit, the context
// menu on Ctrl + right click beside the plain right click, the tool row, overlays, and export
// as PNG, SVG and PDF.
#include "platform/ui/control_graph.h"
#include "platform/ui/graph_readout.h"
#include "platform/ui/graph_tools.h"
#include "platform/ui/ui_registry.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

namespace {

// Feeds synthetic mouse, wheel and key events to a real graph control and checks what follows in
// cursors, axis ranges, menus, buttons and written image files. The fixture loads the main panel
// and keeps the control and its plot widget. Most graph tests plot two known ramps first, so that
// expected differences can be worked out by hand. Input positions come from axis coordinates
// through the current layout, so the graph has to be replotted before they are computed. What the
// program's callback receives gathers in Events(), which has to be emptied before a step whose own
// events are to be counted.
void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPointF pos,
               Qt::KeyboardModifiers modifiers) {
    // Qt's button state describes the moment after the event, so a release no longer lists the
    // button that went up, while a press does.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, held, modifiers);
    // sendEvent delivers before it returns, so a test can check the result on its next line, and
    // the event may live on the stack.
    QApplication::sendEvent(w, &event);
}

// Press and release share one position with no move between them, which makes this a click; the
// drag test sends a move in between.
void ClickWith(QWidget* w, Qt::MouseButton button, QPointF pos, Qt::KeyboardModifiers mods) {
    SendMouse(w, QEvent::MouseButtonPress, button, pos, mods);
    SendMouse(w, QEvent::MouseButtonRelease, button, pos, mods);
}

void Wheel(QWidget* w, QPointF pos, int notches, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Qt counts wheel angle in eighths of a degree, and 120 is one usual notch of 15 degrees:
    // notches = 2 gives 240, notches = -1 gives -120. The pixel delta stays empty, as with a plain
    // mouse wheel.
    QWheelEvent event(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

// Pixels of the image within a small distance of the colour.
int PixelsNear(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The limit of 40 is exclusive and applies to each channel by itself. For pure red it
            // takes red 216 to 255 with green and blue 0 to 39, so slightly blended edge pixels of
            // a line still count.
            if (std::abs(qRed(p) - qRed(colour)) < 40 &&
                std::abs(qGreen(p) - qGreen(colour)) < 40 &&
                std::abs(qBlue(p) - qBlue(colour)) < 40)
                ++count;
        }
    }
    return count;
}

class GraphToolsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        panel = LoadMain();
        ui::Control* control = nullptr;
        // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
        // with null graph pointers when the lookup fails.
        ASSERT_EQ(ui::findControl(panel, fx::GRAPH, &control), 0);
        graphControl = static_cast<ui::GraphControl*>(control);
        graph = graphControl->graph();
    }
    // Channel A rises by 10 a sample on the left axis, B falls by 5 on the right; 0.5 ms a sample.
    void PlotTwoChannels() {
        const auto a = Ramp(100, 0, 10);
        const auto b = Ramp(100, 1000, -5);
        PlotY(panel, fx::GRAPH, a.data(), 100, VAL_RED);
        // The active y axis decides where the next PlotY puts its curve. It goes back to the left
        // one after B, so that later plots do not land on the right axis.
        SetCtrlAttribute(panel, fx::GRAPH, ATTR_ACTIVE_YAXIS, VAL_RIGHT_YAXIS);
        PlotY(panel, fx::GRAPH, b.data(), 100, VAL_YELLOW);
        SetCtrlAttribute(panel, fx::GRAPH, ATTR_ACTIVE_YAXIS, VAL_LEFT_YAXIS);
        SetCtrlAttribute(panel, fx::GRAPH, ATTR_XAXIS_GAIN, 0.5);
        // The ranges and the axis rectangle must be settled before AtX turns coordinates into
        // pixels.
        Draw();
    }
    // The immediate refresh finishes the layout and painting inside the call, with nothing left
    // queued for the event loop.
    void Draw() { graph->replot(QCustomPlot::rpImmediateRefresh); }
    // The x coordinate is a sample number, not a time: the gain of 0.5 ms enters only in the
    // readout. Fractions are allowed and fall between two samples; the height is the middle of the
    // plot area, away from the axes.
    QPointF AtX(double x) const {
        return {graph->xAxis->coordToPixel(x), double(graph->axisRect()->rect().center().y())};
    }
    // Searches the whole widget tree below the cell by object name; a name that no button carries
    // gives null.
    QToolButton* Button(const char* name) const {
        return graphControl->cell()->findChild<QToolButton*>(QLatin1String(name));
    }

    int panel = 0;
    ui::GraphControl* graphControl = nullptr;
    ui::GraphWidget* graph = nullptr;
};

TEST(CursorReadoutTest, SnapsAndDifferences) {
    // Snapping rounds to the nearest sample with halves going up, then holds the result within 0
    // to count - 1. With no samples there is no valid index, and -1 stands for that.
    EXPECT_EQ(SnapToSample(12.4, 100), 12);
    EXPECT_EQ(SnapToSample(12.5, 100), 13);
    EXPECT_EQ(SnapToSample(-3.0, 100), 0);
    EXPECT_EQ(SnapToSample(250.0, 100), 99);
    EXPECT_EQ(SnapToSample(5.0, 0), -1);
    // Truncation drops the fraction instead, so 12.7 stays on sample 12 where snapping would give
    // 13. Not-a-number needs its own answer, because converting it to an integer is undefined in
    // C++.
    EXPECT_EQ(TruncatedSample(12.7, 100), 12);
    EXPECT_EQ(TruncatedSample(NAN, 100), 0);

    const std::vector<double> a{0, 10, 20, 30};
    const std::vector<double> b{5, 4};
    // Cursor 1 on sample 1 and cursor 2 on sample 3 at 0.25 ms a sample: time (3 - 1) * 0.25 = 0.5
    // and A 30 - 10 = 20. B ends at sample 1, so it has a value at cursor 1 but no difference.
    const CursorReadout both = ReadCursors(a, b, 1, 3, 0.25);
    EXPECT_DOUBLE_EQ(*both.dt, 0.5);
    EXPECT_DOUBLE_EQ(*both.dA, 20.0);
    EXPECT_FALSE(both.dB.has_value()); // B has no sample 3
    EXPECT_DOUBLE_EQ(*both.c1.b, 4.0);
    // Index -1 means the cursor is absent. Its part of the text shrinks to a dash and all
    // differences lose their value, while cursor 1 still reads 2 * 0.25 = 0.5 ms.
    const CursorReadout one = ReadCursors(a, b, 2, -1, 0.25);
    EXPECT_FALSE(one.dt.has_value());
    EXPECT_EQ(FormatReadout(one),
              QStringLiteral("C1 t=0.5 ms A=20 B=–    C2 –    Δt=– ms ΔA=– ΔB=–"));
    EXPECT_EQ(
        FormatReadout(both, true),
        QStringLiteral("C1 t=0,25 ms A=10 B=4    C2 t=0,75 ms A=30 B=–    Δt=0,5 ms ΔA=20 ΔB=–"));
}

// Mouse and keys in turn; after each the cursors' samples, which is active, and the readout's
// differences (cursor 2 - cursor 1: 0.5 ms, +10 in A and -5 in B per sample).
TEST_F(GraphToolsTest, CursorsSnapStepAndReadDifferences) {
    PlotTwoChannels();
    enum class Do { CodeCursor1, ShiftClick, Click, Right, Left };
    struct Step {
        const char* what;
        Do action;
        // Read by the code and click actions only; the key steps leave it at 0.
        double x;
        int c1;
        int c2;
        int active;
        bool commit; // cursor 1 moved by the user: the graph's callback hears of it
    };
    // The steps build on each other, so their order matters. The two cursors treat fractions
    // differently: a click at 5.6 puts cursor 1 on sample 5, so the next Right reaches 6, whereas
    // a shift click at 98.8 puts cursor 2 on 99. The last cursor placed takes the arrow keys, and
    // both ends hold: Left at sample 0 and Right at sample 99 do not leave the curve.
    const Step steps[] = {
        {"cursor 1 from code", Do::CodeCursor1, 12.7, 12, -1, 1, false},
        {"shift click places cursor 2", Do::ShiftClick, 30.4, 12, 30, 2, false},
        {"right steps cursor 2", Do::Right, 0, 12, 31, 2, false},
        {"left steps cursor 2", Do::Left, 0, 12, 30, 2, false},
        {"click moves cursor 1", Do::Click, 5.6, 5, 30, 1, true},
        {"right steps cursor 1 onto sample 6", Do::Right, 0, 6, 30, 1, true},
        {"cursor 1 held at the first sample", Do::CodeCursor1, 0.3, 0, 30, 1, false},
        {"left at the first sample", Do::Left, 0, 0, 30, 1, true},
        {"shift click takes cursor 2 to the end", Do::ShiftClick, 98.8, 0, 99, 2, false},
        {"right at the last sample", Do::Right, 0, 0, 99, 2, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Without this the count below would include the events of earlier steps.
        Events().clear();
        switch (step.action) {
        case Do::CodeCursor1:
            SetGraphCursor(panel, fx::GRAPH, 1, step.x, 0.0);
            break;
        case Do::ShiftClick:
            ClickWith(graph, Qt::LeftButton, AtX(step.x), Qt::ShiftModifier);
            break;
        case Do::Click:
            ClickWith(graph, Qt::LeftButton, AtX(step.x), Qt::NoModifier);
            break;
        case Do::Right:
            input::Key(graph, Qt::Key_Right);
            break;
        case Do::Left:
            input::Key(graph, Qt::Key_Left);
            break;
        }
        // Cursor 1 may stand between samples, as at 12.7 after being set from code, so its
        // position is truncated before the comparison; cursor 2 is already an index.
        EXPECT_EQ(TruncatedSample(graph->cursorPosition().x(), 100), step.c1);
        EXPECT_EQ(graph->cursor2Index(), step.c2);
        EXPECT_EQ(graph->activeCursor(), step.active);
        EXPECT_EQ(Events().size(), step.commit ? 1u : 0u);
        // The label is compared with a readout computed from the graph's own samples. The checks
        // below then hold that readout against the ramps themselves: with cursors on 5 and 30 the
        // differences are 12.5 ms, +250 in A and -125 in B.
        const CursorReadout r =
            ReadCursors(graph->channelSamples(1), graph->channelSamples(2), step.c1, step.c2, 0.5);
        EXPECT_EQ(graphControl->readoutLabel()->text(), FormatReadout(r));
        if (step.c2 >= 0) {
            EXPECT_DOUBLE_EQ(*r.dt, (step.c2 - step.c1) * 0.5);
            EXPECT_DOUBLE_EQ(*r.dA, (step.c2 - step.c1) * 10.0);
            EXPECT_DOUBLE_EQ(*r.dB, (step.c2 - step.c1) * -5.0);
        }
    }
    // A key-stepped cursor 1 stands exactly on its sample.
    EXPECT_DOUBLE_EQ(graph->cursorPosition().x(), 0.0);
    // The last step leaves the cursors on samples 0 and 99, and 99 * 0.5 gives 49.5 ms.
    EXPECT_TRUE(graphControl->readoutLabel()->text().contains(QStringLiteral("Δt=49.5 ms")));
}

// The program says whether the readout's numbers take a decimal comma (German in force).
TEST_F(GraphToolsTest, TheReadoutTakesTheDecimalCommaTheProgramAsksFor) {
    bool comma = true;
    // The lambda refers to the local variable instead of copying it, so the test can change the
    // answer later without setting the tools again.
    SetGraphTools(panel, fx::GRAPH, {nullptr, nullptr, nullptr, [&comma] { return comma; }});
    PlotTwoChannels();
    SetGraphCursor(panel, fx::GRAPH, 1, 12.0, 0.0);
    ClickWith(graph, Qt::LeftButton, AtX(31.4), Qt::ShiftModifier);
    ASSERT_EQ(graph->cursor2Index(), 31);
    // Cursor 2 snaps from 31.4 to 31, and (31 - 12) * 0.5 is 9.5 ms, a value with a decimal place
    // that shows which separator is in use.
    EXPECT_TRUE(graphControl->readoutLabel()->text().contains(QStringLiteral("Δt=9,5 ms")))
        << graphControl->readoutLabel()->text().toStdString();
    // Only the variable changes here. The next cursor move has to ask the program again for the
    // point to appear: (29 - 12) * 0.5 = 8.5.
    comma = false;
    ClickWith(graph, Qt::LeftButton, AtX(29.4), Qt::ShiftModifier);
    ASSERT_EQ(graph->cursor2Index(), 29);
    EXPECT_TRUE(graphControl->readoutLabel()->text().contains(QStringLiteral("Δt=8.5 ms")))
        << graphControl->readoutLabel()->text().toStdString();
}

// A new capture removes the plots one by one and draws its own: cursor 2 goes with the old
// ones (no phantom at the first sample) and nothing is measured against it.
TEST_F(GraphToolsTest, ANewCaptureTakesCursor2Away) {
    PlotTwoChannels();
    SetGraphCursor(panel, fx::GRAPH, 1, 12.0, 0.0);
    ClickWith(graph, Qt::LeftButton, AtX(30.4), Qt::ShiftModifier);
    ASSERT_EQ(graph->cursor2Index(), 30);
    // Shows that a difference was displayed beforehand, (30 - 12) * 0.5 = 9 ms, so its absence
    // further down is a real change.
    ASSERT_TRUE(graphControl->readoutLabel()->text().contains(QStringLiteral("Δt=9 ms")));
    for (int handle : GetGraphPlots(panel, fx::GRAPH))
        DeleteGraphPlot(panel, fx::GRAPH, handle, 0);
    PlotTwoChannels();
    // The new curves again have 100 samples, so index 30 would be valid; -1 shows that the cursor
    // was dropped and not merely found out of range.
    EXPECT_EQ(graph->cursor2Index(), -1);
    EXPECT_TRUE(graphControl->readoutLabel()->text().contains(QStringLiteral("Δt=– ms")))
        << graphControl->readoutLabel()->text().toStdString();
    input::Key(graph, Qt::Key_Right); // cursor 1 was moved last: it steps, cursor 2 stays away
    EXPECT_EQ(graph->cursor2Index(), -1);
}

TEST_F(GraphToolsTest, WheelZoomsTheAxisUnderTheMouseAndFitRestores) {
    PlotTwoChannels();
    const QCPRange x0 = graph->xAxis->range(), left0 = graph->yAxis->range(),
                   right0 = graph->yAxis2->range();
    const QPointF middle = graph->axisRect()->rect().center();
    // Over the plot area the wheel acts on x alone: two notches must shrink its range by more than
    // a fifth, and the left axis keeps its size.
    Wheel(graph, middle, 2);
    EXPECT_LT(graph->xAxis->range().size(), x0.size() * 0.8);
    EXPECT_DOUBLE_EQ(graph->yAxis->range().size(), left0.size());
    // Zooming can change the tick labels and with them the margins, so the graph is drawn again
    // and its rectangle read anew before aiming at the left axis.
    Draw();
    const QRect area = graph->axisRect()->rect();
    // Ten pixels left of the plot rectangle lies in the left axis' band. A negative notch widens
    // that axis and must leave the right one alone.
    Wheel(graph, QPointF(area.left() - 10, area.center().y()), -1); // over the left axis: out
    EXPECT_GT(graph->yAxis->range().size(), left0.size());
    EXPECT_DOUBLE_EQ(graph->yAxis2->range().size(), right0.size());
    int mode = -1;
    GetAxisRange(panel, fx::GRAPH, &mode, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(mode, VAL_MANUAL);

    // Fit has to undo both zooms and also return the mode from manual to autoscale, so the ranges
    // and the mode are each checked.
    Button("graphFit")->click();
    EXPECT_DOUBLE_EQ(graph->xAxis->range().lower, x0.lower);
    EXPECT_DOUBLE_EQ(graph->xAxis->range().upper, x0.upper);
    EXPECT_DOUBLE_EQ(graph->yAxis->range().size(), left0.size());
    GetAxisRange(panel, fx::GRAPH, &mode, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(mode, VAL_AUTOSCALE);
}

TEST_F(GraphToolsTest, DraggingPansOneAxisOrAll) {
    PlotTwoChannels();
    const QRect area = graph->axisRect()->rect();
    const QCPRange x0 = graph->xAxis->range(), left0 = graph->yAxis->range(),
                   right0 = graph->yAxis2->range();
    // Along the x axis with the left button: only x moves, by the distance dragged.
    const QPointF below(area.center().x(), area.bottom() + 8);
    // Worked out before the drag, while the original scale holds. Dragging 50 pixels to the right
    // brings lower values into view, so the result is negative and is added to the old lower
    // bound.
    const double dragged =
        graph->xAxis->pixelToCoord(below.x()) - graph->xAxis->pixelToCoord(below.x() + 50);
    SendMouse(graph, QEvent::MouseButtonPress, Qt::LeftButton, below, Qt::NoModifier);
    input::Move(graph, below + QPointF(50, 0), Qt::LeftButton);
    SendMouse(graph, QEvent::MouseButtonRelease, Qt::LeftButton, below + QPointF(50, 0),
              Qt::NoModifier);
    EXPECT_NEAR(graph->xAxis->range().lower, x0.lower + dragged, 1e-9);
    EXPECT_DOUBLE_EQ(graph->yAxis->range().lower, left0.lower);
    // A left click in the plot area would move cursor 1 and report an event; a left drag along the
    // axis must do neither.
    EXPECT_TRUE(Events().empty()); // cursor 1 stayed where it was

    // In the plot area with the middle button: every axis follows.
    const QPointF inside = area.center();
    // Pixel y grows downwards, so pulling the contents down by 40 pixels raises the lower bound of
    // both y axes.
    SendMouse(graph, QEvent::MouseButtonPress, Qt::MiddleButton, inside, Qt::NoModifier);
    input::Move(graph, inside + QPointF(0, 40), Qt::MiddleButton);
    SendMouse(graph, QEvent::MouseButtonRelease, Qt::MiddleButton, inside + QPointF(0, 40),
              Qt::NoModifier);
    EXPECT_GT(graph->yAxis->range().lower, left0.lower);
    EXPECT_GT(graph->yAxis2->range().lower, right0.lower);
}

TEST_F(GraphToolsTest, CtrlRightClickOpensTheMenuPlainRightClickStaysTheEvent) {
    PlotTwoChannels();
    std::vector<std::pair<int, int>> acted;
    GraphTools tools;
    // An empty answer leaves the built-in text in place, which is why the menu still shows "CSV…"
    // although only Fit is given a text here.
    tools.text = [](int action) { return action == GRAPH_FIT ? std::string("Einpassen") : ""; };
    tools.menu = [] {
        return std::vector<GraphMenuEntry>{{"Eigener Eintrag", GRAPH_FIRST_OWN, 7, -1, ""},
                                           {"Überlagern 1", GRAPH_FIRST_OWN + 1, 3, 1, "Mehr"}};
    };
    tools.act = [&](int action, int argument) { acted.emplace_back(action, argument); };
    ASSERT_EQ(SetGraphTools(panel, fx::GRAPH, tools), 0);

    // Without Ctrl the click belongs to the program: exactly one right-click event and no menu.
    ClickWith(graph, Qt::RightButton, AtX(40), Qt::NoModifier);
    EXPECT_EQ(Events(), (std::vector<RecordedEvent>{{panel, fx::GRAPH, EVENT_RIGHT_CLICK}}));
    EXPECT_EQ(graph->findChild<QMenu*>(), nullptr);

    Events().clear();
    ClickWith(graph, Qt::RightButton, AtX(40), Qt::ControlModifier);
    EXPECT_TRUE(Events().empty());
    // The click has returned while the menu still exists, so its actions can be examined and
    // triggered from here.
    QMenu* menu = graph->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    QAction* own = nullptr;
    // These are the top-level actions only. The entry with "Mehr" as its last field shows up here
    // through an item of that name.
    for (QAction* action : menu->actions()) {
        texts << action->text();
        if (action->text() == QStringLiteral("Eigener Eintrag")) own = action;
    }
    EXPECT_EQ(texts.front(), QStringLiteral("Einpassen"));
    EXPECT_TRUE(texts.contains(QStringLiteral("CSV…")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Mehr")));
    ASSERT_NE(own, nullptr);
    own->trigger();
    Button("graphCsv")->click();
    Button("graphSvg")->click();
    // An own entry hands back the argument it was given, 7, while the row's export buttons pass 0;
    // the order is that of the clicks.
    EXPECT_EQ(acted, (std::vector<std::pair<int, int>>{
                         {GRAPH_FIRST_OWN, 7}, {GRAPH_EXPORT_CSV, 0}, {GRAPH_EXPORT_SVG, 0}}));
    menu->close();
}

// Without a program to take them, the exports and the menu button would do nothing: the row and
// the menu then offer Fit alone, and all of them again once the program takes its actions.
TEST_F(GraphToolsTest, OnlyToolsThatDoSomethingAreOffered) {
    // Lists the buttons on offer and then the menu's texts as one string, so a single comparison
    // covers both places and their order.
    auto offered = [this] {
        QStringList row;
        for (const char* name :
             {"graphFit", "graphCsv", "graphPng", "graphSvg", "graphPdf", "graphMenu"})
            if (!Button(name)->isHidden()) row << QLatin1String(name);
        ClickWith(graph, Qt::RightButton, AtX(40), Qt::ControlModifier);
        QMenu* menu = graph->findChild<QMenu*>();
        if (menu) {
            for (QAction* action : menu->actions())
                if (!action->isSeparator()) row << action->text();
            // A menu left alive could be found by the next call and be taken for the new one.
            delete menu;
        }
        return row.join(QStringLiteral(", ")).toStdString();
    };
    GraphTools fitOnly;
    fitOnly.text = [](int action) { return action == GRAPH_FIT ? std::string("Einpassen") : ""; };
    ASSERT_EQ(SetGraphTools(panel, fx::GRAPH, fitOnly), 0);
    EXPECT_EQ(offered(), "graphFit, Einpassen");

    GraphTools all = fitOnly;
    // An empty function is enough: the tools are offered because a receiver is set, whatever it
    // does with the actions.
    all.act = [](int, int) {};
    ASSERT_EQ(SetGraphTools(panel, fx::GRAPH, all), 0);
    EXPECT_EQ(offered(), "graphFit, graphCsv, graphPng, graphSvg, graphPdf, graphMenu, Einpassen, "
                         "CSV…, PNG…, SVG…, PDF…");
}

TEST_F(GraphToolsTest, ToolRowTextsFollowTheLabel) {
    std::string language = "de";
    GraphTools tools;
    tools.text = [&](int action) {
        if (action != GRAPH_FIT) return std::string();
        return language == "de" ? std::string("Einpassen") : std::string("Fit");
    };
    SetGraphTools(panel, fx::GRAPH, tools);
    EXPECT_EQ(Button("graphFit")->text(), QStringLiteral("Einpassen"));
    EXPECT_EQ(Button("graphFit")->accessibleName(), QStringLiteral("Einpassen"));
    // Changing the variable does not touch the button by itself; setting the label below is what
    // makes the row ask for its texts again.
    language = "en";
    SetCtrlAttribute(panel, fx::GRAPH, ATTR_LABEL_TEXT, "Signals"); // as a language change does
    EXPECT_EQ(Button("graphFit")->text(), QStringLiteral("Fit"));
    EXPECT_EQ(Button("graphPng")->text(), QStringLiteral("PNG…"));
}

TEST_F(GraphToolsTest, OverlaysAreFadedNamedAndApartFromThePlots) {
    PlotTwoChannels();
    const std::vector<int> plots = GetGraphPlots(panel, fx::GRAPH);
    const std::vector<double> earlier(100, 250.0);
    ASSERT_EQ(AddGraphOverlay(panel, fx::GRAPH, earlier, VAL_RED, VAL_LEFT_YAXIS,
                              "10:11:12 – Ist-Drehzahl", 1.0),
              0);
    ASSERT_EQ(AddGraphOverlay(panel, fx::GRAPH, earlier, VAL_YELLOW, VAL_RIGHT_YAXIS, "b", 2.0), 0);
    // An overlay needs a y axis. The x axis is refused, and the count of 2 below shows that the
    // refused call added nothing.
    EXPECT_EQ(AddGraphOverlay(panel, fx::GRAPH, earlier, VAL_RED, VAL_XAXIS, "x", 1.0),
              UIE_BAD_ATTRIBUTE);
    EXPECT_EQ(graph->overlayCount(), 2);
    EXPECT_EQ(GetGraphPlots(panel, fx::GRAPH), plots);
    // Overlays follow the two plots in the widget's list: with four graphs, index 2 is the first
    // overlay and index 3 the second.
    QCPGraph* overlay = graph->graph(graph->graphCount() - 2);
    EXPECT_LT(overlay->pen().color().alpha(), 255);
    EXPECT_EQ(overlay->name(), QStringLiteral("10:11:12 – Ist-Drehzahl"));
    EXPECT_TRUE(graph->legend->hasItemWithPlottable(overlay));
    // The last argument of AddGraphOverlay spaces the samples along x: the last of 100 samples
    // lies at 99 * 2.0 = 198.
    EXPECT_DOUBLE_EQ((graph->graph(graph->graphCount() - 1)->data()->constEnd() - 1)->key, 198.0);
    ClearGraphOverlays(panel, fx::GRAPH);
    EXPECT_EQ(graph->overlayCount(), 0);
    EXPECT_EQ(graph->graphCount(), 2);
}

TEST_F(GraphToolsTest, ExportedImagesShowTheCurvesColours) {
    const auto a = Ramp(100, 0, 10);
    PlotY(panel, fx::GRAPH, a.data(), 100, VAL_RED);
    QTemporaryDir dir;
    for (const char* name : {"graph.png", "graph.svg", "graph.pdf"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QLatin1String(name));
        ASSERT_EQ(SaveGraphImage(panel, fx::GRAPH, path.toUtf8().constData()), 0);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Only a coarse check against an empty or nearly empty file; the contents are checked
        // below for each format.
        EXPECT_GT(bytes.size(), 2000);
        QImage image;
        if (path.endsWith(QLatin1String(".png"))) {
            image.load(path);
        } else if (path.endsWith(QLatin1String(".svg"))) {
            // SVG is text, so the stroke colour is looked up directly, in lower case because hex
            // digits may be written either way, and the pixel count is skipped.
            EXPECT_TRUE(bytes.contains("<svg"));
            EXPECT_TRUE(bytes.toLower().contains("#ff0000")); // the red line's stroke
            continue;
        } else {
            EXPECT_TRUE(bytes.startsWith("%PDF"));
            const QString out = dir.filePath(QStringLiteral("page"));
            // The PDF is turned into a picture by the external pdftoppm, which must be installed:
            // execute returns a negative code when it cannot start. With -singlefile the output is
            // page.png without a page number.
            ASSERT_EQ(
                QProcess::execute(QStringLiteral("pdftoppm"),
                                  {QStringLiteral("-png"), QStringLiteral("-r"),
                                   QStringLiteral("60"), QStringLiteral("-singlefile"), path, out}),
                0);
            image.load(out + QStringLiteral(".png"));
        }
        ASSERT_FALSE(image.isNull());
        EXPECT_GT(PixelsNear(image, qRgb(255, 0, 0)), 20);
    }
    // A suffix that names no known format must give an error code.
    EXPECT_NE(SaveGraphImage(panel, fx::GRAPH,
                             dir.filePath(QStringLiteral("graph.bmpx")).toUtf8().constData()),
              0);
}

TEST_F(GraphToolsTest, ChartImagesForDocuments) {
    QTemporaryDir dir;
    ChartSpec chart;
    chart.lines.push_back({std::vector<double>{0, 1.5, 2.5, 3, 3}, VAL_RED, false, "Strom (mA)"});
    chart.lines.push_back({std::vector<double>{9, 8, 7, 6, 5}, VAL_BLUE, true, "B"});
    const QString path = dir.filePath(QStringLiteral("chart.png"));
    ASSERT_EQ(SaveChartImage(chart, path.toUtf8().constData()), 0);
    QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), chart.width);
    EXPECT_GT(PixelsNear(image, qRgb(255, 0, 0)), 20);
    EXPECT_GT(PixelsNear(image, qRgb(0, 0, 255)), 20);
}

// Dark pixels (text, axis lines) in a band of the image.
int DarkPixelsIn(const QImage& image, const QRect& band) {
    int dark = 0;
    // QRect's bottom and right are the last row and column inside the rectangle, so both loops
    // include them.
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // All three channels must be dark, which keeps the curves out of the count: 0xC0392B
            // has red 192 and 0x1F4FA8 has blue 168.
            if (qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100) ++dark;
        }
    return dark;
}

// A chart for paper: white ground, dark text; a second y axis only when a line stands on it.
TEST_F(GraphToolsTest, PrintChartsAreLightWithOneAxisForOneSignal) {
    QTemporaryDir dir;
    ChartSpec chart;
    chart.print = true;
    chart.leftName = "Strom (mA)";
    chart.lines.push_back(
        {std::vector<double>{0, 900, 1000, 1000, 1000}, 0xC0392B, false, ""}); // no legend
    const QString one = dir.filePath(QStringLiteral("one.png"));
    ASSERT_EQ(SaveChartImage(chart, one.toUtf8().constData()), 0);
    const QImage single(one);
    ASSERT_FALSE(single.isNull());
    EXPECT_EQ(single.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(single.pixel(single.width() - 3, single.height() / 2), qRgb(255, 255, 255));
    // Both bands are 40 pixels wide, start 30 below the top and stop 70 above the bottom, which
    // keeps the picture's lowest strip out of the count.
    const QRect rightEdge(single.width() - 40, 30, 40, single.height() - 100);
    const QRect leftEdge(0, 30, 40, single.height() - 100);
    EXPECT_GT(DarkPixelsIn(single, leftEdge), 30); // the left axis' labels
    EXPECT_EQ(DarkPixelsIn(single, rightEdge), 0) << "an empty right axis is drawn";

    chart.rightName = "B";
    // The third field puts this line on the right axis, which alone makes that axis appear; the
    // band measured in the first picture is used again for comparison.
    chart.lines.push_back({std::vector<double>{9, 8, 7, 6, 5}, 0x1F4FA8, true, ""});
    const QString two = dir.filePath(QStringLiteral("two.png"));
    ASSERT_EQ(SaveChartImage(chart, two.toUtf8().constData()), 0);
    EXPECT_GT(DarkPixelsIn(QImage(two), rightEdge), 30); // the right axis with B's scale
}

} // namespace
