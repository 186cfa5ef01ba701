/*
 * Builds the text of a frame record cell by cell: the record is decoded, its meaning picks a
 * translated pattern, and FillText puts the numbers into it. The same cells serve the window and
 * the CSV lines; the use passed down decides the number form, the date and the cutting of long
 * lists. Nothing is kept between calls, so a text follows the language in force when it is made.
 */
#include "link_diagnostics/frame_text.h"

#include "captures/csv_field.h"
#include "localization/message_texts.h"
#include "localization/number_text.h"

#include <QDateTime>

#include <cstdio>
#include <iterator>

namespace {

constexpr size_t kValuesShown = 8;

std::string num(long long value) {
    return std::to_string(value);
}

std::string valuesText(const std::vector<int>& values, FrameTextUse use) {
    // A file gets the full size as its limit, so the ellipsis test below can't hold for it. In the
    // window ten values give the first eight and then the ellipsis, while exactly eight are shown
    // without it.
    const size_t shown = use == FrameTextUse::File ? values.size() : kValuesShown;
    std::string text;
    for (size_t i = 0; i < values.size() && i < shown; ++i) {
        if (i > 0) text += ", ";
        text += num(values[i]);
    }
    if (values.size() > shown) text += ", …";
    return text;
}

std::string exceptionMeaning(int code) {
    return Tr(ExceptionMeaning(code));
}

} // namespace

std::string FillText(std::string text, const std::vector<std::string>& args) {
    // Counts down from the last argument, because a search for %1 would also hit the first two
    // characters of %10.
    for (size_t i = args.size(); i-- > 0;) { // %10 before %1
        const std::string mark = "%" + num(static_cast<long long>(i) + 1);
        // The search goes on behind the inserted text, so an argument that contains its own mark
        // is not replaced again without end.
        for (size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + args[i].size()))
            text.replace(at, mark.size(), args[i]);
    }
    return text;
}

std::string DescribeFrame(const DecodedFrame& f, FrameTextUse use) {
    using namespace texts::diag;
    switch (f.meaning) {
    case FrameMeaning::ReadRequest:
        // The pattern takes the last register, not the count, as its second number: start 0 and
        // count 2 give 0 and 1.
        return FillText(Tr(kReadRequest), {num(f.start), num(f.start + f.count - 1), num(f.count)});
    case FrameMeaning::WriteRequest:
        return FillText(Tr(kWriteRequest), {num(f.start), num(f.value)});
    case FrameMeaning::ReadAnswer:
        return FillText(Tr(kReadAnswer), {num(f.start), valuesText(f.values, use)});
    case FrameMeaning::WriteEcho:
        return FillText(Tr(kWriteEcho), {num(f.start), num(f.value)});
    case FrameMeaning::Exception:
        return FillText(Tr(kException), {num(f.exceptionCode), exceptionMeaning(f.exceptionCode)});
    case FrameMeaning::Timeout:
        return Tr(kTimeout);
    case FrameMeaning::ShortAnswer:
        return FillText(Tr(kShortAnswer), {num(f.received), num(f.expected)});
    case FrameMeaning::WrongSlave:
        return FillText(Tr(kWrongSlave), {num(f.slave)});
    case FrameMeaning::CrcError:
        return Tr(kCrcError);
    case FrameMeaning::EchoDiffers:
        return FillText(Tr(kEchoDiffers), {num(f.start), num(f.value)});
    case FrameMeaning::PortError:
        return Tr(kPortError);
    case FrameMeaning::Unknown:
        // Leaves the switch for the text below it, which also serves a value outside the enum.
        break;
    }
    return Tr(kUnknownFrame);
}

std::string OperationName(const OperationTag& tag) {
    const auto& names = texts::diag::kOperationNames;
    const auto index = static_cast<size_t>(tag.kind);
    // A kind beyond the table of names gives an empty text instead of a read past its end.
    if (index >= std::size(names)) return {};
    return FillText(Tr(names[index]), {num(tag.reg)});
}

std::string HexBytes(const std::vector<uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 3);
    for (uint8_t b : bytes) {
        // The space goes before a byte, except the first, so the text has none at its end. The
        // byte 0xc4 gives the digits at 12 and 4, "c4".
        if (!text.empty()) text += ' ';
        text += kDigits[b >> 4];
        text += kDigits[b & 0xF];
    }
    return text;
}

std::string MillisecondsText(int64_t us) {
    char text[32];
    // Whole milliseconds and the remainder are printed apart, without floating point: 1234567
    // gives 1234 and 567, and 5 gives "0.005". The remainder is taken from the absolute value, so
    // -1500 reads "-1.500" with one sign.
    std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(us / 1000),
                  static_cast<long long>((us < 0 ? -us : us) % 1000));
    return text;
}

std::string ClockText(int64_t clockMs, FrameTextUse use) {
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(clockMs);
    return time
        .toString(use == FrameTextUse::File ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")
                                            : QStringLiteral("HH:mm:ss.zzz"))
        .toStdString();
}

std::vector<std::string> FrameCells(const FrameRecord& record, FrameTextUse use) {
    using namespace texts::diag;
    const bool sent = record.direction == FrameDirection::Sent;
    const bool window = use == FrameTextUse::Window;
    auto ms = [window](int64_t us) {
        return window ? LocalDecimals(MillisecondsText(us)) : MillisecondsText(us);
    };
    std::vector<std::string> cells(kFrameColumnCount);
    cells[kFrameClock] = ClockText(record.clockMs, use);
    cells[kFrameSinceLink] = ms(record.timeUs);
    cells[kFrameDirection] = Tr(sent ? kSent : kReceived);
    // Blank for a request and for the -1 that marks a missing round trip; an answer measured at 0
    // still shows its time.
    cells[kFrameRoundTrip] = sent || record.roundTripUs < 0 ? "" : ms(record.roundTripUs);
    cells[kFramePort] = record.port > 0 ? "COM" + num(record.port) : "";
    cells[kFrameBaud] = record.baud > 0 ? num(record.baud) : "";
    cells[kFrameBytes] = HexBytes(record.bytes);
    cells[kFrameMeaning] = DescribeFrame(DecodeFrame(record), use);
    cells[kFrameOperation] = OperationName(record.operation);
    return cells;
}

std::vector<std::string> FrameColumnHeaders() {
    using namespace texts::diag;
    // The order has to match FrameColumn, since headers and cells meet by position alone.
    return {Tr(kColumnClock),     Tr(kColumnTime),    Tr(kColumnDirection),
            Tr(kColumnRoundTrip), Tr(kColumnPort),    Tr(kColumnBaud),
            Tr(kColumnBytes),     Tr(kColumnMeaning), Tr(kColumnOperation)};
}

namespace {

std::string csvLine(const std::vector<std::string>& cells) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) line += ',';
        line += CsvField(cells[i]);
    }
    return line + '\n';
}

} // namespace

std::string FrameCsvLine(const FrameRecord& record) {
    return csvLine(FrameCells(record, FrameTextUse::File));
}

// Made once when a trace starts, so a language change during the trace alters the words of later
// lines but not this header.
std::string FrameCsvHeader() {
    return csvLine(FrameColumnHeaders());
}
