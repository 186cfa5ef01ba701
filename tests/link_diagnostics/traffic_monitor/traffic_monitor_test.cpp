// The traffic monitor window and the link statistics in the status bar, on the real main window
// against the simulated drive.
#include "commissioning/status_poll.h"
#include "link_diagnostics/frame_log.h"
#include "link_diagnostics/link_diagnostics.h"
#include "link_diagnostics/link_status.h"
#include "link_diagnostics/traffic_monitor.h"
#include "localization/language_selection.h"
#include "localization/temp_dir.h"
#include "platform/link_diagnostics_ui/frame_table.h"
#include "platform/link_diagnostics_ui/status_fields.h"
#include "state/control_ids.h"
#include "state/diagnose_ids.h"
#include "state/link_flags.h"
#include "state/window_handles.h"
#include "support/main_window_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

class TrafficMonitorTest : public MainWindowTest {
protected:
    enum class FrameFilterValue { All = 0, ErrorsOnly = 1, NoStatusPolls = 2 };
    void SetUp() override {
        MainWindowTest::SetUp();
        TheFrameLog().clearFrames();
        TheFrameLog().startLink(); // what earlier tests counted
        ASSERT_EQ(StartLinkDiagnostics(""), 0);
    }
    void TearDown() override {
        StopLinkDiagnostics();
        MainWindowTest::TearDown();
    }
    void openMonitor() {
        OpenTrafficMonitor(MenuBarHandle, MENUBAR_DIAGNOSE_MONITOR, nullptr, PanelHandle);
        ASSERT_GT(TrafficMonitorPanel(), 0);
    }
    int monitor() const { return TrafficMonitorPanel(); }
    int rows() { return FrameTableRowCount(monitor(), DIAG_FRAMES); }
    std::string cell(int row, int column) {
        return FrameTableCell(monitor(), DIAG_FRAMES, row, column);
    }
    void poll() { TIMERCB(PanelHandle, PANEL_TIMER, EVENT_TIMER_TICK, nullptr, 0, 0); }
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
    ASSERT_EQ(rows(), 6) << "identification, parameter block, one status poll";
    EXPECT_EQ(cell(0, 1), "gesendet");
    EXPECT_EQ(cell(0, 2), "01 03 00 00 00 02 c4 0b");
    EXPECT_EQ(cell(0, 3), "Lesen R0..R1 (2 Register)");
    EXPECT_EQ(cell(0, 4), "Verbinden");
    EXPECT_EQ(cell(1, 1), "empfangen");
    EXPECT_EQ(cell(1, 3), "Werte R0..: 2049, 100");
    EXPECT_EQ(cell(4, 3), "Lesen R2..R9 (8 Register)");
    EXPECT_EQ(cell(5, 4), "Statusabfrage");
    EXPECT_EQ(cell(0, 0).rfind("0.", 0), 0u) << "milliseconds since the link: " << cell(0, 0);
}

TEST_F(TrafficMonitorTest, FailureStaysOneMessageAndShowsUnderErrorsOnly) {
    openMonitor();
    linkDriveQuietly();
    poll();
    drive().setFaultPlan({sim::Fault::Exception, 1});
    poll(); // refused: the drive is still there, so the ordinary failure path
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].text,
              "Der Antrieb hat die Anfrage abgelehnt (Ausnahme 2: ungültige Datenadresse)");
    EXPECT_EQ(DriverLinked, 0);
    chooseFilter(FrameFilterValue::ErrorsOnly);
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(cell(0, 3), "Ausnahme 2: ungültige Datenadresse");
    EXPECT_EQ(cell(0, 4), "Statusabfrage");
    chooseFilter(FrameFilterValue::NoStatusPolls);
    EXPECT_EQ(rows(), 4) << "only the connect's frames";
    chooseFilter(FrameFilterValue::All);
    EXPECT_EQ(rows(), 8);
}

TEST_F(TrafficMonitorTest, PauseHoldsTheViewAndClearEmptiesIt) {
    openMonitor();
    linkDriveQuietly();
    RefreshTrafficMonitor();
    ASSERT_EQ(rows(), 4);
    SetCtrlVal(monitor(), DIAG_PAUSE, 1);
    commit(DIAG_PAUSE);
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
    EXPECT_EQ(TheFrameLog().statistics().counters().requests, 4) << "clearing keeps the counts";
}

