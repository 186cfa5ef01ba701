// The words the commissioning report gives a capture, in the language in force: the same from
// the window and from morvex report.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The lines before the capture's channels: "Taken: yyyy-MM-dd HH:mm:ss" and
// "Sample spacing: <ms> ms".
QStringList CaptureTakenLines(const QDateTime& taken, double msPerSample);
// The name of the time axis of a capture's chart: "Time (ms)".
QString CaptureTimeAxisName();
