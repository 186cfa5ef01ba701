#include "safety/parameter_set_file.h"

#include "localization/file_write_text.h"
#include "platform/files/user_file_writer.h"

#include <QFile>

QString ReadParameterSetFile(const QString& path, FileRegisters& set) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    // One byte more than a parameter file: a longer file shows as too long.
    const QByteArray bytes = file.read(kParameterFileSize + 1);
    if (bytes.size() != kParameterFileSize)
        return QStringLiteral("%1: %2 bytes, a parameter file has %3")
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
