/*
 * Reads and writes whole parameter files and returns the error text, with an empty string for
 * success.
 */
#include "safety/parameter_set_file.h"

#include "localization/file_write_text.h"
#include "localization/message_texts.h"
#include "platform/files/user_file_writer.h"

#include <QFile>

QString ReadParameterSetFile(const QString& path, FileRegisters& set) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The system's reason is English: only the English text carries it.
        const QString text = QString::fromUtf8(Tr(texts::kParameterFileCannotOpen));
        // Passing two arguments to a text without %2 would make Qt log a warning, so the reason is
        // added only where the text has a place for it.
        return text.contains(QLatin1String("%2")) ? text.arg(path, file.errorString())
                                                  : text.arg(path);
    }
    // One byte more than a parameter file: a longer file shows as too long.
    const QByteArray bytes = file.read(kParameterFileSize + 1);
    // A failed read ends here too, as too few bytes. set is not touched before this test has
    // passed. The message takes file.size(), because bytes is cut off one byte past the expected
    // length.
    if (bytes.size() != kParameterFileSize)
        return QString::fromUtf8(Tr(texts::kParameterFileWrongSize))
            .arg(path)
            .arg(file.size())
            .arg(kParameterFileSize);
    DecodeParameterFile(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                  static_cast<size_t>(bytes.size())),
                        set);
    return {};
}

QString WriteParameterSetFile(const QString& path, const FileRegisters& set) {
    const ParameterFileBytes bytes = EncodeParameterFile(set);
    return WrittenOrWhy(WriteUserFile(
        path, QByteArray(reinterpret_cast<const char*>(bytes.data()), kParameterFileSize)));
}
