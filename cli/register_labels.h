// The labels the window gives the registers, for the command line: the window definition file
// says which field shows a register, the language file how that field is labelled. Reads both
// with QtCore and the language-file reader only, so morvex needs no window library.
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

class RegisterLabels {
public:
    // Reads the window definition and the language file of language ("de" or "en") from
    // folder. Returns why not, or an empty text.
    QString load(const QString& folder, const QString& language);
    // The label of field ctrl on page (0 the main window, 1..6 the parameter pages), or empty.
    QString label(int page, int ctrl) const;
    // The value as the field shows it: a ring's item with its value ("CW/CCW (1)"), else the
    // number.
    QString valueText(int page, int ctrl, int value) const;

private:
    struct Field {
        QString label;
        QStringList items;       // a ring's item labels, in order
        std::vector<int> values; // and their values
    };
    std::map<std::pair<int, int>, Field> m_fields;
};

// The folder of Vortana_Morvex.uir and the language files: beside morvex, else
// ../share/vortana-morvex/ from its folder (as the tool looks for them).
QString CliResourceFolder();
// "de" or "en": the option when given, else the language of the environment (LC_ALL,
// LC_MESSAGES, LANG in that order; German when it names German, English otherwise).
QString CliLanguage(const QString& option);
