// Live values and status LEDs that no poll reaches any more are shown greyed (keeping their
// values) after a link failure or a disconnect, until the next successful poll.
#include "bus/live_freshness.h"
#include "commissioning/status_poll.h"
#include "platform/ui/controls_state.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_testing.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/window_handles.h"
#include "support/main_window_fixture.h"

#include <QPalette>
#include <QWidget>

namespace {

constexpr int kLiveControls[] = {PANEL_LIVE_R2,     PANEL_LIVE_R4,     PANEL_LIVE_R5_R6,
                                 PANEL_LIVE_R7,     PANEL_LIVE_R8,     PANEL_STATUS_BIT1,
                                 PANEL_STATUS_BIT3, PANEL_STATUS_BIT5, PANEL_STATUS_BIT8,
                                 PANEL_STATUS_BIT9, PANEL_STATUS_BIT10};

// How many of the live controls are shown as old, checked on what the user sees: the text
// colour of the fields and the colour the LEDs are painted in.
int shownStale() {
    int count = 0;
    for (int ctrl : kLiveControls) {
        int stale = -1;
        EXPECT_EQ(GetCtrlAttribute(PanelHandle, ctrl, ATTR_STALE, &stale), 0);
        QWidget* w = GetCtrlWidget(PanelHandle, ctrl);
        bool greyed = false;
        if (auto* led = dynamic_cast<ui::LedIndicator*>(w)) {
            greyed = led->isStale();
        } else {
            const QPalette& p = w->palette();
            greyed = p.color(QPalette::Active, QPalette::Text) ==
                     p.color(QPalette::Disabled, QPalette::Text);
        }
        EXPECT_EQ(greyed, stale == 1) << "control " << ctrl;
        count += stale == 1 ? 1 : 0;
    }
    return count;
}

constexpr int kAll = static_cast<int>(std::size(kLiveControls));

class StaleLiveValues : public MainWindowTest {
protected:
    void tick() { TIMERCB(PanelHandle, PANEL_TIMER, EVENT_TIMER_TICK, nullptr, 0, 0); }
};

TEST_F(StaleLiveValues, OldUntilAPollSucceedsAgain) {
    EXPECT_EQ(shownStale(), kAll) << "nothing is live before a drive answers";
    linkDriveQuietly();
    tick();
    EXPECT_EQ(shownStale(), 0);
    EXPECT_FALSE(LiveValuesStale());

    // A failing poll: the values stay, greyed.
    double voltage = 0;
    GetCtrlVal(PanelHandle, PANEL_LIVE_R2, &voltage);
    drive().setFaultPlan({sim::Fault::BadCrc, 1});
    tick();
    ASSERT_EQ(DriverLinked, 0);
    EXPECT_EQ(popups.size(), 1u);
    EXPECT_EQ(shownStale(), kAll);
    double after = -1;
    GetCtrlVal(PanelHandle, PANEL_LIVE_R2, &after);
    EXPECT_EQ(after, voltage) << "nothing clears the values";

    // Connected again: still old until the first poll.
    drive().setFaultPlan({});
    linkDriveQuietly();
    EXPECT_EQ(shownStale(), kAll);
    tick();
    EXPECT_EQ(shownStale(), 0);

    disconnectDrive();
    EXPECT_EQ(shownStale(), kAll) << "after a disconnect";
}

} // namespace
