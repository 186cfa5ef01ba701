// Committing page fields against the simulated drive: what goes on the wire, what the image,
// the caches and the fields show afterwards, and how failures end.
#include "app/vortana_morvex.h"
#include "bus/bus_rule.h"
#include "localization/message_texts.h"
#include "params/parameter_editing.h"
#include "platform/ui/ui_runtime.h"
#include "platform/ui/ui_testing.h"
#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/register_image.h"
#include "state/window_handles.h"
#include "support/case_names.h"
#include "support/main_window_fixture.h"
#include "support/operation_helpers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Fires the pages' commit handlers against a simulated drive and compares what an edit leaves
// behind: the requests, the image MB_Data, the caches of registers 9 and 10, the fields and the
// popups. The fixture fills the drive's registers and links, so a test starts from a known image.
// With the bus free, a commit finishes its write and read-back before the handler returns; a
// deviating answer or a fault therefore has to be arranged before the commit. Image, caches and
// link flags are globals shared with the application, which is why tests copy them first when they
// must prove that nothing changed.
class ParameterEditTest : public MainWindowTest {
protected:
    // The registers have to be filled before linkDriveQuietly(), because linking reads them into
    // the image and the caches; the register 10 tests rely on Reg10Cache being 0xF4C5 afterwards.
    // Mode 0 in register 36 is neither 1 nor 2, so pages 4 and 5 both start dimmed. Popups are
    // cleared last so that a test counts its own.
    void SetUp() override {
        MainWindowTest::SetUp();
        drive().setRegister(9, 165);
        drive().setRegister(10, 0xF4C5); // the bits without a field set, the fields 0
        drive().setRegister(36, 0);
        linkDriveQuietly();
        popups.clear();
    }

    // Puts value into the field as the user would type it and commits it to the handler.
    void commit(CtrlCallbackPtr handler, int pageNo, int ctrl, int value,
                int event = EVENT_COMMIT) {
        // SetCtrlVal() changes the field without calling the handler, so the handler runs exactly
        // once, from the explicit call below.
        SetCtrlVal(page(pageNo), ctrl, value);
        // A control whose range is too narrow would hold another number than the case asks for,
        // and the later comparison of requests would then test the wrong value. Cases with such
        // values call widen() first.
        EXPECT_EQ(field(pageNo, ctrl), value) << "the field cannot hold the committed value";
        EXPECT_EQ(handler(page(pageNo), ctrl, event, nullptr, 0, 0), 0);
    }

    // Needed for values outside a control's normal range, such as 70000 or a 9 in a 3-bit field. A
    // failing ASSERT leaves this helper but not the calling test; the check in commit() then
    // reports the value that did not fit.
    void widen(int pageNo, int ctrl) { ASSERT_TRUE(WidenRange(GetCtrlWidget(page(pageNo), ctrl))); }

    // The drive takes the write, then holds `answer` in the register, as a drive that corrects
    // or refuses a value does.
    void driveAnswersWith(Request write, int answer) {
        // The lambda runs later, inside the commit's wait, when this helper has long returned.
        // That is why write and answer are captured by value and why the helper must be called
        // before commit().
        DuringNextWait([this, write, answer] {
            // Proves that the drive has already stored the write. Were the answer put in earlier,
            // the write would overwrite it and the read-back would return the committed value
            // again.
            ASSERT_TRUE(DriveHasHandled(drive(), write));
            drive().setRegister(write.reg, static_cast<uint16_t>(answer));
        });
    }

    // Tab indexes count from 0, so index 3 is page 4 and index 4 is page 5. The start value -1
    // matches neither 0 nor 1, so a query that sets nothing fails the comparison instead of
    // passing as "not dimmed".
    int tabPageDimmed(int index) {
        int dimmed = -1;
        GetTabPageAttribute(PanelHandle, PANEL_TAB, index, ATTR_DIMMED, &dimmed);
        return dimmed;
    }

    // Brings the link back after a reported failure has dropped it. The fault plan goes first,
    // since it would otherwise hit the requests of the connection itself. Frames and popups are
    // cleared last so that the connection's traffic does not count as the next commit's.
    void reconnect() {
        drive().setFaultPlan({});
        disconnectDrive();
        ASSERT_EQ(connectDrive(), 0);
        // A running panel timer could put requests of its own between those of the next commit.
        SetCtrlAttribute(PanelHandle, PANEL_TIMER, ATTR_ENABLED, 0);
        clearFrames();
        popups.clear();
    }
};

