/*
 * Maps result codes to fixed English texts, with a fallback for codes it does not list.
 */
#include "localization/localize_errors.h"

const char* LocalizeErrorString(int code) {
    switch (code) {
    case LOCE_NO_ERROR:
        return "No error";
    // LOCE_MALFORMED_NUMBER is also -12, so one label must serve both; a second would not compile.
    case LOCE_OUT_OF_MEMORY:
        return "Out of memory, or malformed Version, Magic or CharSet";
    case LOCE_NO_PATH:
        return "No path given";
    case LOCE_CANNOT_READ:
        return "The file cannot be read";
    case LOCE_CANNOT_OPEN:
        return "The file cannot be opened";
    case LOCE_INVALID_FILE:
        return "Invalid or corrupt language file";
    default:
        return "Unknown error";
    }
}
