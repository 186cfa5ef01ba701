// Zip archives on libzip: written whole to a temporary file beside the target and renamed over
// it only when every member went in, so a failed write never leaves a half-written zip.
#pragma once

#include "platform/files/user_file_writer.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct ZipMember {
    QString name;     // path inside the archive, '/' between folders
    QByteArray bytes; // its content
};

// Writes the members to path (deflated). The result says at which step it failed and why; the
// temporary file is removed then and an old file at path stays as it was.
FileWriteResult WriteZipFile(const QString& path, const std::vector<ZipMember>& members);

// The member names of a zip file in their order, or nothing with *error set.
std::vector<QString> ZipMemberNames(const QString& path, QString* error = nullptr);
