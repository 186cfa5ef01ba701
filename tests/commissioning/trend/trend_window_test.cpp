// The live trend on the simulated drive: the samples it takes are what the live band shows, the
// faster rate holds only while nothing else needs the bus, limits place markers in both
// languages and stop the trend, and recordings (also damaged ones) reopen in the window.
#include "bus/bus_rule.h"
#include "commissioning/status_poll.h"
#include "commissioning/trend_recording.h"
#include "commissioning/trend_window.h"
#include "event_log/event_log.h"
#include "localization/language_selection.h"
#include "platform/events/event_wait.h"
#include "platform/trend_ui/trend_chart.h"
#include "platform/ui/ui_runtime.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/trend_ids.h"
#include "state/window_handles.h"
#include "support/main_window_fixture.h"
#include "support/operation_helpers.h"
#include "support/trend_recordings.h"
#include "trend/trend_file.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// Starts each test linked to the drive and with no popups, so tests can count popups from zero.
// The trend is stopped before its window closes, and both happen before the main window is torn
// down.
class TrendTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        linkDriveQuietly();
        popups.clear();
    }
    void TearDown() override {
        StopTrend();
        CloseTrendWindow();
        MainWindowTest::TearDown();
    }

    // Calls the poll timer's callback directly: one call is one poll, and while a trend records,
    // one sample. Tests that need the real timer enable it themselves.
    static void tick() { TIMERCB(PanelHandle, PANEL_TIMER, EVENT_TIMER_TICK, nullptr, 0, 0); }

    // The interval attribute is in seconds, so 250 ms reads as 0.25.
    static double pollInterval() {
        double seconds = 0.0;
        GetCtrlAttribute(PanelHandle, PANEL_TIMER, ATTR_INTERVAL, &seconds);
        return seconds;
    }

    // Registers 2..8 of the drive, pinned.
    void setLive(uint16_t r2, uint16_t r3, uint16_t r4, uint16_t r5, uint16_t r6, uint16_t r7,
                 uint16_t r8) {
        const uint16_t values[] = {r2, r3, r4, r5, r6, r7, r8};
        for (int k = 0; k < 7; ++k)
            drive().setRegister(2 + k, values[k]);
    }
};

} // namespace

TEST(TrendRate, FasterOnlyWhileATrendRecordsAndAsks) {
    struct Case {
        bool recording;
        int ask;
        int interval;
    };
    // Without a recording the result is 250 ms whatever is asked. With one, the asked interval is
    // kept between 50 and 250 ms: 10 becomes 50 and 400 becomes 250.
    const Case cases[] = {{false, 50, 250}, {false, 250, 250}, {true, 250, 250}, {true, 100, 100},
                          {true, 50, 50},   {true, 10, 50},    {true, 400, 250}};
    for (const Case& c : cases)
        EXPECT_EQ(StatusPollIntervalMs(c.recording, c.ask), c.interval)
            << c.recording << " " << c.ask;
}

