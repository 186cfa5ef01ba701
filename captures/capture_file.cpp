/*
 * Writes a capture as a one-line JSON header followed by one text line per sample, and reads it
 * back. The header carries the settings, channel names, parameters and the sample count, which
 * tells the reader how many lines to expect. Reading checks the header first, with limits on
 * channels, samples and parameters, and only then parses the sample lines. The result is built in
 * a local capture and handed over at the end, so a refused file leaves the caller's capture as it
 * was.
 */
#include "captures/capture_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>

namespace {

constexpr const char* kFormatName = "vortana-morvex-capture";
constexpr int kMaxParameters = 900;

QString kindName(CaptureKind kind) {
    return kind == CaptureKind::StepTest ? QStringLiteral("step-test")
                                         : QStringLiteral("recording");
}

QJsonObject header(const Capture& capture) {
    QJsonArray channels;
    for (const CaptureChannel& channel : capture.channels) {
        channels.append(QJsonObject{{QStringLiteral("name"), channel.name},
                                    {QStringLiteral("unit"), channel.unit}});
    }
    QJsonArray selections;
    for (int value : capture.selections)
        selections.append(value);
    QJsonArray parameters;
    for (int32_t value : capture.parameters)
        parameters.append(value);
    // The first channel sets the sample count. CaptureToFileText derives its line count in the
    // same way, and the two must agree or the reader finds too few lines.
    const size_t samples = capture.channels.empty() ? 0 : capture.channels.front().samples.size();
    return QJsonObject{
        {QStringLiteral("format"), QLatin1String(kFormatName)},
        {QStringLiteral("version"), kCaptureFileVersion},
        {QStringLiteral("kind"), kindName(capture.kind)},
        {QStringLiteral("time"), capture.time.toString(Qt::ISODate)},
        {QStringLiteral("msPerSample"), capture.msPerSample},
        {QStringLiteral("sampleTime"), capture.sampleTime},
        {QStringLiteral("selections"), selections},
        {QStringLiteral("channels"), channels},
        {QStringLiteral("samples"), static_cast<qint64>(samples)},
        {QStringLiteral("parameterSource"), capture.parameterSource},
        {QStringLiteral("parameters"), parameters},
    };
}

// Returns false every time, so a check can store its message and leave in one statement.
bool fail(QString* error, const QString& message) {
    *error = message;
    return false;
}

bool readHeader(const QJsonObject& h, Capture* capture, int* sampleCount, QString* error) {
    if (h.value(QStringLiteral("format")).toString() != QLatin1String(kFormatName))
        return fail(error, QStringLiteral("not a capture file"));
    // A missing or non-numeric version reads as 0 and is refused as well.
    if (h.value(QStringLiteral("version")).toInt() != kCaptureFileVersion)
        return fail(error, QStringLiteral("unknown capture file version"));
    const QString kind = h.value(QStringLiteral("kind")).toString();
    if (kind != kindName(CaptureKind::Recording) && kind != kindName(CaptureKind::StepTest))
        return fail(error, QStringLiteral("unknown capture kind"));
    capture->kind =
        kind == kindName(CaptureKind::StepTest) ? CaptureKind::StepTest : CaptureKind::Recording;
    // Qt::ISODate holds whole seconds, so fractions of a second do not survive a round trip.
    capture->time = QDateTime::fromString(h.value(QStringLiteral("time")).toString(), Qt::ISODate);
    capture->msPerSample = h.value(QStringLiteral("msPerSample")).toDouble();
    // Files written before the spacing was kept as a decimal hold the float gain widened
    // (0.05000000074505806): read as the decimal it stands for.
    if (static_cast<double>(static_cast<float>(capture->msPerSample)) == capture->msPerSample)
        capture->msPerSample = DecimalSpacing(capture->msPerSample);
    // A missing spacing reads as 0 and is refused here, so an accepted capture has a finite
    // spacing above zero.
    if (!std::isfinite(capture->msPerSample) || capture->msPerSample <= 0.0)
        return fail(error, QStringLiteral("bad sample spacing"));
    capture->sampleTime = h.value(QStringLiteral("sampleTime")).toInt();
    capture->selections.clear();
    for (const QJsonValue& v : h.value(QStringLiteral("selections")).toArray())
        capture->selections.push_back(v.toInt());
    const QJsonArray channels = h.value(QStringLiteral("channels")).toArray();
    if (channels.isEmpty() || channels.size() > kMaxCaptureChannels)
        return fail(error, QStringLiteral("bad channel list"));
    capture->channels.clear();
    for (const QJsonValue& v : channels) {
        const QJsonObject c = v.toObject();
        capture->channels.push_back({c.value(QStringLiteral("name")).toString(),
                                     c.value(QStringLiteral("unit")).toString(),
                                     {}});
    }
    // The default of -1 makes a missing or non-integer count fail the range check instead of
    // passing as an empty capture. The upper limit is checked before any sample line is parsed,
    // and it also keeps the cast to int in range.
    const qint64 samples = h.value(QStringLiteral("samples")).toInteger(-1);
    if (samples < 0 || samples > kMaxCaptureSamples)
        return fail(error, QStringLiteral("bad sample count"));
    *sampleCount = static_cast<int>(samples);
    const QJsonArray parameters = h.value(QStringLiteral("parameters")).toArray();
    if (parameters.size() > kMaxParameters)
        return fail(error, QStringLiteral("too many parameters"));
    capture->parameters.clear();
    for (const QJsonValue& v : parameters)
        capture->parameters.push_back(v.toInt());
    capture->parameterSource = h.value(QStringLiteral("parameterSource")).toString();
    return true;
}

} // namespace

