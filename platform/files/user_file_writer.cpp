#include "platform/files/user_file_writer.h"

#include <QDir>
#include <QSaveFile>

#if defined(Q_OS_WIN)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#elif defined(Q_OS_UNIX)
#include <unistd.h>
#endif

#include <algorithm>

namespace {

constexpr qint64 kChunk = 64 * 1024;

struct Fault {
    FileWriteStep step = FileWriteStep::Done;
    QString detail;
};
Fault& fault() {
    static Fault f;
    return f;
}

bool faultAt(FileWriteStep step) {
    return fault().step == step;
}

FileWriteResult failed(const QString& path, FileWriteStep step, const QString& detail) {
    return {step, QDir::toNativeSeparators(path),
            faultAt(step) && !fault().detail.isEmpty() ? fault().detail : detail};
}

// Brings what the system holds of the open file to the disk. Qt's own sync inside commit()
// ignores a failure, so it is done and checked here first.
bool syncToDisk(QFileDevice& file) {
    if (faultAt(FileWriteStep::Sync)) return false;
    const int fd = file.handle();
    if (fd < 0) return file.flush(); // no system handle to sync: Qt's own sync must do
#if defined(Q_OS_WIN)
    const intptr_t os = _get_osfhandle(fd);
    return os != -1 && FlushFileBuffers(reinterpret_cast<HANDLE>(os)) != 0;
#elif defined(Q_OS_UNIX)
    return ::fsync(fd) == 0;
#else
    return file.flush();
#endif
}

// Writes all bytes in chunks; false at the first refused or short write. An injected full
// disk lets the first half through, as a real one cuts a file short.
bool writeAll(QFileDevice& file, const QByteArray& bytes) {
    const qint64 stop = faultAt(FileWriteStep::Write) ? bytes.size() / 2 : bytes.size();
    for (qint64 done = 0; done < stop;) {
        const qint64 part = std::min(kChunk, stop - done);
        if (file.write(bytes.constData() + done, part) != part) return false;
        done += part;
    }
    return stop == bytes.size() && file.flush();
}

} // namespace

FileWriteResult WriteUserFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Unbuffered: a refused write shows at once, never later in a flush inside commit().
    if (faultAt(FileWriteStep::Open) || !file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(path, FileWriteStep::Open, file.errorString());
    if (!writeAll(file, bytes)) {
        const QString why = file.errorString();
        file.cancelWriting();
        return failed(path, FileWriteStep::Write, why);
    }
    if (!syncToDisk(file)) {
        const QString why = file.errorString();
        file.cancelWriting();
        return failed(path, FileWriteStep::Sync, why);
    }
    if (faultAt(FileWriteStep::Rename) || !file.commit())
        return failed(path, FileWriteStep::Rename, file.errorString());
    return {};
}

UserFileStream::UserFileStream() = default;
UserFileStream::~UserFileStream() = default;
UserFileStream::UserFileStream(UserFileStream&&) noexcept = default;
UserFileStream& UserFileStream::operator=(UserFileStream&&) noexcept = default;

FileWriteResult UserFileStream::start(const QString& path, const QByteArray& first) {
    if (FileWriteResult made = WriteUserFile(path, first); !made.ok()) return made;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return failed(path, FileWriteStep::Open, file->errorString());
    m_file = std::move(file);
    return {};
}

FileWriteResult UserFileStream::append(const QByteArray& bytes) {
    if (!m_file) return {};
    if (writeAll(*m_file, bytes)) return {};
    const FileWriteResult result =
        failed(m_file->fileName(), FileWriteStep::Write, m_file->errorString());
    close();
    return result;
}

void UserFileStream::close() {
    m_file.reset();
}

bool UserFileStream::isOpen() const {
    return m_file != nullptr;
}

QString UserFileStream::path() const {
    return m_file ? m_file->fileName() : QString();
}

void SetUserFileFault(FileWriteStep step, const QString& detail) {
    fault() = {step, detail};
}
