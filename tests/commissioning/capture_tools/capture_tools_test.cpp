// The capture tools in the real main window against the simulated drive: each recording and
// step test kept with its settings and the register image, CSV export in the language in
// force, the figures beside the graph, overlays of earlier captures, capture files through the
// menus, and the commissioning report (its text read back with pdftotext). The recordings' and
// step tests' waits run in simulated time.
#include "captures/capture_csv.h"
#include "captures/capture_history.h"
#include "captures/step_figures.h"
#include "commissioning/capture_tools.h"
#include "commissioning/commissioning_report.h"
#include "commissioning/data_acquisition.h"
#include "commissioning/graph_state.h"
#include "commissioning/step_test.h"
#include "localization/capture_texts.h"
#include "localization/language_selection.h"
#include "platform/ui/graph_tools.h"
#include "platform/ui/graph_widget.h"
#include "platform/ui/ui_testing.h"
#include "state/register_image.h"
#include "support/drive_options.h"
#include "support/monitor_fixture.h"
#include "support/simulated_time.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <qcustomplot.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// stepTest writes its height to the first of these controls and leaves the other three at whatever
// the page holds, so a test that depends on one of them has to set it itself.
constexpr int kStepSettings[] = {TAB3_STEP_PARAM_1, TAB3_STEP_PARAM_2, TAB3_STEP_PARAM_3,
                                 TAB3_STEP_PARAM_4};

// Where the pictures for docs/ go when asked for (scripts/capture-docs.sh); empty otherwise.
QString DocsFolder() {
    return qEnvironmentVariable("MORVEX_CAPTURE_DOCS");
}