QByteArray CaptureToFileText(const Capture& capture) {
    QByteArray out = QJsonDocument(header(capture)).toJson(QJsonDocument::Compact);
    out += '\n';
    const size_t samples = capture.channels.empty() ? 0 : capture.channels.front().samples.size();
    for (size_t i = 0; i < samples; ++i) {
        QByteArray line;
        for (const CaptureChannel& channel : capture.channels) {
            if (!line.isEmpty()) line += ' ';
            // A channel shorter than the first is filled with 0.0, so each line has one value per
            // channel, as the reader demands.
            const double v = i < channel.samples.size() ? channel.samples[i] : 0.0;
            // Seventeen significant digits are enough for a double to be read back to exactly the
            // same value.
            line += QLocale::c().toString(v, 'g', 17).toLatin1();
        }
        out += line + '\n';
    }
    return out;
}

bool CaptureFromFileText(const QByteArray& text, Capture* capture, QString* error) {
    // Splitting an empty text still gives one empty element, so front() is valid and the JSON
    // check refuses it.
    const QList<QByteArray> lines = text.split('\n');
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(lines.front(), &parseError);
    if (doc.isNull() || !doc.isObject())
        return fail(error, QStringLiteral("line 1 is no JSON header"));
    Capture read;
    int sampleCount = 0;
    if (!readHeader(doc.object(), &read, &sampleCount, error)) return false;
    // The final line break adds an empty last element, and lines beyond the count are ignored.
    // With 2 samples at least 3 elements are needed, and a complete file splits into 4.
    if (lines.size() < sampleCount + 1)
        return fail(error, QStringLiteral("the file ends before its samples"));
    for (int i = 0; i < sampleCount; ++i) {
        const QList<QByteArray> fields = lines[i + 1].trimmed().split(' ');
        if (fields.size() != static_cast<qsizetype>(read.channels.size()))
            return fail(error, QStringLiteral("sample line %1 is damaged").arg(i + 2));
        for (size_t c = 0; c < read.channels.size(); ++c) {
            bool ok = false;
            const double v = QLocale::c().toDouble(QString::fromLatin1(fields[c]), &ok);
            if (!ok || !std::isfinite(v))
                return fail(error, QStringLiteral("sample line %1 is damaged").arg(i + 2));
            read.channels[c].samples.push_back(v);
        }
    }
    *capture = std::move(read);
    return true;
}
