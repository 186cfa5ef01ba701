// The pure parts of the station's commands: limits read and judged, link reads tallied.
#include "cli/link_quality.h"
#include "cli/step_limits.h"
#include "modbus/rtu_frame.h"

#include <gtest/gtest.h>

namespace {

// Checks step-test limits and link-read tallies on plain values, with neither a drive nor a
// window. measured() supplies one complete set of figures; the first test parses a JSON text for
// device 2049 and judges those figures by it, and the second feeds the parser texts it must
// refuse. The last test classifies single reads, adds them up in a LinkTally and checks the
// verdict worded over several baud rates.
StepFigures measured() {
    StepFigures f;
    f.valid = true;
    f.riseTime = 0.2;
    f.risen = true;
    f.overshoot = 12.0;
    f.settlingTime = 1.5;
    f.settled = true;
    f.steadyStateError = -3.0;
    return f;
}

TEST(StepLimits, EachBoundIsCheckedAndAnUnmeasuredFigureFails) {
    struct Case {
        const char* what;
        const char* limits;
        bool settled;
        bool pass;
    };
    // Rise time 0.2 lies within 0.1 to 0.3, overshoot 12 equals both bounds and still passes, the
    // error -3 is under -2, and settling 1.5 exceeds 1.0. The last text has no 2049, so the
    // default applies and 0.2 exceeds 0.1.
    const Case cases[] = {
        {"inside", R"({"2049": {"riseTime": {"min": 0.1, "max": 0.3}}})", true, true},
        {"on the bounds", R"({"2049": {"overshoot": {"min": 12, "max": 12}}})", true, true},
        {"below min", R"({"2049": {"steadyStateError": {"min": -2}}})", true, false},
        {"above max", R"({"2049": {"settlingTime": {"max": 1.0}}})", true, false},
        {"not settled, judged", R"({"2049": {"settlingTime": {"max": 9}}})", false, false},
        {"not settled, not judged", R"({"2049": {"riseTime": {"max": 9}}})", false, true},
        {"the default", R"({"2050": {}, "default": {"riseTime": {"max": 0.1}}})", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        const std::optional<StepLimits> limits = ParseStepLimits(c.limits, 2049, &why);
        ASSERT_TRUE(limits) << why.toStdString();
        StepFigures f = measured();
        f.settled = c.settled;
        EXPECT_EQ(JudgeStepFigures(f, *limits).pass, c.pass);
    }
    StepFigures flat;
    EXPECT_FALSE(JudgeStepFigures(flat, StepLimits{}).pass) << "no step, no pass";
    EXPECT_TRUE(JudgeStepFigures(measured(), StepLimits{}).pass);
}

TEST(StepLimits, ADamagedFileIsRefusedWithItsReason) {
    for (const char* text :
         {"", "[]", R"({"2049": 5})", R"({"2049": {"rise": {}}})",
          R"({"2049": {"overshoot": {"max": null, "min": "1"}}})",
          R"({"2049": {"overshoot": {"min": 2, "max": 1}}})", R"({"2048": {}})"}) {
        QString why;
        EXPECT_FALSE(ParseStepLimits(text, 2049, &why)) << text;
        EXPECT_FALSE(why.isEmpty()) << text;
    }
}

TEST(LinkQuality, ReadsAreTalliedByHowTheyEnded) {
    EXPECT_EQ(ReadEndOf(kMbOk, 9), ReadEnd::Answer);
    // The second argument splits the wrong-length result: 0 makes it a time-out, 4 does not.
    EXPECT_EQ(ReadEndOf(kMbWrongLength, 0), ReadEnd::TimeOut);
    EXPECT_EQ(ReadEndOf(kMbWrongLength, 4), ReadEnd::Other);
    EXPECT_EQ(ReadEndOf(kMbCrcMismatch, 9), ReadEnd::CrcError);
    EXPECT_EQ(ReadEndOf(kMbWrongSlave, 9), ReadEnd::Other);

    LinkTally tally(115200);
    for (int ms = 1; ms <= 100; ++ms)
        tally.add(ReadEnd::Answer, ms);
    EXPECT_TRUE(tally.reliable());
    EXPECT_DOUBLE_EQ(tally.roundTripQuantile(0.5), 50.0);
    EXPECT_DOUBLE_EQ(tally.roundTripQuantile(0.99), 99.0);
    // Were this 1000 ms counted, the 0.99 quantile would move to the 100th of 101 values, 100 ms.
    tally.add(ReadEnd::TimeOut, 1000.0);
    EXPECT_FALSE(tally.reliable());
    EXPECT_DOUBLE_EQ(tally.roundTripQuantile(0.99), 99.0) << "only answers have round trips";
    // A tally without reads is listed under errors too.
    EXPECT_EQ(LinkVerdict({LinkTally(9600), tally}), "errors at 9600, 115200");
    LinkTally good(9600);
    good.add(ReadEnd::Answer, 2.0);
    EXPECT_EQ(LinkVerdict({good, tally}), "reliable at 9600, errors at 115200");
    EXPECT_EQ(LinkVerdict({}), "no baud rate tested");
}

} // namespace
