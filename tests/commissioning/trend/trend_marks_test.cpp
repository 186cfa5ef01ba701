// What the trend chart writes on itself: every marker keeps its line and its text is drawn only
// where it covers no other, at any zoom; no two time labels under the chart read the same.
#include "commissioning/trend_recording.h"
#include "commissioning/trend_window.h"
#include "platform/trend_ui/trend_chart.h"
#include "platform/ui/ui_testing.h"
#include "state/trend_ids.h"
#include "support/main_window_fixture.h"
#include "support/operation_helpers.h"
#include "support/trend_recordings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <set>
#include <string>
#include <vector>

namespace {

// Each test gets an open trend window. It is opened after the main window's set-up and closed
// before its tear-down, since it depends on the main window.
class TrendMarks : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        OpenTrendWindow(0, 0, nullptr, 0);
        ASSERT_GT(TrendPanel(), 0);
        QApplication::processEvents();
    }
    void TearDown() override {
        CloseTrendWindow();
        MainWindowTest::TearDown();
    }
    static std::vector<std::string> textsShown() {
        std::vector<std::string> texts;
        for (const TrendMarkText& t : TrendMarkTexts(TrendPanel(), TREND_CHART))
            texts.push_back(t.text.toStdString());
        return texts;
    }
    // Compares neighbours only, which relies on TrendMarkTexts listing the texts from left to
    // right. Texts may touch, and fewer than two pass without a check.
    static void expectApart() {
        const std::vector<TrendMarkText> shown = TrendMarkTexts(TrendPanel(), TREND_CHART);
        for (size_t i = 1; i < shown.size(); ++i)
            EXPECT_GE(shown[i].left, shown[i - 1].right)
                << shown[i - 1].text.toStdString() << " covers " << shown[i].text.toStdString();
    }
};

TEST_F(TrendMarks, TextsThatWouldCoverEachOtherAreLeftOutUntilTheZoomPartsThem) {
    const std::vector<TrendMarkLine> marks{{100.0, "supply above 30 V"},
                                           {101.0, "following error above 25"},
                                           {102.0, "current above 2 A"},
                                           {900.0, "supply below 20 V"}};
    ASSERT_EQ(SetTrendMarks(TrendPanel(), TREND_CHART, marks), 0);
    ASSERT_EQ(SetTrendView(TrendPanel(), TREND_CHART, 0.0, 1000.0), 0);
    EXPECT_EQ(TrendMarkCount(TrendPanel(), TREND_CHART), 4) << "every marker keeps its line";
    // With 1000 samples across the chart, the markers at 100, 101 and 102 stand a thousandth of
    // the width apart. The first keeps its text, the next two would cover it and are left out, and
    // the one at 900 has room.
    EXPECT_EQ(textsShown(), (std::vector<std::string>{"supply above 30 V", "supply below 20 V"}));
    expectApart();

    // Zoomed in, the three close ones stand far enough apart to be read.
    ASSERT_EQ(SetTrendView(TrendPanel(), TREND_CHART, 99.0, 104.0), 0);
    // The view is now 5 samples wide, so the three markers are a fifth of the width apart. The
    // marker at 900 lies outside the view and shows no text.
    EXPECT_EQ(textsShown(),
              (std::vector<std::string>{"supply above 30 V", "following error above 25",
                                        "current above 2 A"}));
    expectApart();
}

TEST_F(TrendMarks, NoTwoTimeLabelsReadTheSameAtAnyZoom) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tenth-seconds.mvxtrend"));
    ASSERT_TRUE(WriteTrendRecording(path, 1000)); // 100 s, a sample every 100 ms
    ASSERT_TRUE(ShowTrendRecording(path));
    // The recording loads while events are processed; the labels can be checked only once that has
    // ended.
    ASSERT_TRUE(ProcessEventsUntil([] { return !TrendRecordingLoading(); }, 5000));
    struct View {
        double from, to;
        size_t labelLength; // "HH:mm:ss", or with milliseconds
    };
    // Bounds are sample numbers at 100 ms each. 0 to 999 spans about 100 s, where whole seconds
    // tell the labels apart. 0 to 12 is 1.2 s: three or more labels in it stand at most 0.6 s
    // apart, so some would repeat without milliseconds. The last view ends at the recording's last
    // sample.
    for (const View& v : {View{0.0, 999.0, 8u}, View{0.0, 12.0, 12u}, View{500.0, 503.0, 12u},
                          View{990.0, 999.0, 12u}}) {
        SCOPED_TRACE(std::to_string(v.from) + ".." + std::to_string(v.to));
        ASSERT_EQ(SetTrendView(TrendPanel(), TREND_CHART, v.from, v.to), 0);
        const std::vector<QString> labels = TrendTimeLabels(TrendPanel(), TREND_CHART);
        ASSERT_GE(labels.size(), 3u);
        // A set drops duplicates, so the sizes agree only if all labels differ.
        EXPECT_EQ(std::set<QString>(labels.begin(), labels.end()).size(), labels.size())
            << labels.front().toStdString() << " .. " << labels.back().toStdString();
        for (const QString& label : labels)
            EXPECT_EQ(static_cast<size_t>(label.size()), v.labelLength) << label.toStdString();
    }
}

} // namespace
