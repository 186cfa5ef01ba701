// Timer ticks and popups: ticks only while enabled, never nested, held back while a modal
// message, confirmation or file popup is open; the popup handler sees and answers popups.
#include "ui_test_support.h"

#include "platform/events/event_wait.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <chrono>
#include <functional>

namespace {

using namespace std::chrono_literals;

// Lets the event loop run for short real times and compares the tick counts before and after, with
// popups answered by the test's own handler instead of a user. The ticker's callback counts in
// Ticks(), while onPopup, confirmAnswer and fileAnswers decide how a popup is answered and popups
// records what it showed. The timer starts disabled, so a test that needs ticks switches it on
// first. Since the times are real, most checks ask for a minimum of ticks, far below what the
// interval would allow.
class TimerPopupTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        panel = LoadMain();
    }
    // The assertion ends only this helper when it fails; the calling test records the failure and
    // goes on.
    void EnableTicker(int on) {
        ASSERT_EQ(SetCtrlAttribute(panel, fx::TICKER, ATTR_ENABLED, on), 0);
    }
    int panel = 0;
};

TEST_F(TimerPopupTest, TicksArriveOnlyWhileEnabled) {
    DelayWithEventProcessing(0.1);
    EXPECT_EQ(Ticks().ticks, 0); // the file starts the timer disabled
    EnableTicker(1);
    DelayWithEventProcessing(0.3);
    // At 0.02 s about 15 ticks fit into 0.3 s; asking for 3 leaves room for a busy machine.
    EXPECT_GE(Ticks().ticks, 3); // interval 0.02 s
    EnableTicker(0);
    const int stopped = Ticks().ticks;
    DelayWithEventProcessing(0.15);
    EXPECT_EQ(Ticks().ticks, stopped);
}

// The first tick comes no sooner than the interval set (a coarse timer may be 5 % early).
TEST_F(TimerPopupTest, IntervalSetsTheTickRate) {
    ASSERT_EQ(SetCtrlAttribute(panel, fx::TICKER, ATTR_INTERVAL, 0.5), 0);
    // Taken before the timer is enabled, so the measured time cannot come out shorter than the
    // real wait.
    const auto enabled = std::chrono::steady_clock::now();
    EnableTicker(1);
    // Polls in steps of 0.01 s and gives up after 10 s, so a timer that does not fire fails the
    // test instead of hanging it.
    while (Ticks().ticks == 0 && std::chrono::steady_clock::now() - enabled < 10s)
        DelayWithEventProcessing(0.01);
    const std::chrono::duration<double> firstTick = std::chrono::steady_clock::now() - enabled;
    ASSERT_GE(Ticks().ticks, 1) << "no tick at all";
    // Qt's coarse timers may fire up to 5 % early: the tick waited for the 0.5 s interval.
    EXPECT_GE(firstTick.count(), 0.45);
}

TEST_F(TimerPopupTest, ATickThatWaitsIsNotEnteredAgain) {
    Ticks().tickWait = 0.08; // four intervals
    EnableTicker(1);
    DelayWithEventProcessing(0.4);
    EXPECT_GE(Ticks().ticks, 2);
    // While one tick waits 0.08 s, further intervals of 0.02 s run out; a depth of 1 shows that
    // none of them entered the callback again.
    EXPECT_EQ(Ticks().maxDepth, 1);
}

TEST_F(TimerPopupTest, TicksAreHeldBackWhileAModalPopupIsOpen) {
    char path[64];
    const std::pair<const char*, std::function<void()>> popupsToOpen[] = {
        {"message", [] { MessagePopup("Error", "Please try again!"); }},
        {"confirm", [] { ConfirmPopup("Reset", "Really?"); }},
        {"file",
         [&] {
             FileSelectPopup("", "*.qxcfg", "datafile", "Load", VAL_LOAD_BUTTON, 0, 0, 1, 0, path,
                             sizeof path);
         }},
    };
    // No real count can be -1, so the check for 0 fails if the handler did not run for the first
    // popup.
    int ticksWhileOpen = -1;
    bool openDuringHandler = false;
    // Runs while the popup is open and keeps events going for 0.2 s, ten intervals, so ticks would
    // show up here if they were not held back.
    onPopup = [&](const RecordedPopup&) {
        openDuringHandler = PopupIsOpen();
        const int before = Ticks().ticks;
        DelayWithEventProcessing(0.2); // the user reads the popup; events go on
        ticksWhileOpen = Ticks().ticks - before;
    };
    EnableTicker(1);
    for (const auto& [name, open] : popupsToOpen) {
        SCOPED_TRACE(name);
        open();
        EXPECT_TRUE(openDuringHandler);
        EXPECT_EQ(ticksWhileOpen, 0);
        EXPECT_FALSE(PopupIsOpen());
        const int before = Ticks().ticks;
        DelayWithEventProcessing(0.2);
        EXPECT_GE(Ticks().ticks - before, 2); // ticks resume once it is closed
    }
}

