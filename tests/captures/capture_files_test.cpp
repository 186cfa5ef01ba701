// CSV export, the capture file and the session's history of captures.
#include "captures/capture_csv.h"
#include "captures/capture_file.h"
#include "captures/capture_history.h"

#include <gtest/gtest.h>

namespace {

// Checks how a capture travels to CSV text and back, to the capture file's text and back, and
// through the session's history. Almost every test starts from the one synthetic capture made
// here, changes a field or two, converts it and compares the result with what went in. The offset
// marks a capture: its first sample is offset - 600, which is how the history tests tell one entry
// from another. Damaged texts have to be refused with a message rather than loaded in part.
Capture Recording(double offset = 0.0) {
    Capture c;
    c.kind = CaptureKind::Recording;
    c.time = QDateTime(QDate(2026, 3, 4), QTime(10, 11, 12));
    c.msPerSample = 0.25;
    c.sampleTime = 5;
    c.selections = {1, 3};
    // The second name holds a comma and quotes, so the CSV trip works only if the field is quoted
    // and its inner quotes are doubled and undone again.
    c.channels = {{QStringLiteral("Ist-Drehzahl"), QStringLiteral("U/min"), {}},
                  {QStringLiteral("Position setpoint, \"fine\""), QStringLiteral("incr./16"), {}}};
    // 400 samples: the first channel climbs from offset - 600 to offset + 597 in steps of 3, the
    // second runs from 0.5 down to -15.5 and starts over every 17 samples. Negative and fractional
    // values are both covered.
    for (int i = 0; i < 400; ++i) {
        c.channels[0].samples.push_back(offset + i * 3 - 600);
        c.channels[1].samples.push_back(-(i % 17) + 0.5);
    }
    // 65535 and -7 stand side by side, so the parameters cannot be kept in a 16-bit type, signed
    // or unsigned, without the round trip failing.
    c.parameters = {1, 65535, 0, 2049, -7};
    c.parameterSource = QStringLiteral("image");
    return c;
}

TEST(CaptureCsvTest, RoundTripKeepsValuesNamesAndUnitsInBothLanguages) {
    struct Lang {
        const char* time;
        Capture capture;
    };
    Capture english = Recording();
    english.channels[0].name = QStringLiteral("Actual speed");
    english.channels[0].unit = QStringLiteral("rpm");
    Capture step = Recording();
    step.kind = CaptureKind::StepTest;
    // Leaves a table with a single value column beside the time.
    step.channels.pop_back();
    for (const Lang& lang :
         {Lang{"Zeit", Recording()}, Lang{"Time", english}, Lang{"Zeit", step}}) {
        SCOPED_TRACE(lang.time);
        const QString csv = CaptureToCsv(lang.capture, QString::fromUtf8(lang.time),
                                         {QStringLiteral("Anstiegszeit: 1 ms")});
        // The note comes first as a line beginning with "# ", and the reader has to pass over it
        // to reach the quoted column names.
        EXPECT_TRUE(csv.startsWith(QStringLiteral("# Anstiegszeit: 1 ms\n\"") +
                                   QString::fromUtf8(lang.time)));
        Capture back;
        QString error;
        ASSERT_TRUE(CsvToCapture(csv, &back, &error)) << error.toStdString();
        ASSERT_EQ(back.channels.size(), lang.capture.channels.size());
        EXPECT_DOUBLE_EQ(back.msPerSample, 0.25);
        for (size_t c = 0; c < back.channels.size(); ++c) {
            EXPECT_EQ(back.channels[c].name, lang.capture.channels[c].name);
            EXPECT_EQ(back.channels[c].unit, lang.capture.channels[c].unit);
            // Whole vectors are compared for equality, not nearness, so the text must carry each
            // sample without rounding.
            EXPECT_EQ(back.channels[c].samples, lang.capture.channels[c].samples);
        }
    }
}

TEST(CaptureCsvTest, TextThatIsNoSuchTableIsRefused) {
    // In turn: nothing at all, a heading without units, a unit row shorter than the heading, a
    // cell that is no number, and a row with three cells under two columns.
    for (const char* text : {"", "\"Zeit\"\n", "a,b\nms\n", "\"t\",\"A\"\n\"ms\",\"\"\n1,x\n",
                             "\"t\",\"A\"\n\"ms\",\"\"\n1,2,3\n"}) {
        Capture back;
        QString error;
        EXPECT_FALSE(CsvToCapture(QString::fromUtf8(text), &back, &error)) << text;
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(CaptureCsvTest, LabelsSplitIntoNameAndUnit) {
    struct Case {
        const char* label;
        const char* name;
        const char* unit;
    };
    // The unit is the text in the closing parentheses. "(mA)" has no name in front of it, so it
    // stays a name as a whole and the unit is empty.
    for (const Case& c : {Case{"Speed setpoint (rpm)", "Speed setpoint", "rpm"},
                          Case{"Following error (incr.)", "Following error", "incr."},
                          Case{"Strom", "Strom", ""}, Case{"(mA)", "(mA)", ""}}) {
        QString name, unit;
        SplitNameAndUnit(QString::fromUtf8(c.label), &name, &unit);
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.label;
        EXPECT_EQ(unit, QString::fromUtf8(c.unit)) << c.label;
    }
}

TEST(CaptureFileTest, RoundTripKeepsEverything) {
    const Capture original = Recording(0.125);
    const QByteArray text = CaptureToFileText(original);
    EXPECT_TRUE(text.startsWith("{"));
    // One header line and one line for each of the 400 samples, both channels on the same line,
    // each line ended by a line feed.
    EXPECT_EQ(text.count('\n'), 401);
    Capture back;
    QString error;
    ASSERT_TRUE(CaptureFromFileText(text, &back, &error)) << error.toStdString();
    EXPECT_EQ(back.kind, original.kind);
    EXPECT_EQ(back.time, original.time);
    EXPECT_DOUBLE_EQ(back.msPerSample, original.msPerSample);
    EXPECT_EQ(back.sampleTime, original.sampleTime);
    EXPECT_EQ(back.selections, original.selections);
    EXPECT_EQ(back.parameters, original.parameters);
    EXPECT_EQ(back.parameterSource, original.parameterSource);
    ASSERT_EQ(back.channels.size(), 2u);
    for (size_t c = 0; c < 2; ++c) {
        EXPECT_EQ(back.channels[c].name, original.channels[c].name);
        EXPECT_EQ(back.channels[c].unit, original.channels[c].unit);
        EXPECT_EQ(back.channels[c].samples, original.channels[c].samples);
    }
}

// A file of the first form kept the float gain widened to double; it still loads, and its times
// read as the decimals they stand for.
TEST(CaptureFileTest, FileWithTheSpacingInItsOldFormStillLoads) {
    QByteArray text = CaptureToFileText(Recording());
    // QByteArray::replace does nothing when it finds no match, so the text to be replaced is
    // checked first; otherwise the old form would not be tested at all.
    ASSERT_TRUE(text.contains("\"msPerSample\":0.25,"));
    text.replace("\"msPerSample\":0.25,", "\"msPerSample\":0.05000000074505806,");
    Capture back;
    QString error;
    ASSERT_TRUE(CaptureFromFileText(text, &back, &error)) << error.toStdString();
    // Exact equality is meant: 0.05000000074505806 is 0.05f widened to double, and loading must
    // turn it into the double nearest to 0.05.
    EXPECT_EQ(back.msPerSample, 0.05);
    EXPECT_EQ(back.channels[0].samples.size(), 400u);
    EXPECT_TRUE(CaptureToFileText(back).contains("\"msPerSample\":0.05,"));
}

// The time of each sample as an exact multiple of the spacing, for every spacing the graph's
// float gain makes (T × 0.05 ms).
TEST(CaptureCsvTest, TimesAreExactMultiplesOfTheSpacing) {
    struct Case {
        int sampleTime;
        size_t index;
        const char* time;
    };
    const Case cases[] = {{1, 0, "0"},       {1, 1, "0.05"},      {1, 3, "0.15"},
                          {1, 399, "19.95"}, {3, 1, "0.15"},      {3, 7, "1.05"},
                          {7, 3, "1.05"},    {20, 399, "399"},    {33, 3, "4.95"},
                          {999, 1, "49.95"}, {1000, 399, "19950"}};
    for (const Case& c : cases) {
        // The product is made in float as the graph makes it, then turned into a decimal. For T 3
        // that gives 0.15, and sample 7 reads "1.05" with no trailing digits of float error.
        const double spacing = DecimalSpacing(0.05f * static_cast<float>(c.sampleTime));
        EXPECT_EQ(SampleTimeText(c.index, spacing).toStdString(), c.time)
            << "T " << c.sampleTime << " sample " << c.index;
    }
    Capture c = Recording();
    c.msPerSample = DecimalSpacing(0.05f * 3.0f);
    const QStringList rows = CaptureToCsv(c, QStringLiteral("Zeit")).split(QLatin1Char('\n'));
    // Row 0 holds the names and row 1 the units, so sample 0 is row 2 and sample 1 is row 3.
    // Sample 399 is row 401: 399 × 0.15 = 59.85.
    EXPECT_TRUE(rows[3].startsWith(QStringLiteral("0.15,"))) << rows[3].toStdString();
    EXPECT_TRUE(rows[401].startsWith(QStringLiteral("59.85,"))) << rows[401].toStdString();
    EXPECT_TRUE(CaptureToFileText(c).contains("\"msPerSample\":0.15,"));
}

TEST(CaptureFileTest, DamagedFilesGetAMessage) {
    const QByteArray good = CaptureToFileText(Recording());
    const qsizetype firstLineEnd = good.indexOf('\n');
    // The header line without its line feed; "header only" puts it back.
    QByteArray header = good.left(firstLineEnd);
    struct Case {
        const char* what;
        QByteArray text;
    };
    // The header announces 100000000 samples and no sample line follows, so the count cannot be
    // taken at its word.
    QByteArray manySamples = header;
    manySamples.replace("\"samples\":400", "\"samples\":100000000");
    QByteArray badFormat = good;
    badFormat.replace("vortana-morvex-capture", "something-else");
    QByteArray badNumber = good;
    // The first sample line begins with -600, the first channel's first value at offset 0,
    // followed by a space and the second channel's value.
    badNumber.replace("\n-600 ", "\n-6x0 ");
    const Case cases[] = {
        {"empty", QByteArray()},
        {"no JSON", QByteArray("hello\n1 2\n")},
        {"JSON array", QByteArray("[1,2]\n")},
        {"other format", badFormat},
        {"huge count", manySamples},
        {"cut short", good.left(good.size() / 2)},
        {"header only", header + '\n'},
        {"bad number", badNumber},
    };
    for (const Case& c : cases) {
        Capture back;
        QString error;
        EXPECT_FALSE(CaptureFromFileText(c.text, &back, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

TEST(CaptureHistoryTest, KeepsTheLastTwentyNewestFirst) {
    CaptureHistory history;
    std::vector<int> ids;
    for (int i = 0; i < 25; ++i)
        ids.push_back(history.add(Recording(i)));
    ASSERT_EQ(history.entries().size(), 20u);
    EXPECT_EQ(history.entries().front().id, ids.back());
    // Of the 25 captures numbered 0 to 24 the first five have dropped out, so the oldest one kept
    // is number 5 and number 4 can no longer be found.
    EXPECT_EQ(history.entries().back().id, ids[5]);
    EXPECT_EQ(history.find(ids[4]), nullptr);
    EXPECT_DOUBLE_EQ(history.newest()->channels[0].samples[0], 24 - 600);
}

TEST(CaptureHistoryTest, OverlaysAreEarlierCapturesStillKept) {
    CaptureHistory history;
    std::vector<int> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(history.add(Recording(i)));
    history.setOverlay(ids[0], true);
    history.setOverlay(ids[2], true);
    history.setOverlay(ids[3], true); // the current capture is never an overlay of itself
    history.setOverlay(9999, true);   // unknown: ignored
    // Overlays come newest first, whatever the order in which they were switched on.
    auto shown = history.overlays();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->id, ids[2]);
    EXPECT_EQ(shown[1]->id, ids[0]);
    history.setOverlay(ids[2], false);
    EXPECT_EQ(history.overlays().size(), 1u);
    // Overlays leave with the captures that drop out of the history.
    for (int i = 0; i < 20; ++i)
        history.add(Recording(i));
    EXPECT_TRUE(history.overlays().empty());
    EXPECT_FALSE(history.isOverlay(ids[0]));
}

TEST(CaptureHistoryTest, ALoadedCaptureIsKeptBesideTheCurrentOne) {
    CaptureHistory history;
    const int shown = history.add(Recording(1));
    // With false the capture enters the history but does not become the current one. It may then
    // be an overlay, though it was added after the current capture.
    const int loaded = history.add(Recording(2), false);
    EXPECT_EQ(history.currentId(), shown);
    EXPECT_EQ(history.current()->channels[0].samples[0], 1 - 600);
    history.setOverlay(loaded, true);
    ASSERT_EQ(history.overlays().size(), 1u);
    EXPECT_EQ(history.overlays()[0]->id, loaded);
}

TEST(CaptureHistoryTest, NewestOfAKind) {
    CaptureHistory history;
    EXPECT_EQ(history.newestOf(CaptureKind::StepTest), nullptr);
    Capture step = Recording(1);
    step.kind = CaptureKind::StepTest;
    history.add(step);
    // The recording is added after the step test, so the search by kind has to pass over a newer
    // capture of the other kind.
    history.add(Recording(2));
    ASSERT_NE(history.newestOf(CaptureKind::StepTest), nullptr);
    EXPECT_EQ(history.newestOf(CaptureKind::StepTest)->channels[0].samples[0], 1 - 600);
    EXPECT_EQ(history.newestOf(CaptureKind::Recording)->channels[0].samples[0], 2 - 600);
}

} // namespace
