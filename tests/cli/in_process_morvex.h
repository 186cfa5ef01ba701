// morvex's commands run in the test process: the command line parsed and the command run as
// main() runs it, standard output and standard error caught in files meanwhile. For the
// commands' own logic in simulated time; the executable's runs (cli_test.cpp) show that main()
// hands on what a command returns and prints.
#pragma once

#include "cli/cli_commands.h"
#include "cli/cli_options.h"
#include "cli/cli_output.h"
#include "cli/exit_codes.h"
#include "cli_run.h"
#include "state/link_flags.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdio>
#include <optional>

namespace in_process {

inline QString readBack(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(file.readAll());
}

} // namespace in_process

// Runs `morvex arguments...` in this process. Standard output and error (descriptors 1 and 2)
// go to files of their own while the command runs, so the command sees no terminal, as in the
// executable's runs through a pipe.
inline CliRun RunMorvexInProcess(const QStringList& arguments) {
    CliRun run;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        ADD_FAILURE() << "no folder for the output";
        return run;
    }
    const QString outPath = dir.filePath(QStringLiteral("out"));
    const QString errPath = dir.filePath(QStringLiteral("err"));
    QFile outFile(outPath);
    QFile errFile(errPath);
    if (!outFile.open(QIODevice::WriteOnly) || !errFile.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot catch the output";
        return run;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = ::dup(STDOUT_FILENO);
    const int savedErr = ::dup(STDERR_FILENO);
    ::dup2(outFile.handle(), STDOUT_FILENO);
    ::dup2(errFile.handle(), STDERR_FILENO);
    {
        const int english = LangEnglish;
        LangEnglish = 1; // as main() sets it
        const CliOutput out(WantsJson(arguments));
        QString error;
        const std::optional<CliOptions> options = ParseCliOptions(arguments, error);
        run.exitCode = options ? RunCliCommand(*options, out) : out.fail(kExitUsage, error);
        LangEnglish = english;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut, STDOUT_FILENO);
    ::dup2(savedErr, STDERR_FILENO);
    ::close(savedOut);
    ::close(savedErr);
    outFile.close();
    errFile.close();
    run.out = in_process::readBack(outPath);
    run.err = in_process::readBack(errPath);
    return run;
}
