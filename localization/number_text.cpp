/*
 * Formats doubles with QString::number, which writes a decimal point, then turns it into a comma
 * unless LangEnglish is 1.
 */
#include "localization/number_text.h"

#include "state/link_flags.h"

#include <QString>

namespace {

// Any value other than 1 counts as German, 0 included.
bool german() {
    return LangEnglish != 1;
}

} // namespace

std::string LocalDecimals(std::string text) {
    if (!german()) return text;
    for (char& c : text)
        if (c == '.') c = ',';
    return text;
}

std::string NumberText(double value, int decimals) {
    return LocalDecimals(QString::number(value, 'f', decimals).toStdString());
}

std::string ShortNumberText(double value, int digits) {
    return LocalDecimals(QString::number(value, 'g', digits).toStdString());
}