// ---- register 9: bit fields over the cache -------------------------------------------------

struct Reg9Case {
    // Describes the case in test output and is what NameFromWhat() is given to name it, so it has
    // to differ from the other cases of its suite.
    const char* what;
    int ctrl;
    int value;
    // Put into Reg9Cache just before the commit. It is the base for the bits the committed field
    // does not own, and it may differ from what the drive holds.
    int32_t cache;
    int sent;
};

// googletest finds this overload through the parameter's type and uses it in failure messages;
// without it the struct would be printed as raw bytes. The other PrintTo() functions here serve
// the same end.
void PrintTo(const Reg9Case& c, std::ostream* os) {
    *os << c.what;
}

class Register9Field : public ParameterEditTest, public testing::WithParamInterface<Reg9Case> {};

// Commits one register 9 field and expects cache, image and drive to agree on the composed value.
// With cache 165 (binary 1010 0101), setting bit 3 adds 8 and gives 173. The same field set to 9
// in bits 0..2 keeps 9 & 7 = 1, so 101 becomes 001 and the result is 161.
TEST_P(Register9Field, ChangesOnlyItsOwnBitsOfTheCache) {
    const Reg9Case& c = GetParam();
    widen(1, TAB1_R9_BITS0_2);
    widen(1, TAB1_R9_BITS4_6);
    // The other register-9 fields disagree with the cache: only the committed one counts.
    SetCtrlVal(page(1), TAB1_R9_BITS0_2, 2);
    // 5 in bits 4..6 contradicts the cache, where 165 holds 2 there. A handler that collected the
    // neighbouring fields, as register 10 does, would send a different number and fail the
    // comparison.
    SetCtrlVal(page(1), TAB1_R9_BITS4_6, 5);
    SetCtrlVal(page(1), TAB1_R9_BIT7, 0);
    SetCtrlVal(page(1), TAB1_R9_BIT3, 0);
    // Set after the link, which loads the caches from the drive. The case with 0xAB00 in the upper
    // byte needs this, as the drive's register 9 holds plain 165.
    Reg9Cache = c.cache;

    commit(ParaSet_CB1, 1, c.ctrl, c.value);

    // The whole list is compared, so an additional request or a swapped order fails as well as a
    // wrong value.
    EXPECT_EQ(Requests(drive()), (std::vector<Request>{Write(9, c.sent), Read(9, 1)}));
    EXPECT_EQ(Reg9Cache, c.sent);
    EXPECT_EQ(MB_Data[9], c.sent);
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(BusBusy, 0);
}

// The values follow from 165 = 0xA5. Bits 4..6 set to 9 & 7 = 1 turn 0xA5 into 0x95 = 149.
// Clearing bit 7 takes 128 away, 165 - 128 = 37, while 0xAB00 stays in the upper byte.
INSTANTIATE_TEST_SUITE_P(
    Edit, Register9Field,
    testing::Values(Reg9Case{"bit 3 set on 165", TAB1_R9_BIT3, 1, 165, 173},
                    Reg9Case{"bits 0..2 take 9 cut to 3 bits", TAB1_R9_BITS0_2, 9, 165, 161},
                    Reg9Case{"bits 4..6 take 9 cut to 3 bits", TAB1_R9_BITS4_6, 9, 165, 149},
                    Reg9Case{"bit 7 cleared, bits 8..15 kept from the cache", TAB1_R9_BIT7, 0,
                             0xAB00 + 165, 0xAB00 + 37}),
    NameFromWhat());

// The drive replaces 173 by 0x5555 before the read-back. The image follows the drive, but the
// cache stays at the value composed from 165 with bit 3 set, so the next register 9 edit builds on
// 173. Register 10 behaves differently: its cache takes the answer.
TEST_F(ParameterEditTest, Register9CacheIsNotReloadedFromTheReadBack) {
    Reg9Cache = 165;
    driveAnswersWith(Write(9, 173), 0x5555);
    commit(ParaSet_CB1, 1, TAB1_R9_BIT3, 1);
    EXPECT_EQ(MB_Data[9], 0x5555);
    EXPECT_EQ(Reg9Cache, 173);
}

// ---- register 10: all five fields at once -------------------------------------------------

