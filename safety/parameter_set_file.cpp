#include "safety/parameter_set_file.h"

#include <QFile>
#include <QSaveFile>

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
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const ParameterFileBytes bytes = EncodeParameterFile(set);
        if (file.write(reinterpret_cast<const char*>(bytes.data()), kParameterFileSize) ==
                kParameterFileSize &&
            file.commit())
            return {};
        const QString why = file.errorString();
        file.cancelWriting();
        return QStringLiteral("%1: %2").arg(path, why);
    }
    return QStringLiteral("%1: %2").arg(path, file.errorString());
}
