#include "localization/file_write_text.h"

#include "localization/message_texts.h"

namespace {

const MessageText& stepText(FileWriteStep step) {
    switch (step) {
    case FileWriteStep::Open:
        return texts::kWriteStepOpen;
    case FileWriteStep::Sync:
        return texts::kWriteStepSync;
    case FileWriteStep::Rename:
        return texts::kWriteStepRename;
    default:
        return texts::kWriteStepWrite;
    }
}

} // namespace

std::string FileWriteProblem(const FileWriteResult& result) {
    if (result.ok()) return {};
    std::string text = result.path.toStdString() + "\n" + Tr(stepText(result.step));
    if (!result.detail.isEmpty()) text += ": " + result.detail.toStdString();
    return text;
}

QString WrittenOrWhy(const FileWriteResult& result) {
    if (result.ok()) return {};
    QString text =
        result.path + QStringLiteral(": ") + QString::fromUtf8(Tr(stepText(result.step)));
    if (!result.detail.isEmpty()) text += QStringLiteral(": ") + result.detail;
    return text;
}
