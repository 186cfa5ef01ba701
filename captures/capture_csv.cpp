/*
 * Turns a capture into a CSV table and reads such a table back. Writing puts notes first, then a
 * row of names, a row of units and one row per sample, with the time column leading. Reading drops
 * the notes, takes the channel count from the header rows and recovers the sample spacing from the
 * time column. Both directions use the C locale, so the decimal point never clashes with the comma
 * between fields.
 */
#include "captures/capture_csv.h"

#include "captures/csv_field.h"

#include <QLocale>

namespace {

QString quoted(const QString& field) {
    return QString::fromStdString(CsvQuoted(field.toStdString()));
}

// Keeps at most ten significant digits, so 1234.56789012 is written as 1234.56789.
QString number(double value) {
    return QLocale::c().toString(value, 'g', 10);
}

// Splits one CSV row; fields may be quoted, with "" for a quote inside.
QStringList splitRow(const QString& line) {
    QStringList fields;
    QString field;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (inQuotes) {
            // Inside quotes a doubled quote stands for one quote character, and ++i skips its
            // second half. The test comes before the closing-quote case, which would otherwise end
            // the field early: "a""b" gives a"b.
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it, so it is added here; a row ending in a comma thus
    // yields an empty last field.
    fields << field;
    return fields;
}

} // namespace

QString CaptureToCsv(const Capture& capture, const QString& timeName, const QStringList& notes) {
    QString out;
    for (const QString& note : notes)
        out += QStringLiteral("# ") + note + QLatin1Char('\n');
    QStringList names{quoted(timeName)};
    QStringList units{quoted(QStringLiteral("ms"))};
    size_t rows = 0;
    for (const CaptureChannel& channel : capture.channels) {
        names << quoted(channel.name);
        units << quoted(channel.unit);
        // The longest channel sets the row count; a shorter one leaves its fields empty past its
        // end.
        rows = std::max(rows, channel.samples.size());
    }
    out += names.join(QLatin1Char(',')) + QLatin1Char('\n');
    out += units.join(QLatin1Char(',')) + QLatin1Char('\n');
    for (size_t i = 0; i < rows; ++i) {
        QStringList row{SampleTimeText(i, capture.msPerSample)};
        for (const CaptureChannel& channel : capture.channels)
            row << (i < channel.samples.size() ? number(channel.samples[i]) : QString());
        out += row.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return out;
}

bool CsvToCapture(const QString& text, Capture* capture, QString* error) {
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) { return line.startsWith(QLatin1Char('#')); });
    if (lines.size() < 2) {
        *error = QStringLiteral("no header rows");
        return false;
    }
    const QStringList names = splitRow(lines[0]);
    const QStringList units = splitRow(lines[1]);
    // A usable table has the time column and at least one channel, with a unit field for each
    // name.
    if (names.size() < 2 || units.size() != names.size()) {
        *error = QStringLiteral("the header rows do not match");
        return false;
    }
    // Column 0 is the time, so column c belongs to channel c - 1. Old channels and their samples
    // are replaced here.
    capture->channels.assign(names.size() - 1, {});
    for (qsizetype c = 1; c < names.size(); ++c)
        capture->channels[c - 1] = {names[c], units[c], {}};
    std::vector<double> times;
    for (qsizetype r = 2; r < lines.size(); ++r) {
        const QStringList fields = splitRow(lines[r]);
        if (fields.size() != names.size()) {
            *error = QStringLiteral("row %1 has %2 fields").arg(r + 1).arg(fields.size());
            return false;
        }
        for (qsizetype c = 0; c < fields.size(); ++c) {
            bool ok = false;
            const double value = QLocale::c().toDouble(fields[c], &ok);
            if (!ok) {
                *error = QStringLiteral("row %1: not a number").arg(r + 1);
                return false;
            }
            if (c == 0) {
                times.push_back(value);
            } else {
                capture->channels[c - 1].samples.push_back(value);
            }
        }
    }
    // The spacing is the step between the first two times: 0 and 0.15 give 0.15. With fewer than
    // two samples there is no step, and the value already in capture stays.
    capture->msPerSample = times.size() > 1 ? times[1] - times[0] : capture->msPerSample;
    return true;
}
