// A form popup: a line of text above a few text fields, OK and Cancel. Like the other popups it
// is modal (timer ticks held back while it is open) and tests answer it through a handler.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A text field of a form; multiline for a longer note.
struct FormField {
    std::string label;
    std::string value;
    bool multiline = false;
};

// Shows the form; returns 1 with the values entered in fields, 0 when cancelled (or when there
// is no window system, a UiError).
int FormPopup(const char* title, const char* text, std::vector<FormField>* fields);

struct FormRequest {
    std::string title;
    std::string text;
    std::vector<FormField> fields; // as shown
};
// The values entered (fewer leave the rest as shown), or nothing when cancelled.
using FormHandler = std::function<std::optional<std::vector<std::string>>(const FormRequest&)>;
// Tests answer forms through a handler instead of a real dialog; an empty one restores it.
void SetFormPopupHandler(FormHandler handler);
