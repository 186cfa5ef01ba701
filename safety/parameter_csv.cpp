/*
 * Builds the CSV text of a register set from the shared row table, with headers and labels
 * supplied by the caller, and writes text to a user file.
 */
#include "safety/parameter_csv.h"

#include "captures/csv_field.h"
#include "localization/file_write_text.h"
#include "platform/files/user_file_writer.h"

namespace {

std::string line(std::initializer_list<std::string> fields) {
    std::string text;
    for (const std::string& f : fields) {
        // The first field must not be empty: a comma is added only once text holds something.
        if (!text.empty()) text += ',';
        text += CsvField(f);
    }
    return text + "\r\n";
}

} // namespace

std::string ParameterCsv(const FileRegisters& set, const std::array<std::string, 4>& headers,
                         const std::function<std::string(const RegisterRow&)>& label) {
    std::string text = line({headers[0], headers[1], headers[2], headers[3]});
    for (const RegisterRow& row : ParameterRows())
        text += line(
            {RowRegisterName(row), label(row), FormatRowValue(row, set), FormatRowRaw(row, set)});
    return text;
}

QString WriteTextFile(const QString& path, const std::string& text) {
    // The size is passed explicitly, so the bytes are not cut at a zero byte.
    return WrittenOrWhy(
        WriteUserFile(path, QByteArray(text.data(), static_cast<qsizetype>(text.size()))));
}
