// The traffic monitor window and the link statistics in the status bar, on the real main window
// against the simulated drive.
#include "commissioning/status_poll.h"
#include "link_diagnostics/frame_log.h"
#include "link_diagnostics/frame_text.h"
#include "link_diagnostics/link_diagnostics.h"
#include "link_diagnostics/link_status.h"
#include "link_diagnostics/traffic_monitor.h"
#include "localization/language_selection.h"
#include "localization/temp_dir.h"
#include "platform/link_diagnostics_ui/frame_table.h"
#include "platform/link_diagnostics_ui/status_fields.h"
#include "platform/ui/ui_testing.h"
#include "state/control_ids.h"
#include "state/diagnose_ids.h"
#include "state/link_flags.h"
#include "state/window_handles.h"
#include "support/main_window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Shared fixture for the tests below. The base class supplies the main window, the simulated
// drive, and the popups and fileAnswers lists that stand in for dialogs. This class adds a cleared
// frame log and short helpers that call the window's callbacks directly, so no test waits for a
// timer or a click.
class TrafficMonitorTest : public MainWindowTest {
protected:
    // The numbers are what chooseFilter writes into the DIAG_FILTER control, so they have to match
    // the values the monitor window gives its filter entries.
    enum class FrameFilterValue { All = 0, ErrorsOnly = 1, NoStatusPolls = 2 };
    // The base comes first because the panels must exist before diagnostics start. The frame log
    // outlives a single test, so frames and counters are both reset here; without that, exact
    // expectations such as six rows or four requests would depend on test order.
    void SetUp() override {
        MainWindowTest::SetUp();
        TheFrameLog().clearFrames();
        TheFrameLog().startLink(); // what earlier tests counted
        ASSERT_EQ(StartLinkDiagnostics(""), 0);
    }
    // Reverse order of SetUp: diagnostics stop while the main window still exists.
    void TearDown() override {
        StopLinkDiagnostics();
        MainWindowTest::TearDown();
    }
    // Goes through the same menu callback a user would trigger. The helpers that read cells or set
    // monitor controls need the panel handle, so a test calls this before them.
    void openMonitor() {
        OpenTrafficMonitor(MenuBarHandle, MENUBAR_DIAGNOSE_MONITOR, nullptr, PanelHandle);
        ASSERT_GT(TrafficMonitorPanel(), 0);
    }
    int monitor() const { return TrafficMonitorPanel(); }
    int rows() { return FrameTableRowCount(monitor(), DIAG_FRAMES); }
    std::string cell(int row, int column) {
        return FrameTableCell(monitor(), DIAG_FRAMES, row, column);
    }
    // One poll is one tick of the panel timer, delivered by hand. On a linked drive that answers
    // it adds two frames, the request and the answer, which is the unit behind the row counts
    // below.
    void poll() { TIMERCB(PanelHandle, PANEL_TIMER, EVENT_TIMER_TICK, nullptr, 0, 0); }
    // Hands the commit event straight to the monitor's callback. A control's new value must be set
    // before this call, since the callback acts on what the control holds then.
    void commit(int ctrl) { MonitorControlCB(monitor(), ctrl, EVENT_COMMIT, nullptr, 0, 0); }
    void chooseFilter(FrameFilterValue value) {
        SetCtrlVal(monitor(), DIAG_FILTER, static_cast<int>(value));
        commit(DIAG_FILTER);
    }
};

