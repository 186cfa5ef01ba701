// A chart for paper drawn with QPainter alone (no widgets): the lines on a white ground, one y
// axis per signal (the right one only when a line stands on it), the x axis labelled with the
// sample index times a gain. The reports of the window and of morvex draw their graphs so.
#pragma once

#include "platform/files/user_file_writer.h"

#include <QString>

#include <vector>

class QImage;

struct PrintChartLine {
    std::vector<double> y;
    int color = 0; // 0xRRGGBB
    bool rightAxis = false;
    QString name;
};

struct PrintChart {
    std::vector<PrintChartLine> lines;
    double xGain = 1.0; // x labels show sample index * xGain
    QString xName, leftName, rightName;
    int width = 900;
    int height = 420;
};

// The chart as an image of width x height.
QImage DrawPrintChart(const PrintChart& chart);
// The chart as PNG, written by the user-file writer.
FileWriteResult SavePrintChart(const PrintChart& chart, const QString& path);
