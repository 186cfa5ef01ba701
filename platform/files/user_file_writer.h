// The one way the tool writes a file for the user: parameter files, CSVs, captures, images,
// PDFs, HTML, backups and traces. The bytes go to a temporary file in the target's folder;
// every write is checked, the data is synced to the disk, and only then is the temporary file
// renamed over the target. On any failure the old file is left exactly as it was.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

// The step at which a write failed; Done when it did not.
enum class FileWriteStep {
    Done,
    Open,   // no file can be made in the folder (read-only, no permission, no such folder)
    Write,  // a write was refused or cut short (a full disk)
    Sync,   // the data could not be brought to the disk
    Rename, // the temporary file could not replace the target
};

struct FileWriteResult {
    FileWriteStep step = FileWriteStep::Done;
    QString path;   // the target, as the user named it (native separators)
    QString detail; // the system's own words for the reason
    bool ok() const { return step == FileWriteStep::Done; }
};

// Writes bytes as the whole new content of path. The old file, if any, is replaced only when
// everything went well.
FileWriteResult WriteUserFile(const QString& path, const QByteArray& bytes);

// A file written as it grows (the trace): made with its first bytes through WriteUserFile, then
// appended to, every write checked. A failed write closes the stream; what was written stays.
class UserFileStream {
public:
    UserFileStream();
    ~UserFileStream();
    UserFileStream(const UserFileStream&) = delete;
    UserFileStream& operator=(const UserFileStream&) = delete;
    UserFileStream(UserFileStream&&) noexcept;
    UserFileStream& operator=(UserFileStream&&) noexcept;

    // Makes path with the first bytes and opens it for appending. On failure the old file is
    // untouched and a stream open before goes on.
    FileWriteResult start(const QString& path, const QByteArray& first);
    // Appends bytes (written through to the system at once).
    FileWriteResult append(const QByteArray& bytes);
    void close();
    bool isOpen() const;
    QString path() const;

private:
    std::unique_ptr<QFile> m_file;
};

// For tests: from now on every write fails at `step` as the system would fail it (Open: a
// read-only folder, Write: a full disk after some bytes), giving `detail` as the reason.
// FileWriteStep::Done ends it.
void SetUserFileFault(FileWriteStep step, const QString& detail = {});