TEST_F(TrafficMonitorTest, ShowsEveryFrameWithItsMeaningAndTheOperationThatSentIt) {
    openMonitor();
    linkDriveQuietly();
    poll();
    RefreshTrafficMonitor();
    // Each exchange logs two frames: connecting makes two exchanges (rows 0 to 3) and the poll one
    // more (rows 4 and 5).
    ASSERT_EQ(rows(), 6) << "identification, parameter block, one status poll";
    EXPECT_EQ(cell(0, kFrameDirection), "gesendet");
    EXPECT_EQ(cell(0, kFrameBytes), "01 03 00 00 00 02 c4 0b");
    EXPECT_EQ(cell(0, kFrameMeaning), "Lesen R0..R1 (2 Register)");
    EXPECT_EQ(cell(0, kFrameOperation), "Verbinden");
    EXPECT_EQ(cell(1, kFrameDirection), "empfangen");
    EXPECT_EQ(cell(1, kFrameMeaning), "Werte R0..: 2049, 100");
    EXPECT_EQ(cell(4, kFrameMeaning), "Lesen R2..R9 (8 Register)");
    EXPECT_EQ(cell(5, kFrameOperation), "Statusabfrage");
    // rfind with position 0 is a starts-with test. A text beginning with "0," means the first
    // request went out less than one millisecond after the link's clock started.
    EXPECT_EQ(cell(0, kFrameSinceLink).rfind("0,", 0), 0u)
        << "milliseconds since the link, in German with a decimal comma: "
        << cell(0, kFrameSinceLink);
}

TEST_F(TrafficMonitorTest, FailureStaysOneMessageAndShowsUnderErrorsOnly) {
    openMonitor();
    linkDriveQuietly();
    poll();
    // Set after the first poll, so the log holds a successful status poll as well as a refused one
    // and the filters have something to tell apart.
    drive().setFaultPlan({sim::Fault::Exception, 1});
    poll(); // refused: the drive is still there, so the ordinary failure path
    // The refused poll must raise exactly one message; a second one would mean that logging the
    // failure also reported it.
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].text,
              "Der Antrieb hat die Anfrage abgelehnt (Ausnahme 2: ungültige Datenadresse)");
    EXPECT_EQ(DriverLinked, 0);
    // No RefreshTrafficMonitor is needed here: committing the filter rebuilds the table from the
    // frames already logged. Only the refusing answer counts as an error, not the request that led
    // to it.
    chooseFilter(FrameFilterValue::ErrorsOnly);
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(cell(0, kFrameMeaning), "Ausnahme 2: ungültige Datenadresse");
    EXPECT_EQ(cell(0, kFrameOperation), "Statusabfrage");
    chooseFilter(FrameFilterValue::NoStatusPolls);
    EXPECT_EQ(rows(), 4) << "only the connect's frames";
    chooseFilter(FrameFilterValue::All);
    // Four connect frames, two of the good poll and two of the refused one. Getting all eight back
    // shows that filtering hides frames and does not drop them.
    EXPECT_EQ(rows(), 8);
}

TEST_F(TrafficMonitorTest, PauseHoldsTheViewAndClearEmptiesIt) {
    openMonitor();
    linkDriveQuietly();
    RefreshTrafficMonitor();
    ASSERT_EQ(rows(), 4);
    SetCtrlVal(monitor(), DIAG_PAUSE, 1);
    commit(DIAG_PAUSE);
    // The poll runs while the view is paused. Its two frames are still logged, which is why the
    // table jumps from 4 to 6 as soon as the pause is lifted, without another refresh.
    poll();
    RefreshTrafficMonitor();
    EXPECT_EQ(rows(), 4) << "paused";
    SetCtrlVal(monitor(), DIAG_PAUSE, 0);
    commit(DIAG_PAUSE);
    EXPECT_EQ(rows(), 6);
    commit(DIAG_CLEAR);
    EXPECT_EQ(rows(), 0);
    poll();
    RefreshTrafficMonitor();
    EXPECT_EQ(rows(), 2);
    // Two requests from connecting and one from each of the two polls. The table shows only the
    // last exchange, so the view and the link's counters must be kept apart.
    EXPECT_EQ(TheFrameLog().statistics().counters().requests, 4) << "clearing keeps the counts";
}

