// A capture as CSV: comment lines (#) with the figures, a row of names, a row of units, then
// one row per sample: time in ms, channel A, channel B. Comma separated, '.' decimal point.
#pragma once

#include "captures/capture.h"

#include <QString>
#include <QStringList>

// timeName: the time column's name in the language in force; notes: lines written as
// comments before the header (the step-response figures).
QString CaptureToCsv(const Capture& capture, const QString& timeName,
                     const QStringList& notes = {});

// Reads CSV written by CaptureToCsv back into channels (names, units, samples) and the sample
// spacing; false with a message for text that is not such a table.
bool CsvToCapture(const QString& text, Capture* capture, QString* error);
