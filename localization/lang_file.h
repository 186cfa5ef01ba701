// Opening a language file for localizing: read it, check its header section, hand it on.
#pragma once

#include "localization/ini_text.h"

#include <functional>

inline constexpr const char* kLangHeaderSection = "LWCVI Language Resource File";
// The pattern ACCDACCD hexadecimal read as a signed 32-bit number.
inline constexpr int kLangMagic = -1395807027;
// The version language files carry; graph sections are laid out by it.
inline constexpr int kLangVersion = 102;

struct LangHeader {
    int version = 0;
    bool hasCharSet = false;
    int charSet = 0;
};

// Checks the header: "Version" present, "Magic" present and right, "CharSet" absent or a
// well-formed integer. Returns 0, LOCE_INVALID_FILE or LOCE_MALFORMED_NUMBER.
int CheckLangHeader(const IniText& ini, LangHeader* header);

// Reads the file at path and checks its header. Returns 0 or a LOCE_ code.
int ReadLanguageFile(const char* path, IniText* ini, LangHeader* header);

// Reads the file at path, checks its header and hands both to `localize`. Returns 0 or a LOCE_
// code: the read's, the one `localize` returns, or LOCE_OUT_OF_MEMORY when memory ran out.
int LocalizeFromFile(const char* path,
                     const std::function<int(const IniText&, const LangHeader&)>& localize);
