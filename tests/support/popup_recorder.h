// Popups answered by the test instead of real dialogs, each recorded with the program's state at
// the moment it was shown.
#pragma once

#include "platform/ui/form_popup.h"
#include "platform/ui/ui_runtime.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct RecordedPopup {
    PopupKind kind = PopupKind::Message;
    std::string title;
    std::string text;
    std::string directory;   // file selection: the default folder
    std::string filePattern; // file selection: the pattern of names offered
    int buttonMode = VAL_LOAD_BUTTON;
    int busBusy = 0;
    int driverLinked = 0;
    int comOpen = 0;
    double progress = -1.0; // the download progress bar; -1 when no progress window is shown
};

// Becomes the user-interface layer's popup handler: records every popup and answers it.
class PopupRecorder {
public:
    // Installs the recorder as the layer's popup handler; stopRecording() restores the real
    // dialogs.
    void startRecording();
    void stopRecording();

    std::vector<RecordedPopup> popups;   // every popup shown, in order
    int confirmAnswer = 1;               // the answer to confirmation popups
    std::deque<std::string> fileAnswers; // paths chosen in file dialogs in turn; none: cancelled
    std::vector<FormRequest> forms;      // every form shown, in order
    // The values entered in forms in turn; none: confirmed as shown. confirmAnswer 0 cancels.
    std::deque<std::vector<std::string>> formAnswers;
    // Runs at each popup once it is recorded, while it is still open.
    std::function<void(const RecordedPopup&)> onPopup;

private:
    PopupAnswer record(const PopupRequest& request);
    std::optional<std::vector<std::string>> recordForm(const FormRequest& request);
};