TEST_F(TrafficMonitorTest, ExportsTheShownFramesToCsv) {
    openMonitor();
    linkDriveQuietly();
    poll();
    RefreshTrafficMonitor();
    TempDir dir;
    const std::string path = (dir.path() / "traffic.csv").string();
    // Queues the answer for the next file dialog, so it has to be pushed before the export is
    // committed.
    fileAnswers.push_back(path);
    commit(DIAG_EXPORT);
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Uhrzeit,Seit Verbindung (ms),Richtung,Antwortzeit (ms),Schnittstelle,"
                        "Bit/s,Bytes,Bedeutung,Vorgang");
    EXPECT_NE(lines[1].find(",gesendet,,COM" + std::to_string(drivePort()) +
                            ",9600,01 03 00 00 00 02 c4 0b,Lesen R0..R1 (2 Register),Verbinden"),
              std::string::npos)
        << lines[1];
    // This meaning contains a comma, so the field must be quoted or the row would gain a column.
    EXPECT_NE(lines[2].find("\"Werte R0..: 2049, 100\""), std::string::npos) << lines[2];
    EXPECT_NE(lines[6].find("Statusabfrage"), std::string::npos) << lines[6];
    EXPECT_TRUE(popups.size() == 1 && popups[0].kind == PopupKind::FileSelect);

    // The parent folder does not exist, so the file cannot be opened. The count goes from 1 to 3:
    // the second file dialog and then the error message.
    fileAnswers.push_back((dir.path() / "missing" / "traffic.csv").string());
    commit(DIAG_EXPORT);
    ASSERT_EQ(popups.size(), 3u);
    EXPECT_EQ(popups[2].kind, PopupKind::Message);
    EXPECT_NE(popups[2].text.find("kann nicht geschrieben werden"), std::string::npos);
}

TEST_F(TrafficMonitorTest, HistogramAndSuggestedTimeoutFromTheRoundTrips) {
    openMonitor();
    std::string before;
    GetCtrlVal(monitor(), DIAG_TIMEOUT, &before);
    // With no round trips measured yet there is nothing to derive a timeout from, and the field
    // shows a dash instead of a number.
    EXPECT_EQ(before, "Vorgeschlagene Zeitüberschreitung: –");
    linkDriveQuietly();
    for (int i = 0; i < 5; ++i)
        poll();
    RefreshTrafficMonitor();
    std::string suggested;
    GetCtrlVal(monitor(), DIAG_TIMEOUT, &suggested);
    // Two answers from connecting plus five polls make the seven samples named in the text.
    EXPECT_NE(suggested.find(" ms (99,9 % von 7 Antworten: "), std::string::npos) << suggested;
    const auto timeout = TheFrameLog().statistics().suggestedTimeoutMs();
    ASSERT_TRUE(timeout.has_value());
    // The suggestion must leave at least 20 ms above the 99.9th percentile. The bound is relative
    // because the measured times differ from run to run.
    EXPECT_GE(*timeout, TheFrameLog().statistics().percentileMs(99.9).value() + 20.0);
    EXPECT_EQ(suggested.rfind(
                  "Vorgeschlagene Zeitüberschreitung: " + std::to_string(*timeout) + " ms", 0),
              0u)
        << suggested;
}

TEST_F(TrafficMonitorTest, MenuAndWindowSpeakBothLanguages) {
    std::string name;
    GetMenuBarAttribute(MenuBarHandle, MENUBAR_DIAGNOSE, ATTR_ITEM_NAME, &name);
    EXPECT_EQ(name, "Diagnose");
    SetLanguageEN(MenuBarHandle, 0, nullptr, PanelHandle);
    GetMenuBarAttribute(MenuBarHandle, MENUBAR_DIAGNOSE, ATTR_ITEM_NAME, &name);
    EXPECT_EQ(name, "Diagnostics");
    GetMenuBarAttribute(MenuBarHandle, MENUBAR_DIAGNOSE_MONITOR, ATTR_ITEM_NAME, &name);
    EXPECT_EQ(name, "Traffic monitor…");
    // Opened only after the switch, so the window's title and the frame texts are checked as built
    // in English.
    openMonitor();
    std::string title;
    GetPanelAttribute(monitor(), ATTR_TITLE, &title);
    EXPECT_EQ(title, "Traffic monitor");
    linkDriveQuietly();
    RefreshTrafficMonitor();
    EXPECT_EQ(cell(0, kFrameDirection), "sent");
    EXPECT_EQ(cell(0, kFrameMeaning), "read R0..R1 (2 registers)");
    // Back to German, because the other tests compare German texts.
    SetLanguageDE(MenuBarHandle, 0, nullptr, PanelHandle);
}