TEST_F(TrendTest, SamplesAreTheLiveBandsValues) {
    ASSERT_TRUE(StartTrend().ok());
    // 24.00 V, bits 1, 3 and 10, 1500 rpm, position 0x0001'0002, -5 incr., -300 mA.
    setLive(2400, (1u << 1) | (1u << 3) | (1u << 10), 1500, 0x0002, 0x0001, 0xFFFB, 0xFED4);
    tick();
    tick();
    const TrendStore& store = TheTrendRecorder().store();
    ASSERT_EQ(store.count(), 2);
    // The second of the two samples, because the live band shows the values of the latest poll.
    const TrendSample s = store.samples(1, 1).front();
    double r2 = 0.0;
    int r4 = 0, r5r6 = 0, r7 = 0, r8 = 0;
    GetCtrlVal(PanelHandle, PANEL_LIVE_R2, &r2);
    GetCtrlVal(PanelHandle, PANEL_LIVE_R4, &r4);
    GetCtrlVal(PanelHandle, PANEL_LIVE_R5_R6, &r5r6);
    GetCtrlVal(PanelHandle, PANEL_LIVE_R7, &r7);
    GetCtrlVal(PanelHandle, PANEL_LIVE_R8, &r8);
    // The supply is scaled, 2400 to 24.00 V, so it is compared with a tolerance; the other
    // channels hold whole numbers.
    EXPECT_DOUBLE_EQ(s.values[TREND_SUPPLY], r2);
    EXPECT_EQ(s.values[TREND_SPEED], r4);
    // The position is put together from two registers, low word first: 0x0002 and 0x0001 give
    // 0x00010002, which is 65538.
    EXPECT_EQ(s.values[TREND_POSITION], r5r6);
    EXPECT_EQ(s.values[TREND_FOLLOWING_ERROR], r7);
    EXPECT_EQ(s.values[TREND_CURRENT], r8);
    // Checked against a fixed number too, since the store and the live band could agree on a wrong
    // sign: 0xFFFB is 65531, less 65536 is -5.
    EXPECT_EQ(s.values[TREND_FOLLOWING_ERROR], -5.0);
    // The lane number is not the bit number: bits 1, 3 and 10 are set, which are lanes 0, 1 and 5.
    const int expectedBits[] = {1, 1, 0, 0, 0, 1}; // bits 1, 3, 5, 8, 9, 10
    for (int b = 0; b < 6; ++b)
        EXPECT_EQ(s.channel(TREND_FIRST_BIT + b), expectedBits[b]) << "bit lane " << b;
    StopTrend();
    tick();
    EXPECT_EQ(store.count(), 2) << "a stopped trend takes nothing more";
    // Three ticks, three reads of eight registers from 2: the poll goes on after the trend has
    // stopped, and recording adds no frames of its own.
    EXPECT_EQ(requests(), std::vector<Request>(3, Read(2, 8))) << "the poll's frames unchanged";
}

// With the poll's own timer running: the trend's faster rate changes the interval only while it
// records; a drive operation holding the bus gets no poll between its frames, and the skipped
// ticks are not queued.
TEST_F(TrendTest, FasterRateYieldsToDriveOperations) {
    SetCtrlAttribute(PanelHandle, PANEL_TIMER, ATTR_ENABLED, 1);
    EXPECT_DOUBLE_EQ(pollInterval(), 0.25) << "no trend: the poll's own rate";
    SetTrendRate(50);
    EXPECT_DOUBLE_EQ(pollInterval(), 0.25) << "asked, but no trend records";
    ASSERT_TRUE(StartTrend().ok());
    EXPECT_DOUBLE_EQ(pollInterval(), 0.05);

    // Makes sure the fast poll is really running before the bus is taken; otherwise an empty
    // request list would prove nothing.
    ASSERT_TRUE(ProcessEventsUntil([] { return TheTrendRecorder().store().count() >= 6; }, 5000));
    clearFrames();
    int queuedDuring = -1;
    const OperationRun op = RunDriveOperation(
        nullptr,
        [&] {
            // At 50 ms, about a dozen ticks fall due in this time.
            DelayWithEventProcessing(0.6); // ticks come meanwhile
            // Read while the operation still holds the bus, because queued polls would be gone
            // after its release.
            queuedDuring = QueuedBusOperations();
            return 0;
        },
        Report::AfterRelease);
    EXPECT_TRUE(op.ran);
    EXPECT_EQ(queuedDuring, 0) << "the poll never queues";
    // The operation itself sends nothing, so any request here would have to be a poll.
    EXPECT_TRUE(requests().empty()) << "no poll while a drive operation holds the bus";
    // Counted after the release: four more samples show that the polling resumes by itself.
    const qint64 before = TheTrendRecorder().store().count();
    ASSERT_TRUE(
        ProcessEventsUntil([&] { return TheTrendRecorder().store().count() >= before + 4; }, 5000));
    EXPECT_GT(ObtainedTrendRateHz(), 0.0);

    StopTrend();
    EXPECT_DOUBLE_EQ(pollInterval(), 0.25) << "back to the poll's own rate";
}

