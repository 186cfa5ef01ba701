// morvex: the parameters of a drive from the command line, for scripts and production lines.
#include "cli/cli_commands.h"
#include "cli/cli_options.h"
#include "cli/exit_codes.h"
#include "state/link_flags.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("morvex"));
    LangEnglish = 1; // the command line speaks English, the reasons for a failed write too
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    QString error;
    const std::optional<CliOptions> options = ParseCliOptions(arguments, error);
    if (!options) {
        std::fprintf(stderr, "morvex: %s\n%s", error.toLocal8Bit().constData(),
                     CliUsage().toLocal8Bit().constData());
        return kExitUsage;
    }
    if (options->help) {
        std::fputs(CliUsage().toLocal8Bit().constData(), stdout);
        return kExitOk;
    }
    return RunCliCommand(*options);
}