// A file that can't be opened fails the test through EXPECT, since ASSERT can't be used in a
// function that returns a value, and the caller then searches an empty text. The file is opened
// without QIODevice::Text, so line ends arrive as written and comparisons with "\n" are exact.
QString ReadText(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// Helpers here work through the same controls and callbacks as the window. An ASSERT inside a void
// helper leaves only that helper, not the test that called it, so a failed record() or click() is
// reported and the test's next line still runs.
class CaptureToolsTest : public MonitorTest {
protected:
    sim::DriveSimOptions driveOptions() const override { return QuickStepTestDrive(); }
    // With the continuous switch at 0 the callback draws one recording and returns, so on return
    // SamplesA, SamplesB and the newest history entry can be compared at once. The sample time
    // scales the spacing: 1 gives 0.05 ms, 20 gives 1 ms.
    void record(int sampleTime = 1) {
        SetCtrlVal(PanelHandle, PANEL_SAMPLE_TIME, sampleTime);
        SetCtrlVal(PanelHandle, PANEL_ACQ_PAUSE, 0);
        SetCtrlVal(PanelHandle, PANEL_ACQ_CONTINUOUS, 0);
        SetCtrlVal(PanelHandle, PANEL_ACQ_RUN, 1);
        ASSERT_EQ(DataAcq_CB(PanelHandle, PANEL_ACQ_RUN, EVENT_COMMIT, nullptr, 0, 0), 0);
    }
    // The height goes into the page before the start button's callback reads its settings. As with
    // record(), the test has finished when the callback returns.
    void stepTest(int height = 1000) {
        SetCtrlVal(page(3), kStepSettings[0], height);
        ASSERT_EQ(iStepTest_CB(page(3), TAB3_STEP_TEST_START, EVENT_COMMIT, nullptr, 0, 0), 0);
    }
    // The tool buttons, the figures label and the cursor readout are looked up below the graph's
    // parent, because they sit beside the graph and not inside it.
    QWidget* graphCell() { return GetCtrlWidget(PanelHandle, PANEL_GRAPH)->parentWidget(); }
    QWidget* graph() { return GetCtrlWidget(PanelHandle, PANEL_GRAPH); }
    // Finds the button by its object name. The click runs its handler before returning, so an
    // answer for a file dialog must be in fileAnswers before this is called.
    void click(const char* button) {
        auto* b = graphCell()->findChild<QToolButton*>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    // isVisibleTo asks whether the label would show if its cell did. Plain isVisible would be
    // false in the tests that never show the window. An absent or hidden label gives an empty
    // string, so isEmpty() covers both.
    QString infoText() {
        auto* info = graphCell()->findChild<QLabel*>(QStringLiteral("graphFigures"));
        return info && info->isVisibleTo(graphCell()) ? info->text() : QString();
    }
    // Opens the graph's menu with its button and triggers the entry `text` (in `submenu`).
    void chooseInMenu(const QString& text, const QString& submenu = {}) {
        // The entries are looked up after the click has returned, which works only as long as the
        // button opens the menu without waiting for a choice.
        click("graphMenu");
        // The newest menu: an earlier one, closed, may not yet be deleted.
        const QList<QMenu*> menus = graph()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
        ASSERT_FALSE(menus.isEmpty());
        // Qt lists children in the order they were added, so the last menu is the one just opened.
        QMenu* menu = menus.last();
        QMenu* in = menu;
        if (!submenu.isEmpty()) {
            in = nullptr;
            for (QAction* a : menu->actions())
                if (a->menu() && a->text() == submenu) in = a->menu();
            // Stops here when no submenu has that title, since the search below would otherwise go
            // through a null pointer.
            ASSERT_NE(in, nullptr) << submenu.toStdString();
        }
        QAction* found = nullptr;
        for (QAction* a : in->actions())
            if (a->text() == text) found = a;
        ASSERT_NE(found, nullptr) << text.toStdString();
        // trigger() runs the entry's action without a mouse and doesn't close the menu, hence the
        // close() that follows.
        found->trigger();
        menu->close();
    }
    // The plot widget holds the panel's own curves and the overlays in one list, while
    // GetGraphPlots knows only the panel's. The difference is the number of overlay curves, not of
    // captures: a two-channel recording laid over another gives 4 - 2 = 2. The size is cast to int
    // to keep the subtraction signed.
    int overlayCount() {
        auto* plot = qobject_cast<QCustomPlot*>(graph());
        return plot->graphCount() -
               static_cast<int>(GetGraphPlots(PanelHandle, PANEL_GRAPH).size());
    }
    // Reads the label of the selected item, which follows the language in force. A test that needs
    // the German text must call this before english().
    std::string listLabel(int list) {
        int index = 0;
        char label[256] = "";
        GetCtrlIndex(PanelHandle, list, &index);
        GetLabelFromIndex(PanelHandle, list, index, label, sizeof label);
        return label;
    }
    static void english() { SetLanguageEN(MenuBarHandle, MENU_ENGLISH, nullptr, PanelHandle); }
    // The message boxes shown (file dialogs left out).
    std::vector<RecordedPopup> messages() const {
        // A filtered copy in the order shown. Clearing popups therefore empties this list too, and
        // the counts the tests check run from the last clear.
        std::vector<RecordedPopup> shown;
        for (const RecordedPopup& p : popups)
            if (p.kind == PopupKind::Message) shown.push_back(p);
        return shown;
    }

    // Each test has its own folder, deleted with its contents when the fixture goes, so fixed file
    // names can't clash between tests.
    QTemporaryDir dir;

private:
    // Works by existing alone: as a member of the derived class it is built after the MonitorTest
    // part and destroyed before it, so it covers the whole test body.
    SimulatedTime m_simulatedTime;
};

// The recording uses sample time 2 and channel B at 2, and the step test height 1200, values
// chosen so that each can be recognised in the entry it belongs to.
TEST_F(CaptureToolsTest, EachRecordingAndStepTestIsKeptWithItsSettingsAndTheImage) {
    linkDriveQuietly();
    SetCtrlVal(PanelHandle, PANEL_CHANNEL_B, 2);
    record(2);
    stepTest(1200);
    // The history lists the newest capture first, so the step test made last is entry 0 and the
    // recording entry 1.
    const auto& kept = Captures().entries();
    ASSERT_EQ(kept.size(), 2u);
    const Capture& step = kept[0].capture;
    const Capture& recording = kept[1].capture;
    EXPECT_EQ(Captures().currentId(), kept[0].id);

    EXPECT_EQ(recording.kind, CaptureKind::Recording);
    EXPECT_EQ(recording.sampleTime, 2);
    // Compared exactly on purpose: 0.05f × 2 carried over as a double would be about 0.1000000015
    // and fail here.
    EXPECT_EQ(recording.msPerSample, 0.1); // the decimal the float gain 0.05f × 2 stands for
    EXPECT_EQ(recording.selections, (std::vector<int>{ctrlInt(PanelHandle, PANEL_CHANNEL_A), 2}));
    ASSERT_EQ(recording.channels.size(), 2u);
    EXPECT_EQ(NameWithUnit(recording.channels[1]).toStdString(), listLabel(PANEL_CHANNEL_B));
    // Only the count is checked for the recording, because the step test has since written its own
    // samples to the front of SamplesA.
    EXPECT_EQ(recording.channels[1].samples.size(), 400u);
    EXPECT_TRUE(recording.time.isValid());

    EXPECT_EQ(step.kind, CaptureKind::StepTest);
    EXPECT_EQ(step.selections.front(), 1200);
    ASSERT_EQ(step.channels.size(), 1u);
    EXPECT_EQ(step.channels[0].unit, QStringLiteral("mA"));
    const std::vector<double> drawn(SamplesA.begin(), SamplesA.begin() + kStepSampleCount);
    EXPECT_EQ(step.channels[0].samples, drawn);
    // The parameter block is the register image as the test found it.
    EXPECT_EQ(step.parameters, std::vector<int32_t>(MB_Data.begin(), MB_Data.end()));
    EXPECT_EQ(step.parameterSource, QStringLiteral("image"));
    // Comparing with the drive itself shows that the image really holds values read from it; the
    // comparison above would also pass with two images that were equally empty.
    EXPECT_EQ(step.parameters[0], drive().registerValue(0));
}

TEST_F(CaptureToolsTest, CsvExportNamesTheSignalsInTheLanguageInForce) {
    linkDriveQuietly();
    record();
    // Taken before the switch to English, since the list's label changes with the language.
    const std::string germanA = listLabel(PANEL_CHANNEL_A);
    fileAnswers.push_back(dir.filePath(QStringLiteral("de")).toStdString()); // extension added
    click("graphCsv");
    english();
    const std::string englishA = listLabel(PANEL_CHANNEL_A);
    // If both languages gave the same label, the loop below could not tell which one an export had
    // used.
    ASSERT_NE(germanA, englishA);
    fileAnswers.push_back(dir.filePath(QStringLiteral("en.csv")).toStdString());
    click("graphCsv");

    struct Case {
        const char* file;
        const char* time;
        std::string channelA;
    };
    // One recording was exported twice, so both files must give back the same samples and differ
    // only in their header texts.
    for (const Case& c : {Case{"de.csv", "Zeit", germanA}, Case{"en.csv", "Time", englishA}}) {
        SCOPED_TRACE(c.file);
        const QString csv = ReadText(dir.filePath(QLatin1String(c.file)));
        EXPECT_TRUE(csv.startsWith(QStringLiteral("\"%1\",").arg(QLatin1String(c.time))));
        Capture back;
        QString error;
        ASSERT_TRUE(CsvToCapture(csv, &back, &error)) << error.toStdString();
        ASSERT_EQ(back.channels.size(), 2u);
        EXPECT_EQ(NameWithUnit(back.channels[0]).toStdString(), c.channelA);
        // Exact equality means that the CSV text keeps enough digits to restore each sample
        // unchanged.
        EXPECT_EQ(back.channels[0].samples, std::vector<double>(SamplesA.begin(), SamplesA.end()));
        EXPECT_EQ(back.channels[1].samples, std::vector<double>(SamplesB.begin(), SamplesB.end()));
        EXPECT_NEAR(back.msPerSample, 0.05, 1e-6);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(CaptureToolsTest, StepTestFiguresBesideTheGraphAndInTheExport) {
    linkDriveQuietly();
    EXPECT_TRUE(infoText().isEmpty());
    stepTest(1000);
    const std::vector<double> drawn(SamplesA.begin(), SamplesA.begin() + kStepSampleCount);
    // The expected figures are computed from the samples on the graph with the same spacing and
    // the same step height that stepTest(1000) set. A different height here would shift the
    // steady-state error.
    const StepFigures f = ComputeStepFigures(drawn, static_cast<double>(0.05f), 1000.0);
    ASSERT_TRUE(f.valid);
    const QString info = infoText();
    EXPECT_TRUE(info.contains(QStringLiteral("Anstiegszeit (10–90 %): ")));
    EXPECT_TRUE(info.contains(QStringLiteral("Ausregelzeit (2 %)")));
    // Beside the graph in the language's form, in the CSV with a decimal point.
    const QString error = QString::number(*f.steadyStateError, 'g', 4);
    EXPECT_TRUE(info.contains(QStringLiteral("Regelabweichung: %1 mA")
                                  .arg(QString(error).replace(QLatin1Char('.'), QLatin1Char(',')))))
        << info.toStdString();
    fileAnswers.push_back(dir.filePath(QStringLiteral("step.csv")).toStdString());
    click("graphCsv");
    const QString csv = ReadText(dir.filePath(QStringLiteral("step.csv")));
    // The figures stand ahead of the table as lines starting with "#", so the two header rows,
    // names and then units, follow them.
    EXPECT_TRUE(csv.startsWith(QStringLiteral("# Anstiegszeit (10–90 %): ")));
    EXPECT_TRUE(csv.contains(QStringLiteral("# Regelabweichung: %1 mA").arg(error)));
    EXPECT_TRUE(csv.contains(QStringLiteral("\"Zeit\",\"Strom\"\n\"ms\",\"mA\"\n")));
}

// The graph's gain is a float (0.05f × T); what is written is the decimal spacing and its
// exact multiples.
TEST_F(CaptureToolsTest, WrittenTimesAreExactMultiplesOfTheSampleSpacing) {
    linkDriveQuietly();
    // Sample time 3 makes the spacing 0.05 × 3 = 0.15 ms, a value that the float gain can't hold
    // exactly.
    record(3);
    fileAnswers.push_back(dir.filePath(QStringLiteral("rec.csv")).toStdString());
    click("graphCsv");
    const QStringList rows = ReadText(dir.filePath(QStringLiteral("rec.csv"))).split('\n');
    // Rows 0 and 1 are the names and units, so sample k is in row k + 2. The highest row used
    // below is 5, which this check guarantees.
    ASSERT_GT(rows.size(), 5);
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("0,"))) << rows[2].toStdString();
    EXPECT_TRUE(rows[3].startsWith(QStringLiteral("0.15,"))) << rows[3].toStdString();
    // Sample 3 lies at 3 × 0.15 ms. In doubles that product is 0.44999999999999996, so the time
    // has to be rounded when written. The comma in the pattern rejects any further digits.
    EXPECT_TRUE(rows[5].startsWith(QStringLiteral("0.45,"))) << rows[5].toStdString();
    const QString file = dir.filePath(QStringLiteral("rec.mcap"));
    fileAnswers.push_back(file.toStdString());
    SaveCapture_CB(MenuBarHandle, MENU_CAPTURES_SAVE, nullptr, PanelHandle);
    // The comma after 0.15 matters here too: without it 0.15000000596 would also match.
    EXPECT_TRUE(ReadText(file).contains(QStringLiteral("\"msPerSample\":0.15,")));
}

// PNG, SVG and PDF exports carry the figures line under the graph, unless the menu says no.
TEST_F(CaptureToolsTest, ImageExportsCarryTheFiguresLineWhenChosen) {
    linkDriveQuietly();
    stepTest(1000);
    const QString line = infoText();
    ASSERT_TRUE(line.contains(QStringLiteral("Anstiegszeit")));
    const QString with = dir.filePath(QStringLiteral("with.svg"));
    fileAnswers.push_back(with.toStdString());
    click("graphSvg");
    EXPECT_TRUE(ReadText(with).contains(QStringLiteral("Anstiegszeit (10–90 %)")));
    const QString png = dir.filePath(QStringLiteral("with.png"));
    fileAnswers.push_back(png.toStdString());
    click("graphPng");
    EXPECT_FALSE(QImage(png).isNull());
    // The entry is a toggle that starts switched on, so choosing it once leaves the line out of
    // later exports.
    chooseInMenu(QStringLiteral("Sprungkennwerte in Bildexporten"));
    const QString without = dir.filePath(QStringLiteral("without.svg"));
    fileAnswers.push_back(without.toStdString());
    click("graphSvg");
    EXPECT_FALSE(ReadText(without).contains(QStringLiteral("Anstiegszeit")));
    EXPECT_EQ(infoText(), line); // the window keeps its figures either way
    english();
    // The same toggle under its English name: choosing it again switches the line back on, and the
    // next SVG must carry it in English.
    chooseInMenu(QStringLiteral("Step-response figures in image exports"));
    const QString inEnglish = dir.filePath(QStringLiteral("english.svg"));
    fileAnswers.push_back(inEnglish.toStdString());
    click("graphSvg");
    EXPECT_TRUE(ReadText(inEnglish).contains(QStringLiteral("Rise time (10–90 %)")));
    EXPECT_TRUE(messages().empty());
}

TEST_F(CaptureToolsTest, FiguresOfARecordingChannelWhenChosen) {
    linkDriveQuietly();
    record();
    // A recording shows no figures until a channel is picked, unlike a step test, which shows them
    // at once.
    EXPECT_TRUE(infoText().isEmpty());
    chooseInMenu(QStringLiteral("Kanal B"), QStringLiteral("Sprungkennwerte für"));
    EXPECT_FALSE(infoText().isEmpty());
    chooseInMenu(QStringLiteral("keinen Kanal"), QStringLiteral("Sprungkennwerte für"));
    EXPECT_TRUE(infoText().isEmpty());
}

TEST_F(CaptureToolsTest, EarlierCapturesOverlaidAndNamedByTheirTime) {
    linkDriveQuietly();
    record();
    // Copied before the second recording, which takes over the front of the list. The menu names
    // an overlay by this time and its kind.
    const QString earlier = Captures().entries().front().capture.time.toString("HH:mm:ss");
    record();
    EXPECT_EQ(overlayCount(), 0);
    chooseInMenu(earlier + QStringLiteral(" Aufzeichnung"), QStringLiteral("Überlagern"));
    EXPECT_EQ(overlayCount(), 2); // both channels of the earlier recording
    auto* plot = qobject_cast<QCustomPlot*>(graph());
    // Overlay curves come after the panel's own in the plot's list, so the last one belongs to the
    // overlay.
    QCPGraph* overlay = plot->graph(plot->graphCount() - 1);
    EXPECT_TRUE(overlay->name().startsWith(earlier));
    EXPECT_TRUE(plot->legend->hasItemWithPlottable(overlay));
    EXPECT_LT(overlay->pen().color().alpha(), 255);
    record(); // a new capture keeps the overlay chosen
    EXPECT_EQ(overlayCount(), 2);
    // The overlay must stay out of the panel's own plots, or handles and counts that the
    // acquisition code relies on would include it.
    EXPECT_EQ(GetGraphPlots(PanelHandle, PANEL_GRAPH).size(), 2u);
    ClearOverlays_CB(MenuBarHandle, MENU_CAPTURES_CLEAR_OVERLAYS, nullptr, PanelHandle);
    EXPECT_EQ(overlayCount(), 0);
}

TEST_F(CaptureToolsTest, CaptureFilesSavedAndLoadedThroughTheMenus) {
    linkDriveQuietly();
    record();
    const std::string path = dir.filePath(QStringLiteral("run.mcap")).toStdString();
    fileAnswers.push_back(path);
    SaveCapture_CB(MenuBarHandle, MENU_CAPTURES_SAVE, nullptr, PanelHandle);
    ASSERT_TRUE(QFile::exists(QString::fromStdString(path)));
    // Each file dialog takes its own answer, so the path is queued a second time for loading.
    fileAnswers.push_back(path);
    LoadCapture_CB(MenuBarHandle, MENU_CAPTURES_LOAD, nullptr, PanelHandle);
    // Loading adds an entry in front even though the same capture is already in the history.
    ASSERT_EQ(Captures().entries().size(), 2u);
    const Capture& loaded = Captures().entries().front().capture;
    EXPECT_EQ(loaded.channels[0].samples, std::vector<double>(SamplesA.begin(), SamplesA.end()));
    EXPECT_EQ(loaded.parameters, std::vector<int32_t>(MB_Data.begin(), MB_Data.end()));
    EXPECT_EQ(overlayCount(), 2); // drawn over the recording the graph shows
    EXPECT_TRUE(messages().empty());

    QFile damaged(dir.filePath(QStringLiteral("bad.mcap")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The first line names the format and version but carries none of the capture's details, so
    // loading has to be refused after the header has been recognised.
    damaged.write("{\"format\":\"vortana-morvex-capture\",\"version\":1}\n1 2\n");
    // Closed before loading, as buffered bytes might not be in the file yet.
    damaged.close();
    fileAnswers.push_back(damaged.fileName().toStdString());
    LoadCapture_CB(MenuBarHandle, MENU_CAPTURES_LOAD, nullptr, PanelHandle);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].text.find("unbrauchbar"), std::string::npos) << messages()[0].text;
    // A refused file leaves the history as it was.
    EXPECT_EQ(Captures().entries().size(), 2u);
}

TEST_F(CaptureToolsTest, NothingToExportIsSaid) {
    // No capture has been made, so the CSV button and the save menu must each say so with a
    // message box of its own.
    click("graphCsv");
    SaveCapture_CB(MenuBarHandle, MENU_CAPTURES_SAVE, nullptr, PanelHandle);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0].text, "Es gibt noch keine Aufnahme.");
}

