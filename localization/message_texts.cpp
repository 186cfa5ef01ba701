/*
 * Picks the German or English form of a text; any LangEnglish other than 1 means German.
 */
#include "localization/message_texts.h"

#include "state/link_flags.h"

#include <iterator>

const char* Tr(const MessageText& text) {
    return LangEnglish == 1 ? text.english : text.german;
}

const MessageText& ExceptionMeaning(int exceptionCode) {
    const auto& meanings = texts::kExceptionMeanings;
    // Five entries give known = 4, so codes 0, 5 or -1 get entry 0.
    const int known = static_cast<int>(std::size(meanings)) - 1;
    return meanings[exceptionCode >= 1 && exceptionCode <= known ? exceptionCode : 0];
}