TEST_F(TrafficMonitorTest, StatusBarCountsTheLinkAndStartsAgainOnConnect) {
    linkDriveQuietly();
    poll();
    // A damaged answer still counts as a request, giving two for connecting and two polls, and it
    // ends the link, so the field then starts with "Getrennt".
    drive().setFaultPlan({sim::Fault::BadCrc, 1});
    poll();
    RefreshPanelStatusField(PanelHandle);
    const std::string field = GetPanelStatusField(PanelHandle);
    EXPECT_EQ(field.rfind("Getrennt | COM", 0), 0u) << field;
    EXPECT_NE(field.find(", 9600 Bit/s | Anfragen 4 | Zeitüberschreitungen 0 | CRC-Fehler 1 | "
                         "Ausnahmen 0 | Antwortzeit "),
              std::string::npos)
        << field;
    EXPECT_NE(field.find(" ms (Median "), std::string::npos) << field;
    SetPanelStatusText(PanelHandle, "Statuszeile", 0);
    std::string line;
    GetPanelStatusText(PanelHandle, &line);
    EXPECT_EQ(line, "Statuszeile") << "the status line stays beside the statistics";
    EXPECT_EQ(GetPanelStatusField(PanelHandle), field);

    // The fault is lifted before reconnecting, otherwise the connect itself could fail. The new
    // link must count from zero: two requests and no CRC error, although the previous link had
    // one.
    drive().setFaultPlan({});
    popups.clear();
    ASSERT_EQ(connectDrive(), 0);
    RefreshPanelStatusField(PanelHandle);
    EXPECT_NE(GetPanelStatusField(PanelHandle).find("Verbunden | COM"), std::string::npos);
    EXPECT_NE(GetPanelStatusField(PanelHandle)
                  .find("| Anfragen 2 | Zeitüberschreitungen 0 | CRC-Fehler 0 |"),
              std::string::npos)
        << GetPanelStatusField(PanelHandle);
}

TEST_F(TrafficMonitorTest, TraceFileGetsEveryFrameFromTheStart) {
    // SetUp has already started diagnostics, so they are stopped and started again with a trace
    // path before any frame is sent.
    StopLinkDiagnostics();
    TempDir dir;
    const std::string path = (dir.path() / "trace.csv").string();
    ASSERT_EQ(StartLinkDiagnostics(path), 0);
    linkDriveQuietly();
    poll();
    // The file is read while the trace is still running, so the seven lines are there only if each
    // frame reaches the file as it is logged and not when the trace closes.
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 7u) << "header and six frames, written as they went";
    EXPECT_NE(lines[1].find("01 03 00 00 00 02 c4 0b"), std::string::npos);
    EXPECT_NE(lines[6].find("Statusabfrage"), std::string::npos);

    const std::string other = (dir.path() / "menu.csv").string();
    fileAnswers.push_back(other);
    // Starting from the menu while a trace is running switches to the new file; the next poll has
    // to appear there.
    StartTraceFile(MenuBarHandle, MENUBAR_DIAGNOSE_TRACE, nullptr, PanelHandle);
    poll();
    std::ifstream second(other);
    std::stringstream text;
    text << second.rdbuf();
    EXPECT_NE(text.str().find("Lesen R2..R9 (8 Register)"), std::string::npos) << text.str();

    // A trace that cannot be opened must not end the running one. The two popups are the file
    // dialog and the error message.
    fileAnswers.push_back((dir.path() / "missing" / "x.csv").string());
    popups.clear();
    StartTraceFile(MenuBarHandle, MENUBAR_DIAGNOSE_TRACE, nullptr, PanelHandle);
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[1].kind, PopupKind::Message);
    EXPECT_EQ(TheFrameLog().tracePath(), other) << "the trace before goes on";
}

