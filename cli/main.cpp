// morvex: the parameters of a drive from the command line, for scripts and production lines.
#include "cli/cli_commands.h"
#include "cli/cli_options.h"
#include "cli/cli_output.h"
#include "cli/exit_codes.h"
#include "platform/print/print_application.h"
#include "state/link_flags.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <cstdio>
#include <memory>

namespace {

// Whether the command line asks for the report, which draws and so needs the printing
// application; every other command runs on the plain core application.
bool wantsReport(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString error;
    const std::optional<CliOptions> options = ParseCliOptions(arguments, error);
    return options && options->command == QStringLiteral("report");
}

} // namespace

int main(int argc, char** argv) {
    const std::unique_ptr<QCoreApplication> app =
        wantsReport(argc, argv) ? MakePrintApplication(argc, argv)
                                : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("morvex"));
    LangEnglish = 1; // the command line speaks English, the reasons for a failed write too
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const CliOutput out(WantsJson(arguments));
    QString error;
    const std::optional<CliOptions> options = ParseCliOptions(arguments, error);
    if (!options) {
        out.fail(kExitUsage, error);
        if (!out.json()) std::fputs(CliUsage().toLocal8Bit().constData(), stderr);
        return kExitUsage;
    }
    if (options->help) {
        out.line(CliUsage().chopped(1)); // without its last line end: line() adds one
        out.result(QJsonObject{{"usage", CliUsage()}}, kExitOk);
        return kExitOk;
    }
    return RunCliCommand(*options, out);
}
