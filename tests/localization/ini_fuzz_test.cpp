// Random, truncated and damaged language files through the reader and every lookup. Inputs
// sit in heap blocks of exactly their size, so a read past the end fails under AddressSanitizer.
#include "localization/flag_string.h"
#include "localization/ini_lines.h"
#include "localization/ini_text.h"
#include "localization/ini_values.h"
#include "localization/localize_errors.h"
#include "temp_dir.h"
#include "tools/lwl-check/ini_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// One sample holds the forms the reader must tell apart: a byte order mark, CR LF line ends, a
// comment, a header with inner spaces, escaped quotes, a lone \x at the end of a value, an item in
// two parts and an empty quoted text. A form added here is also covered by the tests that cut or
// damage it.
const std::string kSample = "\xef\xbb\xbf[LWCVI Language Resource File]\r\n"
                            "Version = 102\r\nMagic = -1395807027\r\nCharSet = 0\r\n"
                            "; comment\r\n"
                            "[PANEL]\r\nFlags = @f\r\nTitle = \"Vortana \\\"Morvex\\\"\"\r\n"
                            "[PANEL_CONNECT]\r\nType = 5\r\nFlags = Efff\r\n"
                            "Label = \"Verbinden\"\r\nOn = \"Ein\"\r\nOff = \"Aus\\x\"\r\n"
                            "[PANEL_BAUDRATE]\r\nType = 8\r\nNumItemLabels = 2\r\n"
                            "NumItemValues = 0\r\nFlags = Efff\r\nLabel = \"Baud\\t\\xc3\\xa4\"\r\n"
                            "ItemLabel_0 = \"9600\"\r\nItemLabel_1 = \"19200\"\r\n"
                            "[ PANEL_TAB ]\r\nType = 11\r\nNumTabLabels = 2\r\nFlags = Dff\r\n"
                            "TabLabel_0 Line0001 = \"Seite eins und noch viel mehr Text\r\n"
                            "TabLabel_0 Line0002 = , der weitergeht\\\"\r\n"
                            "TabLabel_1 = \"\"\r\n";

const char* const kSections[] = {"LWCVI Language Resource File",
                                 "PANEL",
                                 "PANEL_CONNECT",
                                 "PANEL_BAUDRATE",
                                 "PANEL_TAB",
                                 "",
                                 "x"};
const char* const kItems[] = {"Version",
                              "Magic",
                              "CharSet",
                              "Flags",
                              "Title",
                              "Type",
                              "Label",
                              "On",
                              "Off",
                              "NumItemLabels",
                              "ItemLabel_0",
                              "TabLabel_0",
                              "TabLabel_1",
                              "TabLabel_0 Line0002",
                              "",
                              "="};

// A heap block holding exactly the bytes, nothing after them.
struct ExactBytes {
    // Empty input still gets one byte of storage, but size stays 0, so view() is then an empty
    // view over a real block.
    explicit ExactBytes(std::string_view bytes)
        : data(new char[bytes.size() ? bytes.size() : 1]), size(bytes.size()) {
        std::copy(bytes.begin(), bytes.end(), data.get());
    }
    std::string_view view() const { return {data.get(), size}; }
    std::unique_ptr<char[]> data;
    std::size_t size;
};

// Tries all 7 section names with all 16 item names, 112 pairs, through the three getters. Only the
// result of Ini_GetInt is compared; the other calls matter for the memory they touch.
void askEverything(const IniText& ini) {
    for (const char* section : kSections) {
        Ini_SectionExists(ini, section);
        for (const char* item : kItems) {
            int number = 0;
            const int result = Ini_GetInt(ini, section, item, &number);
            EXPECT_TRUE(result == 1 || result == 0 || result == LOCE_MALFORMED_NUMBER);
            std::string text;
            Ini_GetPointerToString(ini, section, item, &text);
            std::vector<uint8_t> flags;
            Ini_GetData(ini, section, item, &flags);
        }
    }
}

// exact is declared before ini and so destroyed after it, which keeps the bytes alive for parse
// and for the lookups.
void readAndAsk(std::string_view bytes) {
    const ExactBytes exact(bytes);
    IniText ini;
    ini.parse(exact.view());
    askEverything(ini);
}

// Bytes drawn mostly from the characters the syntax cares about.
std::string randomFile(std::mt19937& random, std::size_t maxLength) {
    // The zero byte is appended on its own because a std::string built from a plain literal stops
    // at the first zero.
    static const std::string alphabet =
        std::string("[]=;\"\\ \t\r\nxX0123456789aFf-+ LineLabel\x80\xc3\xff") + '\0';
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::string bytes(length(random), '\0');
    // A remainder of 0, one draw in eight on average, gives any byte from 0 to 255; the others
    // pick from the alphabet.
    for (char& c : bytes)
        c = random() % 8 ? alphabet[pick(random)] : static_cast<char>(anyByte(random));
    return bytes;
}