TEST_F(TrafficMonitorTest, ExportsTheShownFramesToCsv) {
    openMonitor();
    linkDriveQuietly();
    poll();
    RefreshTrafficMonitor();
    TempDir dir;
    const std::string path = (dir.path() / "traffic.csv").string();
    fileAnswers.push_back(path);
    commit(DIAG_EXPORT);
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Zeit (ms),Richtung,Bytes,Bedeutung,Vorgang");
    EXPECT_NE(
        lines[1].find(",gesendet,01 03 00 00 00 02 c4 0b,Lesen R0..R1 (2 Register),Verbinden"),
        std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find("\"Werte R0..: 2049, 100\""), std::string::npos) << lines[2];
    EXPECT_NE(lines[6].find("Statusabfrage"), std::string::npos) << lines[6];
    EXPECT_TRUE(popups.size() == 1 && popups[0].kind == PopupKind::FileSelect);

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
    EXPECT_EQ(before, "Vorgeschlagene Zeitüberschreitung: –");
    linkDriveQuietly();
    for (int i = 0; i < 5; ++i)
        poll();
    RefreshTrafficMonitor();
    std::string suggested;
    GetCtrlVal(monitor(), DIAG_TIMEOUT, &suggested);
    EXPECT_NE(suggested.find(" ms (99,9 % von 7 Antworten: "), std::string::npos) << suggested;
    const auto timeout = TheFrameLog().statistics().suggestedTimeoutMs();
    ASSERT_TRUE(timeout.has_value());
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
    openMonitor();
    std::string title;
    GetPanelAttribute(monitor(), ATTR_TITLE, &title);
    EXPECT_EQ(title, "Traffic monitor");
    linkDriveQuietly();
    RefreshTrafficMonitor();
    EXPECT_EQ(cell(0, 1), "sent");
    EXPECT_EQ(cell(0, 3), "read R0..R1 (2 registers)");
    SetLanguageDE(MenuBarHandle, 0, nullptr, PanelHandle);
}

TEST_F(TrafficMonitorTest, StatusBarCountsTheLinkAndStartsAgainOnConnect) {
    linkDriveQuietly();
    poll();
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
    StopLinkDiagnostics();
    TempDir dir;
    const std::string path = (dir.path() / "trace.csv").string();
    ASSERT_EQ(StartLinkDiagnostics(path), 0);
    linkDriveQuietly();
    poll();
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 7u) << "header and six frames, written as they went";
    EXPECT_NE(lines[1].find("01 03 00 00 00 02 c4 0b"), std::string::npos);
    EXPECT_NE(lines[6].find("Statusabfrage"), std::string::npos);

    const std::string other = (dir.path() / "menu.csv").string();
    fileAnswers.push_back(other);
    StartTraceFile(MenuBarHandle, MENUBAR_DIAGNOSE_TRACE, nullptr, PanelHandle);
    poll();
    std::ifstream second(other);
    std::stringstream text;
    text << second.rdbuf();
    EXPECT_NE(text.str().find("Lesen R2..R9 (8 Register)"), std::string::npos) << text.str();

    fileAnswers.push_back((dir.path() / "missing" / "x.csv").string());
    popups.clear();
    StartTraceFile(MenuBarHandle, MENUBAR_DIAGNOSE_TRACE, nullptr, PanelHandle);
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[1].kind, PopupKind::Message);
    EXPECT_EQ(TheFrameLog().tracePath(), other) << "the trace before goes on";
}

TEST(TraceOption, BothSpellings) {
    const char* separate[] = {"Vortana_Morvex", "--trace", "/tmp/a.csv", nullptr};
    EXPECT_EQ(TraceOptionPath(3, const_cast<char**>(separate)), "/tmp/a.csv");
    const char* joined[] = {"Vortana_Morvex", "-style", "fusion", "--trace=/tmp/b.csv", nullptr};
    EXPECT_EQ(TraceOptionPath(4, const_cast<char**>(joined)), "/tmp/b.csv");
    const char* missing[] = {"Vortana_Morvex", "--trace", nullptr};
    EXPECT_EQ(TraceOptionPath(2, const_cast<char**>(missing)), "");
}

} // namespace
