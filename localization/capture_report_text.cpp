/*
 * Builds the report's wording from texts looked up on every call, so no language is cached here.
 */
#include "localization/capture_report_text.h"

#include "localization/capture_texts.h"

using namespace capture_texts;

namespace {

QString tr(const MessageText& text) {
    return QString::fromUtf8(Tr(text));
}

} // namespace

QStringList CaptureTakenLines(const QDateTime& taken, double msPerSample) {
    // The spacing gets six significant digits without trailing zeros: 0.1234567 becomes 0.123457
    // and 2.0 becomes 2.
    return {tr(kTakenAt) + QStringLiteral(": ") +
                taken.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            tr(kSampleSpacing) + QStringLiteral(": ") + QString::number(msPerSample, 'g', 6) +
                QStringLiteral(" ms")};
}

QString CaptureTimeAxisName() {
    return tr(kTime) + QStringLiteral(" (ms)");
}
