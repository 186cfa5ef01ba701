#include "localization/file_write_text.h"

#include "localization/message_texts.h"
#include "state/link_flags.h"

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

// The system words its reasons in English ("No space left on device"): they go with the
// English message only; the German one says the step in German and nothing more.
bool systemWordsFit(const FileWriteResult& result) {
    return !result.detail.isEmpty() && LangEnglish == 1;
}

} // namespace

std::string FileWriteProblem(const FileWriteResult& result) {
    if (result.ok()) return {};
    std::string text = result.path.toStdString() + "\n" + Tr(stepText(result.step));
    if (systemWordsFit(result)) text += ": " + result.detail.toStdString();
    return text;
}

QString WrittenOrWhy(const FileWriteResult& result) {
    if (result.ok()) return {};
    QString text =
        result.path + QStringLiteral(": ") + QString::fromUtf8(Tr(stepText(result.step)));
    if (systemWordsFit(result)) text += QStringLiteral(": ") + result.detail;
    return text;
}