struct Reg10Case {
    const char* what;
    // The control passed to the handler as the one committed. For register 10 it does not select
    // which bits are sent, since the five fields go out together whichever of them fired.
    int committedCtrl;
    int32_t cache;
    // Field values before shifting: bits45 counts from bit 4, bits89 from bit 8. A 2 in bits89
    // therefore contributes 0x200.
    int bit1, bit3, bits45, bits89, bit11;
    int sent;
    // Empty when the drive keeps what was written; the checks then fall back to sent through
    // value_or().
    std::optional<int> driveAnswer;
};

void PrintTo(const Reg10Case& c, std::ostream* os) {
    *os << c.what;
}

class Register10Fields : public ParameterEditTest, public testing::WithParamInterface<Reg10Case> {};

// The five fields own the mask 0x0B3A (bits 1, 3, 4..5, 8..9 and 11); the remaining bits, mask
// 0xF4C5, come from the cache. For bit1 = 1, bit3 = 0, bits45 = 1, bits89 = 3, bit11 = 0 over
// cache 0x8000 the sum is 0x8000 + 2 + 0x10 + 0x300 = 0x8312.
TEST_P(Register10Fields, SendAllFiveOverTheCacheAndReloadTheCache) {
    const Reg10Case& c = GetParam();
    // Confirms that linking loaded the cache from the drive before the case replaces it with its
    // own base value.
    ASSERT_EQ(Reg10Cache, 0xF4C5);
    Reg10Cache = c.cache;
    SetCtrlVal(page(1), TAB1_R10_BIT1, c.bit1);
    SetCtrlVal(page(1), TAB1_R10_BIT3, c.bit3);
    SetCtrlVal(page(1), TAB1_R10_BITS4_5, c.bits45);
    SetCtrlVal(page(1), TAB1_R10_BITS8_9, c.bits89);
    SetCtrlVal(page(1), TAB1_R10_BIT11, c.bit11);
    if (c.driveAnswer) driveAnswersWith(Write(10, c.sent), *c.driveAnswer);

    // The handler is called directly because commit() would first write a value into the committed
    // control and disturb the five prepared fields. One case also passes control 20, which is none
    // of them.
    EXPECT_EQ(ParaSet_CB1(page(1), c.committedCtrl, EVENT_COMMIT, nullptr, 0, 0), 0);

    EXPECT_EQ(Requests(drive()), (std::vector<Request>{Write(10, c.sent), Read(10, 1)}));
    EXPECT_EQ(MB_Data[10], c.driveAnswer.value_or(c.sent));
    // Unlike register 9, the cache is reloaded from the read-back, so 0x1234 replaces the composed
    // 0x0928 in the case where the drive answers differently.
    EXPECT_EQ(Reg10Cache, c.driveAnswer.value_or(c.sent));
    EXPECT_TRUE(popups.empty());
}

// With all fields set, 2 + 8 + 0x30 + 0x200 + 0x800 = 0x0A3A is laid over 0xF4C5 and gives 0xFEFF;
// bit 8 stays clear because bits89 is 2, not 3. With the fields cleared, 0xFFFF loses 0x0B3A and
// 0xF4C5 remains.
INSTANTIATE_TEST_SUITE_P(
    Edit, Register10Fields,
    testing::Values(
        Reg10Case{"all fields set over the unfielded bits",
                  TAB1_R10_BIT3,
                  0xF4C5,
                  1,
                  1,
                  3,
                  2,
                  1,
                  0xFEFF,
                  {}},
        Reg10Case{"fields cleared, unfielded bits kept",
                  TAB1_R10_BITS8_9,
                  0xFFFF,
                  0,
                  0,
                  0,
                  0,
                  0,
                  0xF4C5,
                  {}},
        Reg10Case{"the drive's answer becomes the cache", TAB1_R10_BIT11, 0, 0, 1, 2, 1, 1, 0x0928,
                  0x1234},
        Reg10Case{
            "any other page-1 control sends register 10", 20, 0x8000, 1, 0, 1, 3, 0, 0x8312, {}}),
    NameFromWhat());

// ---- mode select: the read-back decides pages 4 and 5 ---------------------------------------

struct ModeCase {
    const char* what;
    int committed;
    std::optional<int> driveAnswer;
    // What image and field show after the read-back. It equals driveAnswer where one is given,
    // otherwise the committed mode.
    int shown;
    int page4Dimmed, page5Dimmed;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.what;
}

class ModeSelect : public ParameterEditTest, public testing::WithParamInterface<ModeCase> {};

