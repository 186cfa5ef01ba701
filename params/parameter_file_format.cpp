#include "params/parameter_file_format.h"

#include <algorithm>

ParameterFileBytes EncodeParameterFile(const FileRegisters& entries) {
    ParameterFileBytes bytes{};
    for (int i = 0; i < kFileRegisterCount; ++i) {
        const auto value = static_cast<uint32_t>(entries[i]);
        for (int b = 0; b < 4; ++b)
            bytes[4 * i + b] = static_cast<uint8_t>(value >> (8 * b));
    }
    return bytes;
}

int DecodeParameterFile(std::span<const uint8_t> bytes, FileRegisters& entries) {
    const int whole = static_cast<int>(std::min<size_t>(bytes.size() / 4, kFileRegisterCount));
    for (int i = 0; i < whole; ++i) {
        uint32_t value = 0;
        for (int b = 0; b < 4; ++b)
            value |= static_cast<uint32_t>(bytes[4 * i + b]) << (8 * b);
        entries[i] = static_cast<int32_t>(value);
    }
    return whole;
}
