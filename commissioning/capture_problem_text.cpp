/*
 * Tries the table's English patterns in order, word for word or with one number slot, and gives
 * back the paired text in the language in force.
 */
#include "commissioning/capture_problem_text.h"

#include "localization/capture_texts.h"

#include <QRegularExpression>

QString CaptureProblemText(const QString& readerWords) {
    for (const capture_texts::CaptureProblemWords& problem : capture_texts::kCaptureProblems) {
        const QString pattern = QString::fromUtf8(problem.reader);
        const QString shown = QString::fromUtf8(Tr(problem.text));
        if (!pattern.contains(QLatin1String("%1"))) {
            if (readerWords == pattern) return shown;
            continue;
        }
        // "sample line %1 is damaged": the number goes over into the shown text.
        const qsizetype at = pattern.indexOf(QLatin1String("%1"));
        const QRegularExpression expression(
            QLatin1Char('^') + QRegularExpression::escape(pattern.left(at)) +
            QLatin1String("(\\d+)") + QRegularExpression::escape(pattern.mid(at + 2)) +
            QLatin1Char('$'));
        const QRegularExpressionMatch match = expression.match(readerWords);
        if (match.hasMatch()) return shown.arg(match.captured(1));
    }
    return readerWords;
}