// Reddish pixels on any page of the PDF: the red curves of the report's graphs (the images are
// compressed in the PDF and the lines blend with the paper, so the colour is only close).
int RedPixelsInPdf(const QString& pdf, const QString& folder) {
    const QString prefix = QDir(folder).filePath(QStringLiteral("page"));
    // execute() waits for the tool and returns its exit code, or a negative value when it can't be
    // started, so a machine without pdftoppm fails here instead of counting zero pixels without a
    // reason.
    EXPECT_EQ(
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"),
                                                       QStringLiteral("100"), pdf, prefix}),
        0);
    int red = 0;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("page*.png")})) {
        const QImage page(QDir(folder).filePath(name));
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QRgb p = page.pixel(x, y);
                // Red must be above 120 and lead both other colours by more than 60. A blended
                // (200, 100, 100) counts, a faint (255, 200, 200) with a lead of 55 doesn't, and
                // greys and white have no lead at all.
                if (qRed(p) > 120 && qRed(p) - qGreen(p) > 60 && qRed(p) - qBlue(p) > 60) ++red;
            }
        // Removed after counting, because a later call with the same folder would otherwise add
        // the pages of an earlier PDF to its own.
        QFile::remove(QDir(folder).filePath(name));
    }
    return red;
}

QString PdfText(const QString& pdf) {
    QProcess pdftotext;
    // -layout keeps a table row's label and value on one line, and "-" sends the text to standard
    // output.
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(-1));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The last non-empty line of each page of the PDF.
QStringList LastLinesOfPages(const QString& pdf) {
    // pdftotext ends each page with a form feed, so splitting there gives the pages and leaves an
    // empty part after the last one, which is skipped. A page without text adds nothing to the
    // list.
    QStringList last;
    for (const QString& page : PdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts)) {
        QStringList lines = page.split(QLatin1Char('\n'));
        lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
        if (!lines.isEmpty()) last << lines.last().trimmed();
    }
    return last;
}

