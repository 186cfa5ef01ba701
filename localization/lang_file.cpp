#include "localization/lang_file.h"

#include "localization/localize_errors.h"

#include <new>

namespace {

// The integer item `name` of the header into *value, *present telling whether it is there.
// Returns 0 or LOCE_MALFORMED_NUMBER.
int headerInt(const IniText& ini, const char* name, int* value, bool* present) {
    const int result = Ini_GetInt(ini, kLangHeaderSection, name, value);
    if (result < 0) return LOCE_MALFORMED_NUMBER;
    *present = result == 1;
    return LOCE_NO_ERROR;
}

} // namespace

int CheckLangHeader(const IniText& ini, LangHeader* header) {
    bool present = false;
    int result = headerInt(ini, "Version", &header->version, &present);
    if (result != LOCE_NO_ERROR) return result;
    if (!present) return LOCE_INVALID_FILE;
    int magic = 0;
    result = headerInt(ini, "Magic", &magic, &present);
    if (result != LOCE_NO_ERROR) return result;
    if (!present || magic != kLangMagic) return LOCE_INVALID_FILE;
    return headerInt(ini, "CharSet", &header->charSet, &header->hasCharSet);
}

int ReadLanguageFile(const char* path, IniText* ini, LangHeader* header) {
    const int result = Ini_ReadFromFile(*ini, path);
    if (result != LOCE_NO_ERROR) return result;
    return CheckLangHeader(*ini, header);
}

int LocalizeFromFile(const char* path,
                     const std::function<int(const IniText&, const LangHeader&)>& localize) {
    try {
        IniText ini;
        LangHeader header;
        const int result = ReadLanguageFile(path, &ini, &header);
        if (result != LOCE_NO_ERROR) return result;
        return localize(ini, header);
    } catch (const std::bad_alloc&) {
        return LOCE_OUT_OF_MEMORY;
    }
}
