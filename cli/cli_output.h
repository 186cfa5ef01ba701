// What morvex prints: text for people on standard output, or one JSON object for scripts;
// errors on standard error; a progress line on standard error when it is a terminal.
#pragma once

#include <QJsonObject>
#include <QString>

class CliOutput {
public:
    explicit CliOutput(bool json);

    bool json() const { return m_json; }
    // A line of text for people (nothing in JSON mode).
    void line(const QString& text) const;
    // The result object with its exit code as "exitCode" (JSON mode only). Every run prints
    // exactly one object: a result or an error.
    void result(QJsonObject object, int exitCode) const;
    // An error: a line on standard error, and in JSON mode {"error": ..., "exitCode": ...}.
    int fail(int exitCode, const QString& message) const;
    // "what done/total" rewritten in place on a terminal's standard error; done == total ends it.
    void progress(const QString& what, int done, int total) const;

private:
    bool m_json;
    bool m_terminal;
};
