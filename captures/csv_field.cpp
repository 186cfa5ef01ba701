/*
 * Copies a field into CSV text and adds quotes only where needed: a"b comes out as "a""b", while
 * ab stays ab.
 */
#include "captures/csv_field.h"

std::string CsvQuoted(std::string_view field) {
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string CsvField(std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
    return CsvQuoted(field);
}
