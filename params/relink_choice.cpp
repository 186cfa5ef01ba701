#include "params/relink_choice.h"

#include "localization/message_texts.h"
#include "params/change_guard.h"
#include "params/display_refresh.h"
#include "params/parameter_download.h"
#include "platform/ui/ui_runtime.h"

#include <QString>

#include <algorithm>
#include <string>

namespace {

// The parameter block a relink reads, without the live values (2..9).
constexpr int kBlockFirst = 10;
constexpr int kBlockLast = 91;
// More lines would not fit a question.
constexpr size_t kListedAtMost = 12;

LastBackupSource& backupSource() {
    static LastBackupSource source;
    return source;
}

std::string wordText(int32_t value) {
    return std::to_string(value & 0xFFFF);
}

std::string differenceLines(const RegisterValues& page, const RegisterValues& drive,
                            const std::vector<int>& differing) {
    const std::optional<FileRegisters> backup =
        backupSource() ? backupSource()() : std::optional<FileRegisters>{};
    std::string lines;
    for (size_t i = 0; i < differing.size() && i < kListedAtMost; ++i) {
        const int reg = differing[i];
        const std::string backupText = backup && reg < kFileRegisterCount
                                           ? wordText((*backup)[reg])
                                           : std::string(Tr(texts::kNoBackupValue));
        lines += "R" + std::to_string(reg) + ": " + wordText(page[reg]) + " / " +
                 wordText(drive[reg]) + " / " + backupText + "\n";
    }
    if (differing.size() > kListedAtMost) lines += "…\n";
    return lines;
}

bool ask(const MessagePair& question, const std::string& detail = {}) {
    const QString asked = QString::fromUtf8(Tr(question.text));
    const std::string text =
        (detail.empty() ? asked : asked.arg(QString::fromStdString(detail))).toStdString();
    return ConfirmPopup(Tr(question.title), text.c_str()) == 1;
}

// The image takes the drive's parameter block: it is what the drive holds.
void imageFromDrive(const RegisterValues& drive) {
    std::copy(drive.begin() + kBlockFirst, drive.begin() + kBlockLast + 1,
              MB_Data.begin() + kBlockFirst);
}

RelinkChoice writePages(const RegisterValues& page, const RegisterValues& drive,
                        const std::vector<int>& differing) {
    imageFromDrive(drive); // the backup stores what the drive holds before the write
    if (!ChangeMayGoAhead({ChangeKind::Download, -1, {}, {}})) {
        UpdateParameterDisplay();
        return RelinkChoice::Kept;
    }
    FileRegisters set{};
    std::copy_n(page.begin(), kFileRegisterCount, set.begin());
    DownloadParameterRegisters(set, differing);
    return RelinkChoice::WrotePages;
}

} // namespace

void SetLastBackupSource(LastBackupSource source) {
    backupSource() = std::move(source);
}

RelinkChoice OfferRelinkChoice(const RegisterValues& page, const RegisterValues& drive,
                               const std::vector<int>& differing) {
    if (differing.empty()) return RelinkChoice::Kept;
    if (ask(texts::kRelinkChoice, differenceLines(page, drive, differing))) {
        imageFromDrive(drive);
        UpdateParameterDisplay();
        return RelinkChoice::TookDrive;
    }
    if (ask(texts::kRelinkWritePages)) return writePages(page, drive, differing);
    return RelinkChoice::Kept;
}
