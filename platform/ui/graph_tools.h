// The graph's own tools beyond plotting: a tool row (fit, export as CSV / PNG / SVG / PDF, a
// menu button), a context menu on Ctrl + right click, the two cursors' readout and a line of
// figures beside it, overlays, image export and the rendering of a report document.
// The plain right click stays the graph's EVENT_RIGHT_CLICK (restoring the saved ranges).
#pragma once

#include "platform/files/user_file_writer.h"

#include <functional>
#include <string>
#include <vector>

// What the tool row and context menu ask the program to do. Fit is done by the graph itself;
// the others (and every entry the program adds to the menu) go to the action handler.
enum GraphAction : int {
    GRAPH_FIT = 1,
    GRAPH_EXPORT_CSV = 2,
    GRAPH_EXPORT_PNG = 3,
    GRAPH_EXPORT_SVG = 4,
    GRAPH_EXPORT_PDF = 5,
    GRAPH_MENU = 6,        // the menu button itself (its text only)
    GRAPH_FIRST_OWN = 100, // actions the program defines for its own menu entries
};

// One entry of the context menu after the built-in ones. checked: -1 not checkable, else 0/1.
// An entry with a submenu name goes into that submenu; an empty text is a separator.
struct GraphMenuEntry {
    std::string text;
    int action = 0;
    int argument = 0;
    int checked = -1;
    std::string submenu;
};

struct GraphTools {
    // The text of a built-in action (GRAPH_FIT .. GRAPH_MENU) in the language in force; read
    // whenever the graph's label is set again (a language change) and when a menu opens.
    std::function<std::string(int action)> text;
    std::function<std::vector<GraphMenuEntry>()> menu;
    std::function<void(int action, int argument)> act;
    // Whether the readout's numbers take a decimal comma (German in force); unset: a point.
    std::function<bool()> decimalComma;
};

int SetGraphTools(int panel, int ctrl, const GraphTools& tools);
// The line of figures shown beside the graph (empty hides it).
int SetGraphInfoText(int panel, int ctrl, const char* text);
// Writes the graph as it stands as PNG, SVG or PDF, chosen by the path's extension: drawn in
// memory, then written by the user-file writer (the old file stays unless all went well).
// Returns 0 or a UiError; *written, when given, tells what the writer did. A caption (the
// figures line) is written under the plot area.
int SaveGraphImage(int panel, int ctrl, const char* path, FileWriteResult* written = nullptr,
                   const char* caption = nullptr);
// Draws an earlier curve faded (yAxis VAL_LEFT_YAXIS / VAL_RIGHT_YAXIS), named in the legend.
// With a timeAxis name it gets a time axis of its own at the top, sample i at i * xScale there.
int AddGraphOverlay(int panel, int ctrl, const std::vector<double>& y, int color, int yAxis,
                    const char* name, double xScale, const char* timeAxis = nullptr);
int ClearGraphOverlays(int panel, int ctrl);

// A chart outside any window, for documents: the lines on their axes, saved as PNG/SVG/PDF.
struct ChartLine {
    std::vector<double> y;
    int color = 0;
    bool rightAxis = false;
    std::string name;
};
struct ChartSpec {
    std::vector<ChartLine> lines;
    double xGain = 1.0; // x labels show sample index * xGain
    std::string xName, leftName, rightName;
    bool print = false; // light paper colours (documents) instead of the window's dark face
    int width = 900;
    int height = 420;
};
int SaveChartImage(const ChartSpec& chart, const char* path, FileWriteResult* written = nullptr);

// Renders HTML (images referenced relative to baseDir) into a PDF with Qt's own writer, in
// memory, then writes it with the user-file writer; *written as above.
int WriteHtmlAsPdf(const std::string& html, const char* baseDir, const char* pdfPath,
                   const char* title, FileWriteResult* written = nullptr);
