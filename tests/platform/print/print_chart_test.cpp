// Charts for paper drawn without widgets: light, one axis per signal, a long line as its
// envelope; and the report document's HTML from its sections.
#include "platform/print/print_chart.h"
#include "platform/print/report_document.h"
#include "support/ui_app.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Counts the pixels of the band whose red, green and blue each differ by less than 40 from the
// wanted colour, so slightly blended edge pixels still count while white does not (for kRed, green
// alone is 198 away). QRect's bottom() and right() are the last row and column inside it, hence
// the <=. The band must lie within the image.
int pixelsNear(const QImage& image, QRgb colour, const QRect& band) {
    int n = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) < 40 &&
                std::abs(qGreen(p) - qGreen(colour)) < 40 &&
                std::abs(qBlue(p) - qBlue(colour)) < 40)
                ++n;
        }
    return n;
}

// Counts near-black pixels, meaning text and axis strokes. The line colours never qualify: kRed
// has red 192 and kBlue has blue 168, both over the limit of 100.
int darkPixels(const QImage& image, const QRect& band) {
    int n = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100) ++n;
        }
    return n;
}

constexpr int kRed = 0xC0392B;
constexpr int kBlue = 0x1F4FA8;

class PrintChartTest : public testing::Test {
protected:
    // Qt needs a GUI application before it can draw text, even into an image.
    void SetUp() override { EnsureUserInterface(); }
};