// Page 4 is open in mode 1, page 5 in mode 2, and any other tested mode dims both. The decision
// must come from the read-back: a committed 2 that the drive turns into 1 opens page 4 and leaves
// page 5 dimmed.
TEST_P(ModeSelect, FollowsTheReadBackWithThePageRule) {
    const ModeCase& c = GetParam();
    // Both pages start dimmed, so an open page in the result was opened by this commit and is not
    // left over from linking.
    ASSERT_EQ(tabPageDimmed(3), 1);
    ASSERT_EQ(tabPageDimmed(4), 1);
    if (c.driveAnswer) driveAnswersWith(Write(36, c.committed), *c.driveAnswer);

    commit(ParaSet_CB1, 1, TAB1_MODE_SELECT, c.committed);

    EXPECT_EQ(Requests(drive()), (std::vector<Request>{Write(36, c.committed), Read(36, 1)}));
    EXPECT_EQ(MB_Data[36], c.shown);
    EXPECT_EQ(field(1, TAB1_MODE_SELECT), c.shown);
    EXPECT_EQ(tabPageDimmed(3), c.page4Dimmed);
    EXPECT_EQ(tabPageDimmed(4), c.page5Dimmed);
}

INSTANTIATE_TEST_SUITE_P(Edit, ModeSelect,
                         testing::Values(ModeCase{"2 accepted: page 5 in force", 2, {}, 2, 1, 0},
                                         ModeCase{"2 answered as 1: page 4 in force", 2, 1, 1, 0,
                                                  1},
                                         ModeCase{"1 answered as 3: both dimmed", 1, 3, 3, 1, 1},
                                         ModeCase{"1 accepted", 1, {}, 1, 0, 1}),
                         NameFromWhat());

// ---- plain fields ---------------------------------------------------------------------------

struct PlainCase {
    const char* what;
    CtrlCallbackPtr handler;
    int pageNo, ctrl, reg;
    // The typed value and the 16 bits that reach the wire. 70000 - 65536 = 4464, and -1 has the
    // low 16 bits 0xFFFF = 65535.
    int committed, sent;
    std::optional<int> driveAnswer;
    // Kept apart from driveAnswer because the pages differ: with a drive answer of 40, the page 1
    // field still shows 42.
    int shownAfter;
};

void PrintTo(const PlainCase& c, std::ostream* os) {
    *os << c.what;
}

class PlainField : public ParameterEditTest, public testing::WithParamInterface<PlainCase> {};