// "14:03:07.125" and the milliseconds of the day it stands for.
int64_t msOfDay(const std::string& clock) {
    int h = 0, m = 0, sec = 0, ms = 0;
    if (std::sscanf(clock.c_str(), "%d:%d:%d.%d", &h, &m, &sec, &ms) != 4) return -1;
    return ((h * 60LL + m) * 60 + sec) * 1000 + ms;
}

TEST_F(TrafficMonitorTest, OneTimelineAcrossLinksWithRoundTripPortAndBaudRate) {
    openMonitor();
    linkDriveQuietly();
    poll();
    disconnectDrive();
    // The rate changes on both sides, in the panel and in the simulated drive, as the two must
    // agree for the second connect to succeed.
    SetCtrlVal(PanelHandle, PANEL_BAUDRATE, 19200);
    drive().setBaudRate(19200);
    ASSERT_EQ(connectDrive(), 0);
    RefreshTrafficMonitor();
    // Four frames from the first connect, two from the poll and four from the second connect. It
    // is a lower bound, so further frames do not break the test.
    ASSERT_GE(rows(), 10);
    int64_t last = -1;
    bool sinceLinkRestarted = false;
    for (int row = 0; row < rows(); ++row) {
        SCOPED_TRACE(row);
        const int64_t clock = msOfDay(cell(row, kFrameClock));
        ASSERT_GE(clock, 0) << cell(row, kFrameClock);
        EXPECT_GE(clock, last) << "the time of day never runs back (but at midnight)";
        last = clock;
        // A connect frame right after a frame of another operation marks the second link. The
        // first row is left out, since it has no row before it and belongs to the first link.
        if (row > 0 && cell(row, kFrameOperation) == "Verbinden" &&
            cell(row - 1, kFrameOperation) != "Verbinden")
            sinceLinkRestarted = true;
        EXPECT_EQ(cell(row, kFramePort), "COM" + std::to_string(drivePort()));
        const bool answer = cell(row, kFrameDirection) == "empfangen";
        if (answer)
            EXPECT_NE(cell(row, kFrameRoundTrip).find(','), std::string::npos)
                << "round trip in ms: " << cell(row, kFrameRoundTrip);
        else
            EXPECT_EQ(cell(row, kFrameRoundTrip), "");
    }
    EXPECT_TRUE(sinceLinkRestarted);
    // Each frame keeps the rate it was sent at; the first row must not change to 19200 after the
    // reconnect.
    EXPECT_EQ(cell(0, kFrameBaud), "9600");
    EXPECT_EQ(cell(rows() - 1, kFrameBaud), "19200");
}

TEST_F(TrafficMonitorTest, CsvAndTraceHoldTheWholeMeaningWithADecimalPoint) {
    TempDir dir;
    const std::string trace = (dir.path() / "trace.csv").string();
    // Started before the link, so the trace has the connect's frames at the same line numbers as
    // the export and one loop can check both files.
    ASSERT_TRUE(StartTrace(trace));
    openMonitor();
    linkDriveQuietly();
    RefreshTrafficMonitor();
    // The parameter block's answer: 90 values, cut in the window, whole in the files.
    ASSERT_EQ(cell(3, kFrameMeaning).substr(cell(3, kFrameMeaning).size() - 3), "…");
    const std::string path = (dir.path() / "traffic.csv").string();
    fileAnswers.push_back(path);
    commit(DIAG_EXPORT);
    for (const std::string& file : {path, trace}) {
        SCOPED_TRACE(file);
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        ASSERT_GE(lines.size(), 5u);
        EXPECT_EQ(lines[4].find("…"), std::string::npos) << lines[4];
        // Nine columns need 8 commas and 90 values need 89 between them, 97 in all. A decimal
        // comma in either time column would raise the count.
        EXPECT_EQ(std::count(lines[4].begin(), lines[4].end(), ','), 8 + 89) << lines[4];
        // Date and time of day, then milliseconds with a decimal point.
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0, whole = 0, part = 0;
        // All nine numbers convert only if the separators match exactly, including the point
        // between whole and part.
        EXPECT_EQ(std::sscanf(lines[4].c_str(), "%d-%d-%dT%d:%d:%d.%d,%d.%d", &y, &mo, &d, &h, &mi,
                              &sec, &ms, &whole, &part),
                  9)
            << lines[4];
    }
}