TEST_F(PrintChartTest, LightWithOneAxisForOneSignal) {
    PrintChart chart;
    chart.leftName = QStringLiteral("Strom (mA)");
    // The third field picks the axis: false for the left, true for the right.
    chart.lines.push_back({{0, 900, 1000, 1000, 1000}, kRed, false, {}});
    const QImage one = DrawPrintChart(chart);
    ASSERT_EQ(one.size(), QSize(chart.width, chart.height));
    EXPECT_EQ(one.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(one.pixel(one.width() - 3, one.height() / 2), qRgb(255, 255, 255));
    const QRect whole = one.rect();
    EXPECT_GT(pixelsNear(one, qRgb(0xC0, 0x39, 0x2B), whole), 100);
    // A strip 60 pixels wide that starts 30 rows down and stops 70 rows above the bottom edge.
    const QRect leftEdge(0, 30, 60, one.height() - 100);
    // Beside the plot's frame on the right: nothing without a right axis, its scale with one.
    const QRect besideTheFrame(one.width() - 18, 30, 18, one.height() - 100);
    EXPECT_GT(darkPixels(one, leftEdge), 30); // the left axis' labels and name
    EXPECT_EQ(darkPixels(one, besideTheFrame), 0) << "an empty right axis is drawn";

    chart.rightName = QStringLiteral("B");
    // Values from 5 to 9 would be almost flat on the first line's scale of 0 to 1000, so this line
    // gets the right axis.
    chart.lines.push_back({{9, 8, 7, 6, 5}, kBlue, true, {}});
    const QImage two = DrawPrintChart(chart);
    const QRect rightAxis(two.width() - 66, 30, 66, two.height() - 100);
    EXPECT_GT(darkPixels(two, rightAxis), 30); // the right axis with B's scale
    EXPECT_GT(pixelsNear(two, qRgb(0x1F, 0x4F, 0xA8), two.rect()), 100);
}

TEST_F(PrintChartTest, ALongLineIsDrawnAsItsEnvelope) {
    // A million samples alternating between two levels: the envelope fills the band between
    // them, column by column, where a point-to-point line would take long and look the same.
    PrintChart chart;
    std::vector<double> y(1000000);
    // Even samples are -100 and odd ones 100, so any two neighbours span the whole band and no
    // sample lies between the levels.
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = (i % 2) ? 100.0 : -100.0;
    chart.lines.push_back({y, kRed, false, {}});
    const QImage image = DrawPrintChart(chart);
    const int middle = image.height() / 2;
    // One pixel wide and 40 rows high, around the middle. All 40 must be red, so a single gap in
    // the fill fails.
    const QRect column(image.width() / 2, middle - 20, 1, 40);
    EXPECT_EQ(pixelsNear(image, qRgb(0xC0, 0x39, 0x2B), column), 40);
}

TEST_F(PrintChartTest, SavedAsPngByTheUserFileWriter) {
    QTemporaryDir dir;
    PrintChart chart;
    chart.lines.push_back({{1, 2, 3}, kRed, false, QStringLiteral("A")});
    const QString path = dir.filePath(QStringLiteral("chart.png"));
    ASSERT_TRUE(SavePrintChart(chart, path).ok());
    // An unreadable file would load as a null image of size 0 x 0, so this also proves that the
    // PNG decodes.
    EXPECT_EQ(QImage(path).size(), QSize(chart.width, chart.height));
    // Missing folders are not created; the failure comes back in the result.
    const FileWriteResult missing =
        SavePrintChart(chart, dir.filePath(QStringLiteral("no/such/folder/chart.png")));
    EXPECT_FALSE(missing.ok());
}

TEST(ReportDocument, SectionsInOrderWithTheirTextsEscaped) {
    ReportContent c;
    c.language = QStringLiteral("en");
    c.title = QStringLiteral("Report <1>");
    c.identification.heading = QStringLiteral("Drive");
    c.identification.rows = {{QStringLiteral("Device code"), QStringLiteral("2049")}};
    c.parameters.heading = QStringLiteral("Parameters");
    c.parameters.ruled = true;
    c.parameters.header = {QStringLiteral("Label"), QStringLiteral("Register")};
    c.remarksHeading = QStringLiteral("Remarks");
    c.remarks = QStringLiteral("one\ntwo & three");
    ReportCapture step;
    step.heading = QStringLiteral("Last step test");
    step.present = true;
    step.info = {QStringLiteral("Taken: now")};
    step.chart = PrintChart{};
    step.imageName = QStringLiteral("step.png");
    step.figures = {QStringLiteral("Rise time: 1 ms")};
    // Left without present set, so its noneText stands in for the figures and the graph.
    ReportCapture none;
    none.heading = QStringLiteral("Last recording");
    none.noneText = QStringLiteral("None.");
    c.captures = {step, none};
    // Each list has a heading, its items and a text shown when there are no items; one list here
    // is empty and one is filled.
    c.lists = {{QStringLiteral("Backups"), {}, QStringLiteral("No backups.")},
               {QStringLiteral("Events"), {QStringLiteral("a < b")}, {}}};
    c.placeDate = QStringLiteral("Place, date");
    c.signer = QStringLiteral("Signature");
    const QString html = ReportHtml(c, QStringLiteral("r_files"));
    // The order is that of the page, not of the assignments above: the remarks come before the
    // parameter table.
    const QStringList order = {"<h1>Report &lt;1&gt;</h1>",
                               "<h2>Drive</h2>",
                               "<td>2049</td>",
                               "one<br>two &amp; three",
                               "<th>Label</th>",
                               "<h2>Last step test</h2>",
                               "<img src=\"r_files/step.png\"",
                               "<li>Rise time: 1 ms</li>",
                               "<p>None.</p>",
                               "<p>No backups.</p>",
                               "<li>a &lt; b</li>",
                               "Place, date"};
    // Each search starts at the previous match, so a part that comes too early gives -1 and fails.
    // The position then stays put, and the remaining parts are still checked.
    qsizetype at = 0;
    for (const QString& part : order) {
        const qsizetype found = html.indexOf(part, at);
        EXPECT_GE(found, at) << part.toStdString();
        if (found >= 0) at = found;
    }
    EXPECT_FALSE(ReportHtml(c, {}).contains(QStringLiteral("<img"))) << "no folder, no graphs";
}

} // namespace
