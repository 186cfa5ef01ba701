#include "platform/archive/zip_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <zip.h>

namespace {

// libzip takes file names in the system's encoding, UTF-8 on Windows.
QByteArray nameForLibzip(const QString& path) {
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(path).toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

// libzip's temporary files for target: "<name>.XXXXXX" in its folder.
QSet<QString> temporaryFilesFor(const QFileInfo& target) {
    const QRegularExpression pattern(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(target.fileName())));
    QSet<QString> found;
    const QDir folder = target.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        if (pattern.match(name).hasMatch()) found.insert(folder.filePath(name));
    return found;
}

QString archiveError(zip_t* archive) {
    return QString::fromUtf8(zip_strerror(archive));
}

// Adds every member; returns an empty string or what went wrong.
QString addMembers(zip_t* archive, const std::vector<ZipMember>& members) {
    for (const ZipMember& member : members) {
        zip_source_t* source = zip_source_buffer(archive, member.bytes.constData(),
                                                 static_cast<zip_uint64_t>(member.bytes.size()), 0);
        if (!source) return archiveError(archive);
        if (zip_file_add(archive, member.name.toUtf8().constData(), source,
                         ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            return member.name + QStringLiteral(": ") + archiveError(archive);
        }
    }
    return {};
}

} // namespace

FileWriteResult WriteZipFile(const QString& path, const std::vector<ZipMember>& members) {
    const QFileInfo target(path);
    FileWriteResult result{FileWriteStep::Done, QDir::toNativeSeparators(path), {}};
    const QSet<QString> before = temporaryFilesFor(target);
    int openError = 0;
    zip_t* archive = zip_open(nameForLibzip(target.absoluteFilePath()).constData(),
                              ZIP_CREATE | ZIP_TRUNCATE, &openError);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        result.step = FileWriteStep::Open;
        result.detail = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return result;
    }
    if (const QString why = addMembers(archive, members); !why.isEmpty()) {
        result.step = FileWriteStep::Write;
        result.detail = why;
        zip_discard(archive);
    } else if (zip_close(archive) != 0) {
        // Nothing replaced the target: libzip keeps the archive open after a failed close.
        result.step = FileWriteStep::Write;
        result.detail = archiveError(archive);
        zip_discard(archive);
    }
    if (!result.ok()) {
        for (const QString& left : temporaryFilesFor(target) - before)
            QFile::remove(left);
    }
    return result;
}

std::vector<QString> ZipMemberNames(const QString& path, QString* error) {
    int openError = 0;
    zip_t* archive = zip_open(nameForLibzip(path).constData(), ZIP_RDONLY, &openError);
    if (!archive) {
        if (error) {
            zip_error_t e;
            zip_error_init_with_code(&e, openError);
            *error = QString::fromUtf8(zip_error_strerror(&e));
            zip_error_fini(&e);
        }
        return {};
    }
    std::vector<QString> names;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        names.push_back(QString::fromUtf8(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0)));
    zip_discard(archive);
    return names;
}
