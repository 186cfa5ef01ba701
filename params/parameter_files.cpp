#include "params/parameter_files.h"

#include "localization/file_write_text.h"
#include "localization/message_texts.h"
#include "params/change_guard.h"
#include "params/display_refresh.h"
#include "params/parameter_download.h"
#include "params/parameter_file_format.h"
#include "platform/files/user_file_writer.h"
#include "platform/ui/ui_runtime.h"
#include "state/link_flags.h"
#include "state/register_image.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {

constexpr const char* kFileSpec = "*.qxcfg";
constexpr const char* kFileTypes = "datafile";

void showFileProblem(const MessageText& message, const QString& path) {
    const std::string text = std::string(Tr(message)) + "\n" + path.toStdString();
    MessagePopup(Tr(texts::kFileProblemTitle), text.c_str());
}

// "C:\" where the machine has it, else the user's home folder.
std::string defaultDirectory() {
    const QFileInfo windowsRoot(QStringLiteral("C:\\"));
    if (windowsRoot.isAbsolute() && windowsRoot.isDir()) return "C:\\";
    return QDir::toNativeSeparators(QDir::homePath()).toStdString();
}

// The file the user chose, or nothing when the dialog was cancelled.
std::optional<QString> chooseFile(const char* title, int buttonMode) {
    std::array<char, 4096> path{};
    const int chosen =
        FileSelectPopup(defaultDirectory().c_str(), kFileSpec, kFileTypes, title, buttonMode, 0, 0,
                        1, 0, path.data(), static_cast<int>(path.size()));
    if (chosen <= 0 || path[0] == '\0') return std::nullopt;
    return QString::fromUtf8(path.data());
}

FileRegisters imageRegisters() {
    FileRegisters entries{};
    std::copy_n(MB_Data.begin(), kFileRegisterCount, entries.begin());
    return entries;
}

// Writes the file through the user-file writer, so a failed save leaves an existing file whole.
// Returns false after telling the user what went wrong.
bool writeParameterFile(const QString& path) {
    const ParameterFileBytes bytes = EncodeParameterFile(imageRegisters());
    const FileWriteResult written = WriteUserFile(
        path, QByteArray(reinterpret_cast<const char*>(bytes.data()), kParameterFileSize));
    if (written.ok()) return true;
    const std::string text =
        std::string(Tr(texts::kFileCannotWrite)) + "\n" + FileWriteProblem(written);
    MessagePopup(Tr(texts::kFileProblemTitle), text.c_str());
    return false;
}

// The file's values laid over the image's registers 0..89; nothing after the first 360 bytes
// is read. Opened for reading only, so a read-only file loads. Nothing after telling the user.
std::optional<FileRegisters> readParameterFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showFileProblem(texts::kFileCannotOpen, path);
        return std::nullopt;
    }
    ParameterFileBytes bytes{};
    const qint64 got = file.read(reinterpret_cast<char*>(bytes.data()), kParameterFileSize);
    if (got < 0) {
        showFileProblem(texts::kFileCannotRead, path);
        return std::nullopt;
    }
    FileRegisters entries = imageRegisters();
    DecodeParameterFile(std::span<const uint8_t>(bytes.data(), static_cast<size_t>(got)), entries);
    return entries;
}

// A file for another device code than the linked drive's goes to the drive only when the user
// says so, as the command-line tool writes it only with --force. Returns whether it may go.
bool deviceCodeAccepted(const FileRegisters& entries) {
    if (DriverLinked != 1 || entries[0] == LinkedDeviceCode) return true;
    const std::string text = QString::fromUtf8(Tr(texts::kFileOtherDevice.text))
                                 .arg(entries[0])
                                 .arg(LinkedDeviceCode)
                                 .toStdString();
    return ConfirmPopup(Tr(texts::kFileOtherDevice.title), text.c_str()) == 1;
}

} // namespace

int SaveToDisk_CB(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    if (const std::optional<QString> path = chooseFile(Tr(texts::kSaveFileDialog), VAL_SAVE_BUTTON))
        writeParameterFile(*path);
    return 0;
}

int LoadFromDisk_CB(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    const std::optional<QString> path = chooseFile(Tr(texts::kLoadFileDialog), VAL_LOAD_BUTTON);
    if (!path) return 0;
    const std::optional<FileRegisters> entries = readParameterFile(*path);
    if (!entries || !deviceCodeAccepted(*entries)) return 0;
    // The backup before a download is taken from the image, so it comes before the file does.
    if (DriverLinked == 1 &&
        !ChangeMayGoAhead(
            {ChangeKind::Download, -1, QFileInfo(*path).absoluteFilePath().toStdString(), {}}))
        return 0;
    const FileRegisters driveHeld = imageRegisters();
    std::copy(entries->begin(), entries->end(), MB_Data.begin());
    UpdateParameterDisplay();
    DownloadParameters(*entries, driveHeld); // only with a drive linked
    return 0;
}