TEST_F(TimerPopupTest, InstalledProgressPopupIsModalButTicksGoOn) {
    const int popup = LoadPanel(0, FixturePath().c_str(), fx::POPUP);
    ASSERT_GT(popup, 0);
    EXPECT_EQ(InstallPopup(popup), 0);
    QWidget* window = GetPanelWidget(popup);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isModal());
    EXPECT_EQ(window->parentWidget(), GetPanelWidget(panel)); // over the main window
    // An installed panel blocks the main window but does not count as an open popup, and so the
    // ticks go on.
    EXPECT_FALSE(PopupIsOpen());
    EnableTicker(1);
    DelayWithEventProcessing(0.2);
    EXPECT_GE(Ticks().ticks, 2);
    EXPECT_EQ(SetCtrlVal(popup, fx::POPUP_BAR, 100.0 * 89 / 90), 0);

    // Removing only hides the panel and ends its modality. The window still exists for the next
    // checks, and DiscardPanel frees it at the end.
    EXPECT_EQ(RemovePopup(popup), 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(RemovePopup(popup), UIE_BAD_HANDLE); // not installed any more
    EXPECT_EQ(DiscardPanel(popup), 0);
}

TEST_F(TimerPopupTest, RemovePopupZeroTakesTheLastInstalled) {
    const int first = LoadPanel(0, FixturePath().c_str(), fx::POPUP);
    const int second = LoadPanel(0, FixturePath().c_str(), fx::POPUP);
    InstallPopup(first);
    InstallPopup(second);
    // Handle 0 stands for the most recently installed popup: the second goes first, then the
    // first, and with none left the call reports a bad handle.
    EXPECT_EQ(RemovePopup(0), 0);
    EXPECT_FALSE(GetPanelWidget(second)->isVisible());
    EXPECT_TRUE(GetPanelWidget(first)->isVisible());
    EXPECT_EQ(RemovePopup(0), 0);
    EXPECT_EQ(RemovePopup(0), UIE_BAD_HANDLE);
}

TEST_F(TimerPopupTest, HandlerSeesMessageAndConfirmTextsAndAnswers) {
    // The bytes C3 A4 are "ä" in UTF-8; they must reach the handler unchanged.
    EXPECT_EQ(MessagePopup("Fehler", "Ger\xC3\xA4t antwortet nicht."), 0);
    confirmAnswer = 0;
    EXPECT_EQ(ConfirmPopup("Werkseinstellung", "Wirklich?"), 0);
    confirmAnswer = 1;
    EXPECT_EQ(ConfirmPopup("Save", "Store in drive?"), 1);
    ASSERT_EQ(popups.size(), 3u);
    EXPECT_EQ(popups[0].kind, PopupKind::Message);
    EXPECT_EQ(popups[0].title, "Fehler");
    EXPECT_EQ(popups[0].text, "Ger\xC3\xA4t antwortet nicht.");
    EXPECT_EQ(popups[1].kind, PopupKind::Confirm);
    EXPECT_EQ(popups[1].text, "Wirklich?");
    EXPECT_EQ(popups[2].title, "Save");
    EXPECT_TRUE(Events().empty());
}

TEST_F(TimerPopupTest, FileSelectionReportsExistingNewOrNothing) {
    QTemporaryDir dir;
    const std::string existing = FixturePath();
    // Only the name is made, no file, so the answer counts as new and gives 2, whereas the
    // existing fixture file gives 1.
    const std::string fresh = dir.filePath("new.qxcfg").toStdString();
    const struct {
        const char* name;
        std::string answer;
        int mode;
        int expected;
    } cases[] = {
        {"existing file", existing, VAL_LOAD_BUTTON, 1},
        {"new file", fresh, VAL_SAVE_BUTTON, 2},
        {"cancelled", "", VAL_LOAD_BUTTON, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        popups.clear();
        fileAnswers = {c.answer};
        // Filled beforehand so that the cancelled case proves the buffer is emptied and not just
        // left alone.
        char path[512] = "stale";
        EXPECT_EQ(FileSelectPopup("C:\\", "*.qxcfg", "datafile", "Parameter file", c.mode, 0, 0, 1,
                                  0, path, sizeof path),
                  c.expected);
        EXPECT_EQ(std::string(path), c.answer);
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].kind, PopupKind::FileSelect);
        EXPECT_EQ(popups[0].title, "Parameter file");
        EXPECT_EQ(popups[0].directory, "C:\\");
        EXPECT_EQ(popups[0].filePattern, "*.qxcfg");
        EXPECT_EQ(popups[0].buttonMode, c.mode);
    }
    fileAnswers = {"/tmp/a-rather-long-name.qxcfg"};
    // Eight bytes hold seven characters and the terminator, so the path is cut to "/tmp/a-" while
    // the result still reports a new file.
    char small[8];
    EXPECT_EQ(FileSelectPopup("", "*", "", "t", VAL_SAVE_BUTTON, 0, 0, 1, 0, small, sizeof small),
              2);
    EXPECT_STREQ(small, "/tmp/a-");
}

} // namespace