TEST_F(CaptureToolsTest, CommissioningReportInBothLanguages) {
    linkDriveQuietly();
    stepTest(1000);
    record();
    // A hook shared by the whole program, replaced here with a fixed line to look for in the
    // report. It is set back to null after the loop so that nothing later sees it.
    SessionBackupLines = [] { return std::vector<std::string>{"10:02 backup-0001.qxcfg"}; };
    // In the order of the form's fields: customer, machine, technician, remarks. The remarks hold
    // a line break, so their two lines are looked for separately.
    const std::vector<std::string> details{"Muster GmbH", "Presse 7", "A. Techniker",
                                           "Achse 2 neu eingestellt\nEndschalter geprüft"};
    struct Case {
        bool english;
        const char* file;
        const char* proposed; // the name the save dialog offers
        std::vector<const char*> expected;
    };
    // The order counts: the German round enters the details, and the English one gets no form
    // answer and must find them remembered.
    const Case cases[] = {
        {false,
         "bericht.pdf",
         "^Inbetriebnahmebericht_2049_\\d{4}-\\d\\d-\\d\\d_\\d{4}\\.pdf$",
         {"Inbetriebnahmebericht", "Gerätecode", "Firmware-Version 10,0", "Schnittstelle",
          "Kunde Muster GmbH", "Maschine Presse 7", "Techniker A. Techniker",
          "Achse 2 neu eingestellt", "Endschalter geprüft", "Letzte Sprungantwort",
          "Letzte Aufzeichnung", "Anstiegszeit (10–90 %)", "Sicherungen dieser Sitzung",
          "backup-0001.qxcfg", "Ort, Datum", "Unterschrift (A. Techniker)"}},
        {true,
         "report.pdf",
         "^Commissioning-report_2049_\\d{4}-\\d\\d-\\d\\d_\\d{4}\\.pdf$",
         {"Commissioning report", "Device code", "Firmware version 10.0", "Port",
          "Customer Muster GmbH", "Machine Presse 7", "Remarks", "Last step test", "Last recording",
          "Rise time (10–90 %)", "Backups taken in this session", "Place, date",
          "Signature (A. Techniker)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.english) {
            english();
        } else {
            formAnswers.push_back(details); // entered once, remembered for the next report
        }
        // Cleared each round so that popups[0] and forms[0] belong to this report.
        popups.clear();
        forms.clear();
        const QString pdf = dir.filePath(QLatin1String(c.file));
        fileAnswers.push_back(pdf.toStdString());
        CreateReport_CB(MenuBarHandle, MENU_CAPTURES_REPORT, nullptr, PanelHandle);
        ASSERT_TRUE(QFile::exists(pdf));
        ASSERT_EQ(forms.size(), 1u);
        const std::vector<FormField>& form = forms[0].fields;
        ASSERT_EQ(form.size(), 4u);
        EXPECT_EQ(form[0].label, c.english ? "Customer" : "Kunde");
        for (size_t i = 0; c.english && i < form.size(); ++i)
            EXPECT_EQ(form[i].value, details[i]) << "remembered from the last report";
        ASSERT_GE(popups.size(), 1u);
        EXPECT_EQ(popups[0].kind, PopupKind::FileSelect);
        EXPECT_TRUE(QRegularExpression(QLatin1String(c.proposed))
                        .match(QString::fromStdString(popups[0].filePattern))
                        .hasMatch())
            << popups[0].filePattern;
        // simplified() also turns the wide gaps between columns into single spaces, which is why
        // "Kunde Muster GmbH" can be found as one string.
        const QString text = PdfText(pdf).simplified(); // a wrapped cell reads as one line
        for (const char* expected : c.expected)
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
        EXPECT_FALSE(text.contains(QStringLiteral("(Register 1)"))) << "the raw identifier";
        // Identification, port and every parameter with its label and value.
        EXPECT_TRUE(text.contains(QString::number(drive().registerValue(0))));
        EXPECT_TRUE(text.contains(QStringLiteral("COM%1").arg(ComPort)));
        std::string label;
        // Read from the page in the language in force, so the report is held to the wording the
        // window shows.
        GetCtrlAttribute(page(2), TAB2_R11, ATTR_LABEL_TEXT, &label);
        EXPECT_TRUE(text.contains(QString::fromStdString(label).simplified())) << label;
        // No page ends with a heading whose graph is on the next.
        for (const QString& last : LastLinesOfPages(pdf))
            for (const char* heading : {"Letzte Sprungantwort", "Letzte Aufzeichnung",
                                        "Last step test", "Last recording", "Parameter"})
                EXPECT_NE(last, QString::fromUtf8(heading));
        // The HTML version and its pictures lie beside the PDF under the same base name:
        // report.pdf comes with report.html and the folder report_files.
        const QString html = ReadText(dir.filePath(QFileInfo(pdf).completeBaseName() + ".html"));
        EXPECT_TRUE(html.contains(QStringLiteral("_files/step-test.png")));
        const QImage chart(
            dir.filePath(QFileInfo(pdf).completeBaseName() + "_files/recording.png"));
        ASSERT_FALSE(chart.isNull());
        EXPECT_EQ(chart.pixel(2, 2), qRgb(255, 255, 255)); // light, for paper
        EXPECT_GT(RedPixelsInPdf(pdf, dir.path()), 20);    // the graphs are drawn in the PDF
    }
    SessionBackupLines = nullptr;
    ASSERT_EQ(messages().size(), 1u); // "report written" (the list was cleared each time)
    EXPECT_EQ(messages()[0].text.rfind("Report written:", 0), 0u);
    // Cancelling the details makes no report: no file dialog follows.
    popups.clear();
    forms.clear();
    // 0 cancels the details form. It is set back to 1 right after the call, since the sample
    // report below needs its form confirmed.
    confirmAnswer = 0;
    CreateReport_CB(MenuBarHandle, MENU_CAPTURES_REPORT, nullptr, PanelHandle);
    confirmAnswer = 1;
    EXPECT_EQ(forms.size(), 1u);
    EXPECT_TRUE(popups.empty());
    if (!DocsFolder().isEmpty()) {
        fileAnswers.push_back(QDir(DocsFolder()).filePath("sample-report.pdf").toStdString());
        CreateReport_CB(MenuBarHandle, MENU_CAPTURES_REPORT, nullptr, PanelHandle);
    }
}

TEST_F(CaptureToolsTest, TwoCursorsAndAnOverlayOnTheWindow) {
    linkDriveQuietly();
    // The two runs record different signals on channel A, so the overlay can be told from the
    // curve beneath it.
    SetCtrlVal(PanelHandle, PANEL_CHANNEL_A, 1); // the earlier run recorded the actual speed
    record();
    SetCtrlVal(PanelHandle, PANEL_CHANNEL_A, 0);
    const QString earlier = Captures().entries().front().capture.time.toString("HH:mm:ss");
    record();
    chooseInMenu(earlier + QStringLiteral(" Aufzeichnung"), QStringLiteral("Überlagern"));
    auto* plot = static_cast<ui::GraphWidget*>(graph());
    SetGraphCursor(PanelHandle, PANEL_GRAPH, 1, 120.0, 0.0);
    plot->setCursor2Index(260);
    // Called after both cursors are placed; setting a cursor from code is followed here by the
    // event that a user's move would send.
    updatemaker(PanelHandle, PANEL_GRAPH, EVENT_COMMIT, nullptr, 0, 0); // cursor 1's own fields
    auto* readout = graphCell()->findChild<QLabel*>(QStringLiteral("graphReadout"));
    ASSERT_NE(readout, nullptr);
    // 0.05 ms a sample: cursor 2 at 13 ms, 7 ms after cursor 1.
    EXPECT_TRUE(readout->text().contains(QStringLiteral("C2 t=13 ms")))
        << readout->text().toStdString();
    EXPECT_TRUE(readout->text().contains(QStringLiteral("Δt=7 ms")));
    EXPECT_TRUE(readout->text().contains(
        QStringLiteral("ΔA=%1").arg(QString::number(SamplesA[260] - SamplesA[120], 'g', 6))));
    // The window as the user sees it, second cursor (pink, dashed) and overlay included.
    QWidget* window = GetPanelWidget(PanelHandle);
    window->resize(1280, 860);
    window->show(); // laid out as on the screen
    // Lets the pending resize and show events take effect before the picture is taken.
    QCoreApplication::processEvents();
    // Draws at once; a queued replot could come too late for the grab.
    plot->replot(QCustomPlot::rpImmediateRefresh);
    const QImage shot = window->grab().toImage();
    // Counts pixels near (240, 140, 216), each colour less than 30 away, because smoothing blends
    // the thin dashed line with its background.
    int pink = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (std::abs(qRed(shot.pixel(x, y)) - 0xf0) < 30 &&
                std::abs(qGreen(shot.pixel(x, y)) - 0x8c) < 30 &&
                std::abs(qBlue(shot.pixel(x, y)) - 0xd8) < 30)
                ++pink;
    EXPECT_GT(pink, 10);
    if (!DocsFolder().isEmpty()) shot.save(QDir(DocsFolder()).filePath("captures.png"));
}

// A capture of the other kind spans another time altogether (a 5 ms step test against a 400 ms
// recording): laid over the graph it gets a time axis of its own at the top, and what the graph
// shows keeps the whole width of its own axis; either way round, in either language.
TEST_F(CaptureToolsTest, AnOverlayOfTheOtherKindHasItsOwnTimeAxis) {
    linkDriveQuietly();
    auto* plot = qobject_cast<QCustomPlot*>(graph());
    // Builds the menu text of the newest capture in the language in force at the call, so it has
    // to be called right after that capture is made and after any change of language.
    auto newestName = [](const MessageText& kind) {
        return Captures().entries().front().capture.time.toString("HH:mm:ss") + QLatin1Char(' ') +
               QString::fromUtf8(Tr(kind));
    };
    record(20); // 400 samples at 1 ms
    const QString recording = newestName(capture_texts::kRecording);
    stepTest(); // 100 samples at 0.05 ms
    chooseInMenu(recording, QStringLiteral("Überlagern"));
    ASSERT_EQ(overlayCount(), 2);
    // The graph's own axis counts samples, 0 to 99 for the step test, while the overlay's axis at
    // the top is in milliseconds. Sharing one axis would squeeze the step test into a small part
    // of the width.
    EXPECT_DOUBLE_EQ(plot->xAxis->range().upper, 99.0) << "the step test keeps its width";
    EXPECT_TRUE(plot->xAxis2->visible());
    EXPECT_EQ(plot->xAxis2->label(), QStringLiteral("Zeit der Überlagerung: Aufzeichnung (ms)"));
    EXPECT_NEAR(plot->xAxis2->range().upper, 399.0, 1e-3);
    EXPECT_EQ(plot->graph(plot->graphCount() - 1)->keyAxis(), plot->xAxis2);

    english();
    ClearOverlays_CB(MenuBarHandle, MENU_CAPTURES_CLEAR_OVERLAYS, nullptr, PanelHandle);
    EXPECT_FALSE(plot->xAxis2->visible());
    // The step test is still the newest entry here; the recording made next takes its place at the
    // front.
    const QString step = newestName(capture_texts::kStepTest);
    record(20);
    chooseInMenu(step, QStringLiteral("Overlay"));
    ASSERT_EQ(overlayCount(), 1);
    EXPECT_DOUBLE_EQ(plot->xAxis->range().upper, 399.0) << "the recording keeps its width";
    EXPECT_EQ(plot->xAxis2->label(), QStringLiteral("Overlay time: Step test (ms)"));
    // The last of 100 samples lies at 99 × 0.05 = 4.95 ms.
    EXPECT_NEAR(plot->xAxis2->range().upper, 99 * 0.05, 1e-3);
}

// A long capture (100,000 samples) is drawn as its min/max envelope, peaks kept, with a bounded
// number of points; the report is made with the window turning between its steps.
TEST_F(CaptureToolsTest, ALongCaptureIsDrawnAsItsEnvelopeAndTheReportLetsTheWindowTurn) {
    Capture large;
    large.kind = CaptureKind::Recording;
    large.time = QDateTime::currentDateTime();
    large.msPerSample = 0.05;
    CaptureChannel channel;
    channel.name = QStringLiteral("Strom");
    channel.unit = QStringLiteral("mA");
    // A sine of height 500 with a single sample raised by 9000. At i = 61234 the sine adds about
    // 27, so the peak is near 9027, and an envelope that dropped that sample would reach only 500.
    for (int i = 0; i < 100000; ++i)
        channel.samples.push_back(500.0 * std::sin(i * 0.002) + (i == 61234 ? 9000.0 : 0.0));
    large.channels = {channel};
    const int id = Captures().add(large);
    Captures().add(large); // the graph shows a capture of the same kind; the first lies over it
    // The overlay is chosen in the history directly instead of through the menu, so
    // ShowCaptureExtras is called to bring it onto the graph.
    Captures().setOverlay(id, true);
    ShowCaptureExtras();
    ASSERT_EQ(overlayCount(), 1);
    auto* plot = qobject_cast<QCustomPlot*>(graph());
    const QCPGraph* overlay = plot->graph(plot->graphCount() - 1);
    // Each column of the envelope needs at most two points, its lowest and its highest value,
    // however many samples fall into it.
    EXPECT_LE(overlay->dataCount(), 2 * ui::GraphWidget::kEnvelopeColumns);
    double highest = 0.0;
    for (auto point = overlay->data()->constBegin(); point != overlay->data()->constEnd(); ++point)
        highest = std::max(highest, point->value);
    EXPECT_GT(highest, 9000.0) << "the one-sample peak is drawn";

    int turns = 0;
    // A timer with interval 0 fires whenever the event loop runs. The test doesn't run the loop
    // itself between start and stop, so the turns counted come from within the report callback.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++turns; });
    ticker.start(0);
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    fileAnswers.push_back(pdf.toStdString());
    CreateReport_CB(MenuBarHandle, MENU_CAPTURES_REPORT, nullptr, PanelHandle);
    ticker.stop();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_GE(turns, 3) << "the window turned between the report's steps";
    EXPECT_GT(RedPixelsInPdf(pdf, dir.path()), 20);
}

} // namespace