TEST_F(TrendTest, LimitsPlaceMarkersInBothLanguagesAndStop) {
    std::vector<std::pair<QDateTime, QString>> placed;
    TrendMarkerPlaced = [&](const QDateTime& at, const QString& text) {
        placed.emplace_back(at, text);
    };
    // Opening the window also starts the trend, so there is no StartTrend() here.
    OpenTrendWindow(0, 0, nullptr, 0); // names the channels as the live band does
    ASSERT_TRUE(TrendRecording());
    // The limits cover the three cases: a value that rises above a bound, a bit that changes
    // either way, and a limit that both marks and stops.
    SetTrendLimits({{TREND_FOLLOWING_ERROR, LimitKind::Above, 100.0, LIMIT_MARK},
                    {TREND_FIRST_BIT + 0, LimitKind::Changes, 0.0, LIMIT_MARK},
                    {TREND_CURRENT, LimitKind::Above, 2000.0, LIMIT_MARK | LIMIT_STOP}});
    // A starting sample within the limits: 50 is not above 100, and the bit has no earlier state
    // to differ from.
    setLive(2400, 0, 0, 0, 0, 50, 100);
    tick();
    EXPECT_TRUE(placed.empty());
    setLive(2400, 1u << 1, 0, 0, 0, 150, 100);
    tick();
    // The second sample crosses two limits at once, 50 to 150 and the bit from 0 to 1, and the
    // following error's marker comes first.
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].second, QStringLiteral("Schleppfehler (Inkr.) über der Grenze: 150"));
    EXPECT_EQ(placed[1].second, QStringLiteral("Bereit: an"));
    SetLanguageEN(MenuBarHandle, MENU_ENGLISH, nullptr, PanelHandle);
    // Falling back to 50 places no marker for the following error but lets the next rise place one
    // again; the bit going off is a change and does place one.
    setLive(2400, 0, 0, 0, 0, 50, 100);
    tick();
    setLive(2400, 0, 0, 0, 0, 150, 100);
    tick();
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed[2].second, QStringLiteral("Ready: off"));
    EXPECT_EQ(placed[3].second, QStringLiteral("Following error (incr.) above the limit: 150"));
    EXPECT_LE(qAbs(placed[3].first.msecsTo(QDateTime::currentDateTime())), 5000);

    RefreshTrendWindow();
    EXPECT_EQ(TrendMarkCount(TrendPanel(), TREND_CHART), 4);
    // The following error stays at 150 and places nothing new, since it was already above its
    // limit. Only the current, 3000 against 2000, adds the fifth marker.
    setLive(2400, 0, 0, 0, 0, 150, 3000);
    tick();
    EXPECT_FALSE(TrendRecording()) << "the current limit stops the trend";
    EXPECT_EQ(placed.size(), 5u);
    int run = 1;
    // The run control has to follow a stop that came from a limit and not from the user.
    GetCtrlVal(TrendPanel(), TREND_RUN, &run);
    EXPECT_EQ(run, 0);

    // The markers are in the file, between the samples they followed.
    std::vector<TrendMarker> inFile;
    const TrendFileReport report = ReadTrendFile(
        TheTrendRecorder().path(), nullptr, [&](const TrendMarker& m) { inFile.push_back(m); });
    EXPECT_TRUE(report.ok());
    // Five ticks, five samples: the one that stopped the trend is still written, and so is its
    // marker.
    EXPECT_EQ(report.samples, 5);
    ASSERT_EQ(inFile.size(), 5u);
    EXPECT_EQ(inFile[4].channel, TREND_CURRENT);
    EXPECT_EQ(inFile[4].value, 3000.0);

    // Each marker is in the event log too, with the text the trend shows.
    std::vector<QString> logged;
    for (const EventEntry& e : EventsOfKind(EventKind::Marker))
        logged.push_back(e.text);
    std::vector<QString> texts;
    for (const auto& [at, text] : placed)
        texts.push_back(text);
    // Same texts in the same order, with the language of the moment each marker was placed: the
    // first two stay German after the switch to English.
    EXPECT_EQ(logged, texts);
}