TEST_F(TrafficMonitorTest, ClearEmptiesTheHistogramAndTheSuggestion) {
    openMonitor();
    linkDriveQuietly();
    for (int i = 0; i < 3; ++i)
        poll();
    RefreshTrafficMonitor();
    // Adds up the bar heights of all plots in the histogram, which gives the number of answers
    // drawn whatever bins they fell into. The heights are small whole numbers, so comparing the
    // doubles exactly is fine.
    auto answersShown = [this] {
        double sum = 0;
        for (int plot : GetGraphPlots(monitor(), DIAG_HISTOGRAM)) {
            std::vector<double> y;
            int color = 0, axis = 0;
            if (GetPlotInfo(monitor(), DIAG_HISTOGRAM, plot, &y, &color, &axis))
                for (double v : y)
                    sum += v;
        }
        return sum;
    };
    // Two answers from connecting and three from the polls.
    EXPECT_EQ(answersShown(), 5.0);
    commit(DIAG_CLEAR);
    EXPECT_EQ(answersShown(), 0.0);
    std::string suggestion;
    GetCtrlVal(monitor(), DIAG_TIMEOUT, &suggestion);
    EXPECT_EQ(suggestion, "Vorgeschlagene Zeitüberschreitung: –");
    poll();
    RefreshTrafficMonitor();
    EXPECT_EQ(answersShown(), 1.0) << "the answers after the clearing";
    // Five answers before the clearing and one after. Only the window starts again from its clear
    // point.
    EXPECT_EQ(TheFrameLog().statistics().samples(), 6u) << "the link's own statistics go on";
}

