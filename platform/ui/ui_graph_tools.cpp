// The graph's tools, overlays, image export, charts for documents and the PDF writer.
#include "platform/print/pdf_document.h"
#include "platform/ui/control_graph.h"
#include "platform/ui/graph_lookup.h"
#include "platform/ui/graph_tools.h"
#include "platform/ui/ui_registry.h"
#include "platform/ui/ui_runtime.h"

#include <algorithm>

using namespace ui;

int SetGraphTools(int panel, int ctrl, const GraphTools& tools) {
    return withGraph(panel, ctrl, [&](GraphControl* g) {
        g->setTools(tools);
        return int(UIE_NO_ERROR);
    });
}

int SetGraphInfoText(int panel, int ctrl, const char* text) {
    return withGraph(panel, ctrl, [&](GraphControl* g) {
        // Null becomes an empty string, so a caller can pass null for no text.
        g->setInfoText(text ? QString::fromUtf8(text) : QString());
        return int(UIE_NO_ERROR);
    });
}

namespace {

// Copies the result out before judging it, so a caller who passed written gets the details of a
// failed write too. Every failure becomes UIE_FILE_NOT_FOUND, whatever its cause; the details are
// only in *written.
int writtenOrError(const FileWriteResult& result, FileWriteResult* written) {
    if (written) *written = result;
    return result.ok() ? int(UIE_NO_ERROR) : int(UIE_FILE_NOT_FOUND);
}

} // namespace

int SaveGraphImage(int panel, int ctrl, const char* path, FileWriteResult* written,
                   const char* caption) {
    // An error found here or in the graph lookup returns before anything is saved, and *written
    // then keeps its old content. Only a save that was tried fills it.
    if (!path) return UIE_BAD_ATTRIBUTE;
    const QString text = caption ? QString::fromUtf8(caption) : QString();
    return withGraph(panel, ctrl, [&](GraphControl* g) {
        return writtenOrError(g->graph()->saveImage(QString::fromUtf8(path), 0, 0, text), written);
    });
}

int AddGraphOverlay(int panel, int ctrl, const std::vector<double>& y, int color, int yAxis,
                    const char* name, double xScale, const char* timeAxis) {
    // Only the two Y axes can carry an overlay; VAL_XAXIS is refused. With that settled, the
    // choice below can take whatever is not left as right.
    if (yAxis != VAL_LEFT_YAXIS && yAxis != VAL_RIGHT_YAXIS) return UIE_BAD_ATTRIBUTE;
    return withGraph(panel, ctrl, [&](GraphControl* g) {
        g->graph()->addOverlay(y, color,
                               yAxis == VAL_LEFT_YAXIS ? GraphAxis::LeftY : GraphAxis::RightY,
                               name ? QString::fromUtf8(name) : QString(), xScale, true,
                               timeAxis ? QString::fromUtf8(timeAxis) : QString());
        return int(UIE_NO_ERROR);
    });
}

int ClearGraphOverlays(int panel, int ctrl) {
    return withGraph(panel, ctrl, [&](GraphControl* g) {
        g->graph()->clearOverlays();
        return int(UIE_NO_ERROR);
    });
}

// Draws the chart in a graph of its own that lives only for this call, so no panel or control
// handle is needed and no graph on the screen is changed.
int SaveChartImage(const ChartSpec& chart, const char* path, FileWriteResult* written) {
    if (!path) return UIE_BAD_ATTRIBUTE;
    GraphWidget graph;
    // The chart's width is used three times: for the widget, the envelope columns and the saved
    // image. They must stay equal for one column to match one pixel.
    graph.resize(chart.width, chart.height);
    graph.setAxisName(GraphAxis::X, QString::fromStdString(chart.xName));
    graph.setAxisName(GraphAxis::LeftY, QString::fromStdString(chart.leftName));
    graph.setAxisName(GraphAxis::RightY, QString::fromStdString(chart.rightName));
    graph.setXGain(chart.xGain);
    graph.setEnvelopeColumns(chart.width); // one column a pixel
    if (chart.print) graph.usePrintColours();
    // One signal, one axis: an empty second scale would only puzzle the reader.
    const bool anyRight = std::any_of(chart.lines.begin(), chart.lines.end(),
                                      [](const ChartLine& line) { return line.rightAxis; });
    // One line on the right axis is enough to show its scale. A chart without lines counts as
    // having none, since any_of is false for an empty list.
    graph.setRightAxisShown(anyRight);
    for (const ChartLine& line : chart.lines) {
        // Each line gets an x scale of 1.0, as the chart's common gain was already given to the
        // graph through setXGain.
        graph.addOverlay(line.y, line.color, line.rightAxis ? GraphAxis::RightY : GraphAxis::LeftY,
                         QString::fromStdString(line.name), 1.0, false);
    }
    return writtenOrError(graph.saveImage(QString::fromUtf8(path), chart.width, chart.height),
                          written);
}

// Both paths must be given, while a null title becomes an empty one. Success and failure are
// reported through writtenOrError, as for the images.
int WriteHtmlAsPdf(const std::string& html, const char* baseDir, const char* pdfPath,
                   const char* title, FileWriteResult* written) {
    if (!pdfPath || !baseDir) return UIE_BAD_ATTRIBUTE;
    return writtenOrError(WriteHtmlPdf(QString::fromStdString(html), QString::fromUtf8(baseDir),
                                       QString::fromUtf8(pdfPath),
                                       title ? QString::fromUtf8(title) : QString()),
                          written);
}