TEST_F(TrendTest, WindowDrawsTheChosenLanesWithLiveBandNames) {
    SetLanguageEN(MenuBarHandle, MENU_ENGLISH, nullptr, PanelHandle);
    OpenTrendWindow(0, 0, nullptr, 0);
    for (int i = 0; i < 5; ++i)
        tick();
    RefreshTrendWindow();
    const std::vector<QString> lanes = TrendLaneNames(TrendPanel(), TREND_CHART);
    // The five value channels are shown at first; the bit lanes are off.
    ASSERT_EQ(lanes.size(), 5u);
    std::string supply;
    GetCtrlAttribute(PanelHandle, PANEL_LIVE_R2, ATTR_LABEL_TEXT, &supply);
    EXPECT_EQ(lanes[0].toStdString(), supply);
    SetCtrlVal(TrendPanel(), TREND_SHOW_FIRST + TREND_SPEED, 0);
    SetCtrlVal(TrendPanel(), TREND_SHOW_FIRST + TREND_FIRST_BIT + 5, 1); // heartbeat
    // SetCtrlVal does not call the control's callback, so it is called by hand; one call takes up
    // both changed boxes.
    TrendControlCB(TrendPanel(), TREND_SHOW_FIRST, EVENT_COMMIT, nullptr, 0, 0);
    const std::vector<QString> now = TrendLaneNames(TrendPanel(), TREND_CHART);
    ASSERT_EQ(now.size(), 5u);
    // One lane went and one came, so the count stays at five, with the bit lane after the value
    // lanes.
    EXPECT_EQ(now.back(), QStringLiteral("Heartbeat"));
    std::string rate;
    GetCtrlVal(TrendPanel(), TREND_RATE_GOT, &rate);
    EXPECT_NE(rate.find("Obtained"), std::string::npos) << rate;
    EXPECT_FALSE(RenderTrendChart(TrendPanel(), TREND_CHART, 800, 400).isEmpty());
}

TEST_F(TrendTest, RecordingsReopenAndBadFilesAreRefused) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.mvxtrend"));
    // The speed of each sample is its own index, so the readout further down tells which record a
    // cursor stands on.
    ASSERT_TRUE(
        WriteTrendRecording(good, 1000, [](int i, TrendSample& s) { s.values[TREND_SPEED] = i; }));
    // A killed tool's file: the last record cut.
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // 20 bytes are less than one record, so the records before the last stay whole.
    file.resize(file.size() - 20);
    file.close();
    ASSERT_TRUE(ShowTrendRecording(good));
    ASSERT_TRUE(ProcessEventsUntil([] { return !TrendRecordingLoading(); }, 5000));
    // A cut last record is no reason for a message; the rest is shown as usual.
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(TrendLaneNames(TrendPanel(), TREND_CHART).size(), 5u);
    int run = 1;
    GetCtrlVal(TrendPanel(), TREND_RUN, &run);
    EXPECT_EQ(run, 0);

    const QString text = dir.filePath(QStringLiteral("notes.mvxtrend"));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("just some notes\n");
    notes.close();
    SetLanguageEN(MenuBarHandle, MENU_ENGLISH, nullptr, PanelHandle);
    // A file that is no recording is refused at once, with one popup and false. Damage further in
    // comes to light only during loading, so the call below returns true and its popup follows
    // later.
    EXPECT_FALSE(ShowTrendRecording(text));
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_NE(popups[0].text.find("is not a trend recording"), std::string::npos) << popups[0].text;
    EXPECT_FALSE(ShowTrendRecording(dir.filePath(QStringLiteral("missing.mvxtrend"))));
    EXPECT_EQ(popups.size(), 2u);

    // A damaged record in the middle: what comes before it is shown, and the window says so.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Record 500 counted from 0 is record 501 in the message, which counts from 1. Records 0 to
    // 499 before it stay readable.
    ASSERT_TRUE(file.seek(kTrendHeaderSize + 500 * kTrendRecordSize + 30));
    file.write("\xff\xff", 2);
    file.close();
    ASSERT_TRUE(ShowTrendRecording(good));
    ASSERT_TRUE(ProcessEventsUntil([] { return !TrendRecordingLoading(); }, 5000));
    ASSERT_EQ(popups.size(), 3u);
    EXPECT_NE(popups[2].text.find("damaged from record 501 on"), std::string::npos)
        << popups[2].text;
    RefreshTrendWindow();
    int c1 = 0, c2 = 0;
    // 499 is the last record before the damage, so the cursor can still stand on it.
    SetTrendCursors(TrendPanel(), TREND_CHART, 499.0, 10);
    GetTrendCursors(TrendPanel(), TREND_CHART, &c1, &c2);
    EXPECT_EQ(c1, 499);
    EXPECT_EQ(c2, 10);
    std::string readout;
    GetCtrlVal(TrendPanel(), TREND_READOUT, &readout);
    EXPECT_NE(readout.find("Actual speed (rpm)=499"), std::string::npos) << readout;
    // The difference is the second cursor less the first: 10 - 499 = -489.
    EXPECT_NE(readout.find("ΔActual speed (rpm)=-489"), std::string::npos) << readout;
}