// The contrast ratio of two sRGB colours (WCAG 2): 1 to 21.
double contrast(int a, int b) {
    auto luminance = [](int rgb) {
        double sum = 0;
        const double weights[] = {0.2126, 0.7152, 0.0722};
        for (int i = 0; i < 3; ++i) {
            // The shift takes red, green and blue from bits 16, 8 and 0, in the order of the
            // weights. Channel values up to 10 (10 / 255 = 0.0392) use the straight part of the
            // curve, higher ones the power.
            const double c = ((rgb >> (16 - 8 * i)) & 0xFF) / 255.0;
            sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return sum;
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(TrafficMonitorTest, TheHistogramLineReadsWellOnItsBackground) {
    openMonitor();
    linkDriveQuietly();
    RefreshTrafficMonitor();
    const std::vector<int> plots = GetGraphPlots(monitor(), DIAG_HISTOGRAM);
    ASSERT_EQ(plots.size(), 1u);
    std::vector<double> y;
    int color = 0, axis = 0;
    ASSERT_TRUE(GetPlotInfo(monitor(), DIAG_HISTOGRAM, plots[0], &y, &color, &axis));
    const int background = GetGraphAxesInfo(monitor(), DIAG_HISTOGRAM).plotAreaColor;
    // 4.5 is the WCAG minimum for normal-size text, applied here to the line so that a change of
    // either colour cannot make it hard to see.
    EXPECT_GE(contrast(color, background), 4.5) << std::hex << color << " on " << background;
}

TEST_F(TrafficMonitorTest, ATraceSaysWhereItIsWrittenAndCanBeStopped) {
    TempDir dir;
    const std::string path = (dir.path() / "trace.csv").string();
    fileAnswers.push_back(path);
    StartTraceFile(MenuBarHandle, MENUBAR_DIAGNOSE_TRACE, nullptr, PanelHandle);
    // Checked without a refresh call, so the menu callback itself has to update the field. It
    // shows the file name only, while the message after stopping gives the full path.
    EXPECT_NE(GetPanelStatusField(PanelHandle).find("| Mitschnitt: trace.csv"), std::string::npos)
        << GetPanelStatusField(PanelHandle);
    linkDriveQuietly();
    std::string menuName;
    GetMenuBarAttribute(MenuBarHandle, MENUBAR_DIAGNOSE_STOP_TRACE, ATTR_ITEM_NAME, &menuName);
    EXPECT_EQ(menuName, "Mitschnitt beenden");
    StopTraceFile(MenuBarHandle, MENUBAR_DIAGNOSE_STOP_TRACE, nullptr, PanelHandle);
    EXPECT_EQ(TheFrameLog().tracePath(), "");
    EXPECT_EQ(GetPanelStatusField(PanelHandle).find("Mitschnitt"), std::string::npos);
    std::string line;
    GetPanelStatusText(PanelHandle, &line);
    EXPECT_EQ(line, "Mitschnitt beendet: " + path);
    // Opens the file afresh on each call, so the second count sees anything written since the
    // first.
    auto lineCount = [&] {
        std::ifstream in(path);
        int count = 0;
        for (std::string l; std::getline(in, l);)
            ++count;
        return count;
    };
    const int written = lineCount();
    EXPECT_EQ(written, 5) << "header and the link's four frames";
    poll();
    EXPECT_EQ(lineCount(), written) << "nothing after the stop";
    // Stopping with no trace running is allowed and only reports that there is none.
    StopTraceFile(MenuBarHandle, MENUBAR_DIAGNOSE_STOP_TRACE, nullptr, PanelHandle);
    GetPanelStatusText(PanelHandle, &line);
    EXPECT_EQ(line, "Es läuft kein Mitschnitt.");
}

TEST_F(TrafficMonitorTest, BeforeALinkTheStatusBarNamesThePortAndRateChosen) {
    // Leftover values that differ from the panel's controls. Without a link the field must follow
    // the controls, so neither 99 nor 9600 may appear.
    ComPort = 99; // what an earlier link left
    BaudRate = 9600;
    SetCtrlVal(PanelHandle, PANEL_COMPORT, drivePort());
    SetCtrlVal(PanelHandle, PANEL_BAUDRATE, 57600);
    RefreshPanelStatusField(PanelHandle);
    const std::string field = GetPanelStatusField(PanelHandle);
    // The space after the port number keeps a short number from matching the start of a longer
    // one, such as COM1 in COM12.
    EXPECT_EQ(field.rfind("Getrennt | COM" + std::to_string(drivePort()) + " ", 0), 0u) << field;
    EXPECT_NE(field.find(", 57600 Bit/s |"), std::string::npos) << field;
}

// Plain TEST, as reading the command line needs no window. The counts passed leave out the closing
// nullptr, as argc does.
TEST(TraceOption, BothSpellings) {
    const char* separate[] = {"Vortana_Morvex", "--trace", "/tmp/a.csv", nullptr};
    EXPECT_EQ(TraceOptionPath(3, const_cast<char**>(separate)), "/tmp/a.csv");
    const char* joined[] = {"Vortana_Morvex", "-style", "fusion", "--trace=/tmp/b.csv", nullptr};
    EXPECT_EQ(TraceOptionPath(4, const_cast<char**>(joined)), "/tmp/b.csv");
    // The option is the last argument, so no path follows it. The result must be an empty string,
    // and the nullptr after it must not be taken for a path.
    const char* missing[] = {"Vortana_Morvex", "--trace", nullptr};
    EXPECT_EQ(TraceOptionPath(2, const_cast<char**>(missing)), "");
}

} // namespace