// Pages 2..5 show what the drive holds after the read-back; page 1 keeps what the user typed.
TEST_P(PlainField, SendsItsLow16BitsAndIsReadBack) {
    const PlainCase& c = GetParam();
    // Widening comes before the commit since 70000 and -1 may lie outside the control's own range.
    widen(c.pageNo, c.ctrl);
    if (c.driveAnswer) driveAnswersWith(Write(c.reg, c.sent), *c.driveAnswer);

    commit(c.handler, c.pageNo, c.ctrl, c.committed);

    EXPECT_EQ(Requests(drive()), (std::vector<Request>{Write(c.reg, c.sent), Read(c.reg, 1)}));
    // The image holds the unsigned register value from the read-back, so a committed -1 appears
    // there as 65535.
    EXPECT_EQ(MB_Data[c.reg], c.driveAnswer.value_or(c.sent));
    EXPECT_EQ(field(c.pageNo, c.ctrl), c.shownAfter);
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(BusBusy, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Edit, PlainField,
    testing::Values(
        PlainCase{"70000 goes out as 4464", ParaSet_CB2, 2, TAB2_R11, 11, 70000, 4464, {}, 4464},
        PlainCase{"minus 1 goes out as 65535", ParaSet_CB2, 2, TAB2_R30, 30, -1, 65535, {}, 65535},
        PlainCase{"page 3 shows the drive's correction", ParaSet_CB3, 3, TAB3_STEP_PARAM_1, 46, 500,
                  500, 400, 400},
        PlainCase{"page 4", ParaSet_CB4, 4, TAB4_R55, 55, 7, 7, 8, 8},
        PlainCase{"page 5", ParaSet_CB5, 5, TAB5_R62, 62, 300, 300, {}, 300},
        PlainCase{"page 1 keeps the user's value", ParaSet_CB1, 1, TAB1_R22, 22, 42, 42, 40, 42},
        PlainCase{"page 1 sends the low 16 bits too",
                  ParaSet_CB1,
                  1,
                  TAB1_R84,
                  84,
                  70000,
                  4464,
                  {},
                  70000}),
    NameFromWhat());

// ---- page 6: register pairs -----------------------------------------------------------------

struct Page6Case {
    const char* what;
    int ctrl;
    int committed;
    // The expected writes in wire order: two for a register pair, one for a plain page 6 field.
    std::vector<Request> sent;
};

void PrintTo(const Page6Case& c, std::ostream* os) {
    *os << c.what;
}

class Page6Field : public ParameterEditTest, public testing::WithParamInterface<Page6Case> {};

// A 32-bit value is cut into two 16-bit halves, the low one going to the lower register. 100000 =
// 1 * 65536 + 34464 becomes 34464 in register 66 and 1 in register 67. Negative numbers are split
// by their two's complement bits: -2 is 0xFFFFFFFE, hence 65534 and 65535.
TEST_P(Page6Field, WritesPairsLowWordFirstWithoutReadBack) {
    const Page6Case& c = GetParam();
    // A full copy, so the comparison after the commit covers the entire image and not just the
    // registers written.
    const auto imageBefore = MB_Data;

    commit(ParaSet_CB6, 6, c.ctrl, c.committed);

    EXPECT_EQ(Requests(drive()), c.sent);
    EXPECT_EQ(field(6, c.ctrl), c.committed);
    EXPECT_EQ(MB_Data, imageBefore) << "page 6 has no read-back";
    // Without a read-back nothing in the application confirms the write, so the drive's own
    // registers are examined.
    for (const Request& write : c.sent)
        EXPECT_EQ(drive().registerValue(write.reg), write.value) << "register " << write.reg;
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(BusBusy, 0);
}

// The edge cases sit at the word boundary: 65536 has an empty low word that must still be sent,
// and INT32_MIN is 0x80000000, whose high word 0x8000 is 32768.
INSTANTIATE_TEST_SUITE_P(
    Edit, Page6Field,
    testing::Values(Page6Case{"100000", TAB6_R66_R67, 100000, {Write(66, 34464), Write(67, 1)}},
                    Page6Case{"minus 2", TAB6_R66_R67, -2, {Write(66, 65534), Write(67, 65535)}},
                    Page6Case{"65536", TAB6_R70_R71, 65536, {Write(70, 0), Write(71, 1)}},
                    Page6Case{
                        "INT32_MIN", TAB6_R68_R69, INT32_MIN, {Write(68, 0), Write(69, 32768)}},
                    Page6Case{"a plain page-6 field", TAB6_R78, 1234, {Write(78, 1234)}}),
    NameFromWhat());

// ---- commits that send nothing --------------------------------------------------------------

struct SilentCase {
    const char* what;
    CtrlCallbackPtr handler;
    // The event varies here, because a click or a lost focus on a field that has a register must
    // stay as silent as a commit on one that has none.
    int pageNo, ctrl, event;
};

void PrintTo(const SilentCase& c, std::ostream* os) {
    *os << c.what;
}

class NoTransaction : public ParameterEditTest, public testing::WithParamInterface<SilentCase> {};

// The handler returns 0 and leaves no trace: nothing sent, nothing queued, bus free. Checking the
// queue matters, since a queued operation would send its request only after this test had looked
// at the list. The handler is called directly because commit() would try to set a value, and the
// cases include a button and control 99.
TEST_P(NoTransaction, ForFieldsWithoutARegisterAndOtherEvents) {
    const SilentCase& c = GetParam();
    EXPECT_EQ(c.handler(page(c.pageNo), c.ctrl, c.event, nullptr, 0, 0), 0);
    EXPECT_EQ(BusBusy, 0);
    EXPECT_EQ(QueuedBusOperations(), 0);
    EXPECT_TRUE(Requests(drive()).empty());
    EXPECT_TRUE(popups.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Edit, NoTransaction,
    testing::Values(
        SilentCase{"step-test setting 4", ParaSet_CB3, 3, TAB3_STEP_PARAM_4, EVENT_COMMIT},
        SilentCase{"display-only R38", ParaSet_CB3, 3, TAB3_R38, EVENT_COMMIT},
        SilentCase{"display-only R39", ParaSet_CB3, 3, TAB3_R39, EVENT_COMMIT},
        SilentCase{"motion switch", ParaSet_CB6, 6, TAB6_MOTION_SWITCH, EVENT_COMMIT},
        SilentCase{"motion start button", ParaSet_CB6, 6, TAB6_START_CMD1, EVENT_COMMIT},
        SilentCase{"unknown control on page 2", ParaSet_CB2, 2, 99, EVENT_COMMIT},
        SilentCase{"left click", ParaSet_CB2, 2, TAB2_R11, EVENT_LEFT_CLICK},
        SilentCase{"right click on page 1", ParaSet_CB1, 1, TAB1_R21, EVENT_RIGHT_CLICK},
        SilentCase{"focus lost on page 6", ParaSet_CB6, 6, TAB6_R66_R67, EVENT_LOST_FOCUS}),
    NameFromWhat());

struct UnlinkedCase {
    const char* what;
    CtrlCallbackPtr handler;
    // The value must differ from what the field shows after linking; otherwise putting the old
    // value back could not be seen.
    int pageNo, ctrl, value;
};

void PrintTo(const UnlinkedCase& c, std::ostream* os) {
    *os << c.what;
}

class CommitWithoutADrive : public ParameterEditTest,
                            public testing::WithParamInterface<UnlinkedCase> {};

// The change is not dropped silently: the field shows the drive's value again (as last read)
// and the status line says why.
TEST_P(CommitWithoutADrive, SendsNothingAndPutsTheDrivesValueBack) {
    const UnlinkedCase& c = GetParam();
    // Disconnecting comes after the link made in SetUp(), so image and fields still hold the
    // values last read, which is what the field has to return to.
    disconnectDrive();
    ASSERT_EQ(DriverLinked, 0);
    clearFrames();
    const int32_t reg9Cache = Reg9Cache;
    const int shown = field(c.pageNo, c.ctrl);
    // Guards the table: with equal values the test would pass even if the field were left alone.
    ASSERT_NE(shown, c.value);

    commit(c.handler, c.pageNo, c.ctrl, c.value);

    EXPECT_EQ(field(c.pageNo, c.ctrl), shown);
    std::string note;
    GetPanelStatusText(PanelHandle, &note);
    EXPECT_EQ(note, Tr(texts::kChangeNotLinked));
    // Without a link the composed register 9 value must not enter the cache. This differs from a
    // commit that reached the wire and failed, where the cache keeps it.
    EXPECT_EQ(Reg9Cache, reg9Cache);
    EXPECT_TRUE(Requests(drive()).empty());
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(BusBusy, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Edit, CommitWithoutADrive,
    testing::Values(UnlinkedCase{"page 1 R21", ParaSet_CB1, 1, TAB1_R21, 5},
                    UnlinkedCase{"page 1 R9 bit 3", ParaSet_CB1, 1, TAB1_R9_BIT3, 1},
                    UnlinkedCase{"page 2 R12", ParaSet_CB2, 2, TAB2_R12, 6},
                    UnlinkedCase{"page 3 R40", ParaSet_CB3, 3, TAB3_R40, 7},
                    UnlinkedCase{"page 4 R51", ParaSet_CB4, 4, TAB4_R51, 8},
                    UnlinkedCase{"page 5 R56", ParaSet_CB5, 5, TAB5_R56, 9},
                    UnlinkedCase{"page 6 R66 R67", ParaSet_CB6, 6, TAB6_R66_R67, 10}),
    NameFromWhat());

// An edit queued behind another operation that finds the link gone when its turn comes.
TEST_F(ParameterEditTest, AQueuedEditThatFindsNoDrivePutsTheFieldBack) {
    const int shown = field(2, TAB2_R12);
    ASSERT_TRUE(TakeBus([] {}));
    commit(ParaSet_CB2, 2, TAB2_R12, shown + 5);
    // Makes sure the edit really waits. Had it run at once, the rest would test an ordinary
    // commit.
    ASSERT_EQ(QueuedBusOperations(), 1);
    disconnectDrive();
    clearFrames();
    ReleaseBus();
    // ReleaseBus() alone is not taken as the end; events are processed until the queue is empty.
    ASSERT_TRUE(ProcessEventsUntil([] { return QueuedBusOperations() == 0; }));
    EXPECT_EQ(field(2, TAB2_R12), shown);
    std::string note;
    GetPanelStatusText(PanelHandle, &note);
    EXPECT_EQ(note, Tr(texts::kChangeNotLinked));
    EXPECT_TRUE(Requests(drive()).empty());
}

// ---- failures -------------------------------------------------------------------------------

struct FailureCase {
    const char* what;
    CtrlCallbackPtr handler;
    int pageNo, ctrl, value;
    // The fault and the number of the request it hits, counted from the moment the plan is set.
    // For a plain field on pages 1..5, 1 is the write and 2 the read-back.
    sim::FaultPlan fault;
    // Includes the request that failed, since the drive received it; a list ending in a write
    // means that no read-back followed.
    std::vector<Request> sent;
    const char* message; // nullptr: no report
    // BusBusy at the moment the popup appears, recorded with it: 1 while the operation still holds
    // the bus, 0 when it has been released before.
    int busAtReport;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.what;
}

class EditFailure : public ParameterEditTest, public testing::WithParamInterface<FailureCase> {};

// Pages 1..5 report while they hold the bus; page 6 releases first and examines only the
// result of its last write.
TEST_P(EditFailure, IsReportedInTheFamilysOrder) {
    // The plan is set after SetUp() has linked, so the link's own requests do not use up its
    // count. Afterwards the image is unchanged even where the write got through and the read-back
    // failed, and the field keeps the typed value instead of returning to the old one.
    const FailureCase& c = GetParam();
    const auto imageBefore = MB_Data;
    drive().setFaultPlan(c.fault);

    commit(c.handler, c.pageNo, c.ctrl, c.value);

    EXPECT_EQ(Requests(drive()), c.sent);
    EXPECT_EQ(MB_Data, imageBefore);
    EXPECT_EQ(field(c.pageNo, c.ctrl), c.value);
    // Whatever the order of report and release, the bus has to be free at the end, or later
    // operations would stay queued.
    EXPECT_EQ(BusBusy, 0);
    // Cases without a message end here: no popup, link still up.
    if (!c.message) {
        EXPECT_TRUE(popups.empty());
        EXPECT_EQ(DriverLinked, 1);
        return;
    }
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].title, "Kommunikationsfehler");
    EXPECT_EQ(popups[0].text, c.message);
    EXPECT_EQ(popups[0].busBusy, c.busAtReport);
    // A reported edit failure ends the connection: link flag and port are both down. A failed
    // write in a parameter download, by contrast, leaves them up.
    EXPECT_EQ(DriverLinked, 0);
    EXPECT_EQ(ComOpen, 0);
}

// On page 6, 200000 = 3 * 65536 + 3392, so register 68 gets 3392 and register 69 gets 3. The
// request number in the plan selects which of these two writes is answered wrongly.
INSTANTIATE_TEST_SUITE_P(Edit, EditFailure,
                         testing::Values(FailureCase{"page-2 write echo differs",
                                                     ParaSet_CB2,
                                                     2,
                                                     TAB2_R15,
                                                     1500,
                                                     {sim::Fault::DifferingEcho, 1},
                                                     {Write(15, 1500)},
                                                     "Unknow devices",
                                                     1},
                                         FailureCase{"page-4 read-back with a bad CRC",
                                                     ParaSet_CB4,
                                                     4,
                                                     TAB4_R52,
                                                     120,
                                                     {sim::Fault::BadCrc, 2},
                                                     {Write(52, 120), Read(52, 1)},
                                                     "CRC error",
                                                     1},
                                         FailureCase{"page-1 read-back from another slave",
                                                     ParaSet_CB1,
                                                     1,
                                                     TAB1_R21,
                                                     3,
                                                     {sim::Fault::WrongSlave, 2},
                                                     {Write(21, 3), Read(21, 1)},
                                                     "invail device.",
                                                     1},
                                         FailureCase{"page-6 high word fails",
                                                     ParaSet_CB6,
                                                     6,
                                                     TAB6_R68_R69,
                                                     200000,
                                                     {sim::Fault::DifferingEcho, 2},
                                                     {Write(68, 3392), Write(69, 3)},
                                                     "Unknow devices",
                                                     0},
                                         FailureCase{"page-6 low word fails: not examined",
                                                     ParaSet_CB6,
                                                     6,
                                                     TAB6_R68_R69,
                                                     200000,
                                                     {sim::Fault::DifferingEcho, 1},
                                                     {Write(68, 3392), Write(69, 3)},
                                                     nullptr,
                                                     0},
                                         FailureCase{"page-6 plain field fails",
                                                     ParaSet_CB6,
                                                     6,
                                                     TAB6_R87,
                                                     60,
                                                     {sim::Fault::DifferingEcho, 1},
                                                     {Write(87, 60)},
                                                     "Unknow devices",
                                                     0}),
                         NameFromWhat());

// The caches are changed before the write's result is known. Register 10 starts at 0 with bits45 =
// 2 and bit1 = 1, so 0x20 + 0x02 = 0x22 remains after the failure. Register 9 repeats this with
// 165 + 8 = 173, while the image keeps its old value.
TEST_F(ParameterEditTest, BitFieldCacheKeepsTheComposedValueWhenTheWriteFails) {
    Reg10Cache = 0;
    SetCtrlVal(page(1), TAB1_R10_BITS4_5, 2);
    Reg9Cache = 165;
    drive().setFaultPlan({sim::Fault::DifferingEcho});
    commit(ParaSet_CB1, 1, TAB1_R10_BIT1, 1);
    EXPECT_EQ(Reg10Cache, 0x22);
    // The first failure dropped the link, and an unlinked commit would leave Reg9Cache alone, so
    // the second half needs a fresh connection.
    reconnect();
    // Set after reconnect(), because connecting loads the caches again.
    Reg9Cache = 165;
    drive().setFaultPlan({sim::Fault::DifferingEcho});
    commit(ParaSet_CB1, 1, TAB1_R9_BIT3, 1);
    EXPECT_EQ(Reg9Cache, 173);
    EXPECT_NE(MB_Data[9], 173);
}

// After the failure the link is down, so commits on other pages, with register pairs and mode
// select among them, send nothing. The popup count staying at 1 shows that they do not raise a
// second message either.
TEST_F(ParameterEditTest, FailedWriteOnPage3LeavesTheBusFreeAndLaterCommitsDoNothing) {
    const int32_t before = MB_Data[37];
    drive().setFaultPlan({sim::Fault::DifferingEcho, 1});
    commit(ParaSet_CB3, 3, TAB3_R37, 321);

    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].text, "Unknow devices");
    EXPECT_EQ(BusBusy, 0);
    EXPECT_EQ(DriverLinked, 0);
    EXPECT_EQ(MB_Data[37], before);
    EXPECT_EQ(Requests(drive()), std::vector<Request>{Write(37, 321)});

    // Removes the failed write from the record, so the empty list below speaks for the four later
    // commits alone.
    clearFrames();
    commit(ParaSet_CB2, 2, TAB2_R11, 11);
    commit(ParaSet_CB3, 3, TAB3_R37, 12);
    commit(ParaSet_CB6, 6, TAB6_R66_R67, 13);
    commit(ParaSet_CB1, 1, TAB1_MODE_SELECT, 2);
    EXPECT_TRUE(Requests(drive()).empty());
    EXPECT_EQ(popups.size(), 1u);
    EXPECT_EQ(BusBusy, 0);
}

