/*
 * Stores each popup or form request and returns the answer the test prepared. Both handlers
 * capture this recorder, so stopRecording() must run before it is destroyed.
 */
#include "support/popup_recorder.h"

#include "state/control_ids.h"
#include "state/link_flags.h"
#include "state/window_handles.h"

void PopupRecorder::startRecording() {
    SetPopupHandler([this](const PopupRequest& request) { return record(request); });
    SetFormPopupHandler([this](const FormRequest& request) { return recordForm(request); });
}

void PopupRecorder::stopRecording() {
    SetPopupHandler({});
    SetFormPopupHandler({});
}

std::optional<std::vector<std::string>> PopupRecorder::recordForm(const FormRequest& request) {
    forms.push_back(request);
    // A cancelled form uses up no entry of formAnswers; the next confirmed form gets it.
    if (confirmAnswer == 0) return std::nullopt;
    std::vector<std::string> values;
    if (!formAnswers.empty()) {
        values = formAnswers.front();
        formAnswers.pop_front();
    }
    return values;
}

PopupAnswer PopupRecorder::record(const PopupRequest& request) {
    // Filled by position, so the order must match the members of RecordedPopup. The progress is
    // left out and stays -1 unless a progress window is open.
    RecordedPopup popup{request.kind,      request.title,    request.text,
                        request.directory, request.fileSpec, request.buttonMode,
                        BusBusy,           DriverLinked,     ComOpen};
    if (ProgressPopup > 0) GetCtrlVal(ProgressPopup, PROGRESS_BAR, &popup.progress);
    popups.push_back(popup);
    // Runs before the answer is built, so it can still change confirmAnswer or fileAnswers for
    // this popup.
    if (onPopup) onPopup(popup);
    PopupAnswer answer;
    answer.confirm = confirmAnswer;
    if (request.kind == PopupKind::FileSelect && !fileAnswers.empty()) {
        answer.path = fileAnswers.front();
        fileAnswers.pop_front();
    }
    return answer;
}
