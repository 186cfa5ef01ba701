#include "cli/result_words.h"

#include "localization/message_texts.h"
#include "modbus/rtu_frame.h"

namespace {

// morvex speaks English, whatever language the service tool was left in.
QString english(const MessageText& text) {
    return QString::fromUtf8(text.english);
}

int wordAt(const DriveChannel& channel, int index) {
    const auto& answer = channel.answer;
    return answer[static_cast<size_t>(index)] << 8 | answer[static_cast<size_t>(index) + 1];
}

// A read or an echo that did not arrive whole: nothing, part of it, or a port that failed.
QString incomplete(int received, int expectedLength) {
    if (received < 0) return english(texts::diag::kPortError);
    if (received == 0) return english(texts::kResultNoAnswer);
    return english(texts::diag::kShortAnswer).arg(received).arg(expectedLength);
}

} // namespace

QString ModbusResultWords(const DriveChannel& channel, int result, int expectedLength) {
    if (IsExceptionResult(result)) {
        const int code = ExceptionCodeOf(result);
        return english(texts::kResultRefused).arg(code).arg(english(ExceptionMeaning(code)));
    }
    switch (result) {
    case kMbWrongLength:
    case kMbEchoLength:
        return incomplete(channel.answerLength, expectedLength);
    case kMbWrongSlave:
        return english(texts::diag::kWrongSlave).arg(static_cast<int>(channel.answer[0]));
    case kMbCrcMismatch:
        return english(texts::diag::kCrcError);
    case kMbEchoDiffers:
        return english(texts::diag::kEchoDiffers).arg(wordAt(channel, 2)).arg(wordAt(channel, 4));
    default:
        return english(texts::kResultOther).arg(result);
    }
}