// The window as a technician sees it after a few seconds of a live trend at 100 ms from the
// simulated drive, with a limit on the following error; written to
// <build>/screenshots/trend.png (the picture in docs/).
TEST_F(TrendTest, LiveTrendScreenshot) {
    SetLanguageEN(MenuBarHandle, MENU_ENGLISH, nullptr, PanelHandle);
    SetCtrlAttribute(PanelHandle, PANEL_TIMER, ATTR_ENABLED, 1);
    OpenTrendWindow(0, 0, nullptr, 0);
    // Sets the rate the way a user does, through the control and its callback, not through
    // SetTrendRate().
    SetCtrlVal(TrendPanel(), TREND_RATE, 100);
    TrendControlCB(TrendPanel(), TREND_RATE, EVENT_COMMIT, nullptr, 0, 0);
    SetCtrlVal(TrendPanel(), TREND_SHOW_FIRST + TREND_FIRST_BIT + 0, 1); // ready
    SetCtrlVal(TrendPanel(), TREND_SHOW_FIRST + TREND_FIRST_BIT + 5, 1); // heartbeat
    SetTrendLimits({{TREND_FOLLOWING_ERROR, LimitKind::Above, 0.0, LIMIT_MARK}});
    // Counts the calls of the condition below, not the samples. In 4 of 40 calls the register
    // holds 25, otherwise 0xFFFE, which is -2. With the limit at 0, each swing rises above it anew
    // and can place a marker.
    int step = 0;
    ASSERT_TRUE(ProcessEventsUntil(
        [&] {
            // The drive's following error swings now and then, as on a machine.
            drive().setRegister(7, ++step % 40 < 4 ? 25 : 0xFFFE);
            // At 100 ms, 60 samples take about 6 s, well within the 20 s allowed, and put both
            // cursors, at 15 and 45, inside the recording.
            return TheTrendRecorder().store().count() >= 60;
        },
        20000));
    RefreshTrendWindow();
    SetTrendCursors(TrendPanel(), TREND_CHART, 15.0, 45);
    const QByteArray png = GrabTrendWindow(TrendPanel(), TREND_CHART);
    ASSERT_FALSE(png.isEmpty());
    // The five value lanes and the two bit lanes switched on above.
    EXPECT_EQ(TrendLaneNames(TrendPanel(), TREND_CHART).size(), 7u);
    EXPECT_GT(TrendMarkCount(TrendPanel(), TREND_CHART), 0);
    // Opening a file for writing does not create its directory, so this has to come first.
    QDir().mkpath(QStringLiteral(MORVEX_BINARY_DIR "/screenshots"));
    QFile out(QStringLiteral(MORVEX_BINARY_DIR "/screenshots/trend.png"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    EXPECT_EQ(out.write(png), png.size());
}
