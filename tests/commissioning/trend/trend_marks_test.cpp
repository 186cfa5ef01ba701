// Markers on the trend chart: every marker keeps its line, and its text is drawn only where it
// covers no other, at any zoom.
#include "commissioning/trend_recording.h"
#include "commissioning/trend_window.h"
#include "platform/trend_ui/trend_chart.h"
#include "platform/ui/ui_testing.h"
#include "state/trend_ids.h"
#include "support/main_window_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <string>
#include <vector>

namespace {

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
    EXPECT_EQ(textsShown(), (std::vector<std::string>{"supply above 30 V", "supply below 20 V"}));
    expectApart();

    // Zoomed in, the three close ones stand far enough apart to be read.
    ASSERT_EQ(SetTrendView(TrendPanel(), TREND_CHART, 99.0, 104.0), 0);
    EXPECT_EQ(textsShown(),
              (std::vector<std::string>{"supply above 30 V", "following error above 25",
                                        "current above 2 A"}));
    expectApart();
}

} // namespace
