// The failure reporter names a refused request and its exception in the language in force.
#include "bus/comm_error.h"
#include "modbus/rtu_frame.h"
#include "state/link_flags.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the text CommErrorMessage gives for a failed request. Each table row puts its language
// into the global LangEnglish, asks for the message of one exception code and compares the whole
// sentence. The fixture sets the flag back to 0 after each row, so no row hands its language to
// the next test. The last test stands outside the fixture and sets the flag itself.
struct RefusedCase {
    int exceptionCode;
    int english;
    const char* text;
};

class RefusedRequestMessage : public ::testing::TestWithParam<RefusedCase> {
protected:
    void TearDown() override { LangEnglish = 0; }
};

TEST_P(RefusedRequestMessage, NamesTheExceptionAndItsMeaning) {
    const RefusedCase& c = GetParam();
    LangEnglish = c.english;
    // An exception travels as kMbExceptionBase plus its code, so code 2 is asked for as
    // kMbExceptionBase + 2, apart from the plain link errors below.
    EXPECT_EQ(CommErrorMessage(kMbExceptionBase + c.exceptionCode), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, RefusedRequestMessage,
    ::testing::Values(
        RefusedCase{1, 0, "Der Antrieb hat die Anfrage abgelehnt (Ausnahme 1: ungültige Funktion)"},
        RefusedCase{1, 1, "The drive refused the request (exception 1: illegal function)"},
        RefusedCase{2, 0,
                    "Der Antrieb hat die Anfrage abgelehnt (Ausnahme 2: ungültige Datenadresse)"},
        RefusedCase{2, 1, "The drive refused the request (exception 2: illegal data address)"},
        RefusedCase{3, 0,
                    "Der Antrieb hat die Anfrage abgelehnt (Ausnahme 3: ungültiger Datenwert)"},
        RefusedCase{3, 1, "The drive refused the request (exception 3: illegal data value)"},
        RefusedCase{4, 0, "Der Antrieb hat die Anfrage abgelehnt (Ausnahme 4: Fehler im Antrieb)"},
        RefusedCase{4, 1, "The drive refused the request (exception 4: drive failure)"},
        RefusedCase{11, 1, "The drive refused the request (exception 11: unknown exception)"}));

TEST(CommErrorMessage, KeepsTheBuiltInTextsOfTheOtherCodes) {
    LangEnglish = 1;
    EXPECT_EQ(CommErrorMessage(kMbWrongLength),
              "Connection could not be established,ERROR_MISSDATA");
    EXPECT_EQ(CommErrorMessage(kMbEchoDiffers), "Unknow devices");
    // With the flag at 0 the expected text is still this one, and the flag is left at 0 for later
    // tests, as no TearDown does it here.
    LangEnglish = 0;
    EXPECT_EQ(CommErrorMessage(kMbWrongSlave), "invail device.");
}

} // namespace
