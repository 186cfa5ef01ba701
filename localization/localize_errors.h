// Result codes of reading language files and localizing windows and menu bars.
#pragma once

enum LocalizeError : int {
    LOCE_NO_ERROR = 0,
    LOCE_OUT_OF_MEMORY = -12,
    LOCE_MALFORMED_NUMBER = -12, // an integer item that is not a well-formed int32
    LOCE_NO_PATH = -65,
    LOCE_CANNOT_READ = -93,
    LOCE_CANNOT_OPEN = -94,
    LOCE_INVALID_FILE = -6000, // breaks the rules of a language file
};

// A short English text for a result code.
const char* LocalizeErrorString(int code);