TEST(IniFuzzTest, RandomFilesNeverBreakTheReader) {
    for (unsigned seed = 1; seed <= 1500; ++seed) {
        // A fresh generator for each seed makes a failing file repeatable from its seed alone,
        // given the same standard library.
        std::mt19937 random(seed);
        readAndAsk(randomFile(random, 400));
    }
}

// Feeds each prefix from the empty file to the whole sample, so the end also falls between CR and
// LF and inside escapes. The copy made by readAndAsk matters: read straight from kSample, a step
// past the cut would land on valid bytes and go unnoticed.
TEST(IniFuzzTest, TruncatedSampleFilesNeverBreakTheReader) {
    for (std::size_t length = 0; length <= kSample.size(); ++length)
        readAndAsk(std::string_view(kSample).substr(0, length));
}

TEST(IniFuzzTest, DamagedSampleFilesNeverBreakTheReader) {
    std::mt19937 random(4711);
    std::uniform_int_distribution<std::size_t> position(0, kSample.size() - 1);
    std::uniform_int_distribution<int> anyByte(0, 255);
    for (int round = 0; round < 1500; ++round) {
        std::string bytes = kSample;
        // Round 0 makes one edit, round 7 makes eight, and round 8 starts again at one.
        const int edits = 1 + round % 8;
        for (int e = 0; e < edits; ++e) {
            // Positions are drawn for the undamaged length; the modulo brings them back inside
            // once erasing has shortened the string.
            const std::size_t at = position(random) % bytes.size();
            switch (random() % 3) {
            case 0:
                bytes[at] = static_cast<char>(anyByte(random));
                break;
            case 1:
                bytes.erase(at, 1 + random() % 4);
                break;
            default:
                // The literal spells out a zero byte as its eighth character, index 7, so zero
                // bytes are inserted as well.
                bytes.insert(at, 1, "\"\\=[]\r\n\0"[random() % 8]);
            }
            if (bytes.empty()) bytes = "x";
        }
        readAndAsk(bytes);
    }
}

// Takes prefixes in steps of 7 bytes through Ini_ReadFromFile. Length 0 is among them, so an empty
// file has to read as a success.
TEST(IniFuzzTest, TruncatedFilesReadFromDisk) {
    TempDir dir;
    for (std::size_t length = 0; length <= kSample.size(); length += 7) {
        const std::string path = dir.write("t.lwl", kSample.substr(0, length));
        IniText ini;
        ASSERT_EQ(Ini_ReadFromFile(ini, path.c_str()), LOCE_NO_ERROR);
        askEverything(ini);
    }
}

// Every value of up to five characters from the characters that start escapes, quotes,
// numbers and flag groups: the decoders must stay inside each one.
TEST(IniFuzzTest, ValueDecodersStayWithinTheirValue) {
    const std::string alphabet = "\\x4\"- ";
    std::vector<std::string> values{""};
    // Builds the values length by length: begin and end enclose those of the previous length, and
    // each is extended by all six characters. The counts go 1, 6, 36 and so on to 9331 values in
    // total. end is taken before the inner loop because push_back keeps growing the vector.
    for (std::size_t begin = 0, length = 1; length <= 5; ++length) {
        const std::size_t end = values.size();
        for (std::size_t i = begin; i < end; ++i) {
            for (char c : alphabet)
                values.push_back(values[i] + c);
        }
        begin = end;
    }
    for (const std::string& value : values) {
        const ExactBytes exact(value);
        EXPECT_LE(DecodeIniText(exact.view()).size(), value.size());
        // Four characters carry three bytes, and a short last group is rounded down: 5 characters
        // give 15 / 4 = 3 bytes, a single one gives none.
        EXPECT_EQ(DecodeFlagString(exact.view()).size(), value.size() * 3 / 4);
        ParseIniInt(exact.view());
        EXPECT_LE(StripIniQuotes(exact.view()).size(), value.size());
        for (std::string_view line : SplitIniLines(exact.view()))
            ParseIniLine(line);
    }
}

// Random texts written the way language files write them read back unchanged, however the
// cut into 80-character parts falls.
TEST(IniFuzzTest, WrittenTextsReadBackUnchanged) {
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::uniform_int_distribution<std::size_t> length(0, 400);
    // About half the bytes come from here: blanks that trimming could eat at a cut, and the
    // backslash and quote that become two-character escapes.
    const std::string common = "  ab\\\"x\t";
    for (int round = 0; round < 1500; ++round) {
        std::string text(length(random), '\0');
        for (char& c : text)
            c = random() % 2 ? common[random() % common.size()]
                             : static_cast<char>(anyByte(random));
        const std::string file = "[S]\n" + FormatIniItem("Label", QuoteIniText(text));
        IniText ini;
        ini.parse(file);
        std::string back;
        // Even an empty text must be found, since it is written as two quotes and not as nothing.
        ASSERT_EQ(Ini_GetPointerToString(ini, "S", "Label", &back), 1) << file;
        ASSERT_EQ(back, text) << file;
    }
}

} // namespace
