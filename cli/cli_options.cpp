#include "cli/cli_options.h"

namespace {

bool takeValue(const QStringList& args, qsizetype& i, QString& value, QString& error) {
    if (i + 1 >= args.size()) {
        error = QStringLiteral("%1 needs a value").arg(args[i]);
        return false;
    }
    value = args[++i];
    return true;
}

bool parseBaud(const QString& text, int& baud, QString& error) {
    bool ok = false;
    baud = text.toInt(&ok);
    if (!ok || baud <= 0) error = QStringLiteral("bad baud rate %1").arg(text);
    return ok && baud > 0;
}

} // namespace

std::optional<CliOptions> ParseCliOptions(const QStringList& args, QString& error) {
    CliOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        QString value;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--all") {
            options.all = true;
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg == "--no-backup") {
            options.noBackup = true;
        } else if (arg == "--port") {
            if (!takeValue(args, i, options.port, error)) return std::nullopt;
        } else if (arg == "--baud") {
            if (!takeValue(args, i, value, error) || !parseBaud(value, options.baudRate, error))
                return std::nullopt;
        } else if (arg.startsWith("--")) {
            error = QStringLiteral("unknown option %1").arg(arg);
            return std::nullopt;
        } else if (options.command.isEmpty()) {
            options.command = arg;
        } else {
            options.files.append(arg);
        }
    }
    return options;
}

QString CliUsage() {
    return QStringLiteral(
        "Usage: morvex COMMAND [options] [FILE...]\n"
        "Reads, writes, compares and backs up the parameters of a Vortana Morvex drive, without\n"
        "a window. The serial port is taken only while a command works.\n"
        "\n"
        "Commands:\n"
        "  ports                          list the serial ports and their numbers\n"
        "  identify --port P              show the drive's device code and version\n"
        "  read --port P FILE             save the drive's parameters (registers 0..89) to FILE\n"
        "  write --port P FILE            download FILE to the drive, after a backup of the\n"
        "                                 drive's parameters (command registers never written)\n"
        "  compare --port P FILE          compare the drive's parameters with FILE\n"
        "  compare FILE1 FILE2            compare two parameter files\n"
        "  backup --port P DIR            save the drive's parameters with a sidecar into DIR\n"
        "\n"
        "Options:\n"
        "  --port P      port number (as the tool counts them) or device path\n"
        "  --baud B      line speed in bit/s (default 9600)\n"
        "  --json        output for scripts: one JSON object on standard output\n"
        "  --all         compare: list equal registers too\n"
        "  --force       write: download a file whose device code is not the drive's\n"
        "  --no-backup   write: no backup first\n"
        "  -h, --help    this text\n"
        "\n"
        "Exit codes:\n"
        "  0  done (compare: the parameter sets are equal)\n"
        "  1  compare: the parameter sets differ\n"
        "  2  bad command line\n"
        "  3  no drive: the port cannot be opened, or no or a bad answer\n"
        "  4  unknown device: the drive's device code is not 2049..2053\n"
        "  5  write refused: by the drive, or the file is for another device code\n"
        "  6  file error: cannot be read or written, or not a 360-byte parameter file\n"
        "  7  the backup before a write could not be taken; nothing was written\n");
}
