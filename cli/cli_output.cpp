/*
 * Prints for one of two readers, fixed when CliOutput is made: line speaks only outside JSON mode
 * and result only inside it, so a command can call both and standard output carries one form. fail
 * and progress write to standard error in either mode.
 */
#include "cli/cli_output.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QStringList>

#include <cstdio>

namespace {

// Whether standard error is a terminal: the link of its descriptor names a terminal device.
// Where the system shows no such link, no progress line is drawn.
bool standardErrorIsTerminal() {
    const QString device = QFileInfo(QStringLiteral("/proc/self/fd/2")).symLinkTarget();
    const QStringList terminals{QStringLiteral("/dev/pts/"), QStringLiteral("/dev/tty"),
                                QStringLiteral("/dev/console")};
    for (const QString& terminal : terminals)
        if (device.startsWith(terminal)) return true;
    return false;
}

} // namespace

CliOutput::CliOutput(bool json) : m_json(json), m_terminal(standardErrorIsTerminal()) {}

void CliOutput::line(const QString& text) const {
    if (m_json) return;
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    // Flushed at once, since a piped standard output is otherwise held back until its buffer
    // fills.
    std::fflush(stdout);
}

void CliOutput::result(QJsonObject object, int exitCode) const {
    if (!m_json) return;
    // object is a copy, so the caller's stays as it was; an "exitCode" already in it is replaced.
    object.insert(QStringLiteral("exitCode"), exitCode);
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int CliOutput::fail(int exitCode, const QString& message) const {
    std::fprintf(stderr, "morvex: %s\n", message.toLocal8Bit().constData());
    result(QJsonObject{{"error", message}}, exitCode);
    return exitCode;
}

void CliOutput::progress(const QString& what, int done, int total) const {
    if (!m_terminal) return;
    std::fprintf(stderr, "\r%s %d/%d", what.toLocal8Bit().constData(), done, total);
    // The line stays open until done reaches total, so the next call can overwrite it from its
    // start.
    if (done >= total) std::fputc('\n', stderr);
    std::fflush(stderr);
}
