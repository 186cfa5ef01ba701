// Why a capture file was refused, in the language in force: the capture reader (which stands
// below the texts) words its reasons in English; this puts them into the user's language.
#pragma once

#include <QString>

// The reason in the language in force; a reason the table does not know stays as it is.
QString CaptureProblemText(const QString& readerWords);
