#include "localization/message_texts.h"

#include "state/link_flags.h"

const char* Tr(const MessageText& text) {
    return LangEnglish == 1 ? text.english : text.german;
}