// A commit dispatched inside another commit's write pause cannot wait for the bus there: it is
// queued and runs, with the field's value at that time, right after the first has finished.
TEST_F(ParameterEditTest, CommitInsideAnotherCommitsWaitRunsAfterIt) {
    int queuedInside = -1;
    // The callback runs while the commit on register 16 is waiting. Capturing by reference works
    // here because that commit runs inside this test, while queuedInside still exists.
    DuringNextWait([&] {
        commit(ParaSet_CB5, 5, TAB5_R57, 111);
        queuedInside = QueuedBusOperations();
        SetCtrlVal(page(5), TAB5_R57,
                   222); // typed on, not committed, before the queued commit runs
    });
    commit(ParaSet_CB2, 2, TAB2_R16, 900);

    EXPECT_EQ(queuedInside, 1);
    // When the first handler returns, its write and read-back are complete and unmixed; the queued
    // edit has not started. It runs once events are processed, which the wait for four requests
    // does.
    EXPECT_EQ(Requests(drive()), (std::vector<Request>{Write(16, 900), Read(16, 1)}));
    ASSERT_TRUE(ProcessEventsUntil([&] { return Requests(drive()).size() == 4; }));
    EXPECT_EQ(Requests(drive()),
              (std::vector<Request>{Write(16, 900), Read(16, 1), Write(57, 111), Read(57, 1)}))
        << "a queued commit sends the value committed, not what the field shows at its turn";
    // 222 was typed after the commit, so it is not sent. The read-back of 111 then replaces it in
    // the field.
    EXPECT_EQ(field(5, TAB5_R57), 111) << "the field shows what the drive holds";
    EXPECT_EQ(BusBusy, 0);
    EXPECT_EQ(QueuedBusOperations(), 0);
}

} // namespace
