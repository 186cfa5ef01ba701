// The live trend's chart, put into a group control: every trace in a lane of its own, drawn as
// the min/max envelope it is handed (one column a pixel), markers as vertical lines, and the
// graph's zoom, pan and two cursors. The x axis counts samples; its labels say the time.
#pragma once

#include <QString>

#include <functional>
#include <vector>

struct TrendLane {
    QString name; // with its unit
    int rgb = 0;
    bool digital = false;
    // Per column: where it stands (sample index) and the lowest and highest value there.
    std::vector<double> x, low, high;
    double min = 0.0, max = 1.0; // the values at the lane's lower and upper edge
};

struct TrendMarkLine {
    double x = 0.0; // sample index
    QString text;
};

struct TrendChartHooks {
    std::function<int()> sampleCount;
    // The time at sample index x, for ticks `step` samples apart.
    std::function<QString(double x, double step)> timeLabel;
    std::function<void()> cursorsChanged;
};

// Puts the chart into group control `groupCtrl` of `panel`. Returns 0, or a UiError.
int AttachTrendChart(int panel, int groupCtrl, TrendChartHooks hooks);
// Draws the lanes, top to bottom in the order given. Returns 0, or a UiError.
int SetTrendLanes(int panel, int groupCtrl, const std::vector<TrendLane>& lanes);
int SetTrendMarks(int panel, int groupCtrl, const std::vector<TrendMarkLine>& marks);

// What the chart shows: sample indices from..to, and whether it follows the whole recording
// (no zoom or pan since the last fit).
struct TrendView {
    double from = 0.0, to = 0.0;
    bool following = true;
    int widthPixels = 0;
};
int GetTrendView(int panel, int groupCtrl, TrendView* view);
// Shows sample indices from..to (as a zoom or pan by the user would).
int SetTrendView(int panel, int groupCtrl, double from, double to);
// Back to the whole recording, following it.
int FitTrendChart(int panel, int groupCtrl);
// The cursors' samples (-1: not placed or nothing recorded).
int GetTrendCursors(int panel, int groupCtrl, int* cursor1, int* cursor2);
int SetTrendCursors(int panel, int groupCtrl, double cursor1, int cursor2);
// The names of the lanes drawn, top to bottom, and how many markers are drawn.
std::vector<QString> TrendLaneNames(int panel, int groupCtrl);
int TrendMarkCount(int panel, int groupCtrl);
// The marker texts as drawn now (those that would cover another are not), left to right: where
// each begins and ends across the chart, in pixels.
struct TrendMarkText {
    double left = 0.0, right = 0.0;
    QString text;
};
std::vector<TrendMarkText> TrendMarkTexts(int panel, int groupCtrl);
// The time labels under the chart as drawn now, left to right.
std::vector<QString> TrendTimeLabels(int panel, int groupCtrl);
// Draws the chart as a PNG file's bytes (screenshots, tests); empty when there is none.
QByteArray RenderTrendChart(int panel, int groupCtrl, int width, int height);

// The whole window holding the chart, as a PNG file's bytes (screenshots).
QByteArray GrabTrendWindow(int panel, int groupCtrl);

// The system's beep.
void TrendBeep();
