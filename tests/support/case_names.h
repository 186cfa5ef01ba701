// Names for the cases of parameterized tests, made from their descriptions.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

// "bit 3 set on 165" -> "Bit3SetOn165": each word capitalised, everything but letters and digits
// dropped, as GoogleTest wants a case name.
inline std::string CaseName(std::string_view description) {
    std::string name;
    bool wordStart = true;
    for (const char c : description) {
        if (c == '\'') continue; // "drive's" stays one word
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return name;
}

// For INSTANTIATE_TEST_SUITE_P: names each case after its `what`.
struct NameFromWhat {
    template <class Info> std::string operator()(const Info& info) const {
        return CaseName(info.param.what);
    }
};
