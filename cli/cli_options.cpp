/*
 * Turns the arguments into a CliOptions and then judges them against the command, in two separate
 * steps. ParseCliOptions walks the arguments once from left to right; takeOption handles one
 * option, moves the shared index past its value and notes its name in given. The helpers report
 * through a bool and an error text, and the first failure ends the parse. Parsing knows no
 * command, so "identify --force" parses well, and only CheckCommandArguments refuses it, by the
 * table in commandRules.
 */
#include "cli/cli_options.h"

#include <map>

namespace {

// An argument that is meant as an option: "-x", "--xyz" (a lone "-" is a name).
bool looksLikeOption(const QString& arg) {
    return arg.size() > 1 && arg.startsWith('-');
}

// The value after an option; an option in its place means the value is missing.
bool takeValue(const QStringList& args, qsizetype& i, QString& value, QString& error) {
    // A value that starts with a dash is refused here, so "--count -5" ends with "--count needs a
    // value" and never reaches parseCount. An empty argument passes, which is why the callers that
    // store free text check for emptiness themselves.
    if (i + 1 >= args.size() || looksLikeOption(args[i + 1])) {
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

// One baud rate, or a list separated by commas (linktest); the first is the baud rate.
bool parseBauds(const QString& text, CliOptions& options, QString& error) {
    // split keeps empty parts, so "9600," fails on its second part. It also returns at least one
    // part, so front() below has an element once the loop is through.
    for (const QString& part : text.split(QLatin1Char(','))) {
        int baud = 0;
        if (!parseBaud(part, baud, error)) return false;
        // Repeats are dropped and the order is kept: "115200,9600,115200" gives bauds {115200,
        // 9600} and baudRate 115200.
        if (!options.bauds.contains(baud)) options.bauds.append(baud);
    }
    options.baudRate = options.bauds.front();
    return true;
}

bool parseCount(const QString& text, int& count, QString& error) {
    constexpr int kMaxCount = 100000;
    bool ok = false;
    count = text.toInt(&ok);
    if (!ok || count < 1 || count > kMaxCount)
        error = QStringLiteral("--count takes 1..%1, not %2").arg(kMaxCount).arg(text);
    // The answer is read from error rather than from ok, so error must be empty on entry; a text
    // left there would refuse a good count.
    return error.isEmpty();
}

// Options that take a text value, and where it goes.
QString* textOption(const QString& arg, CliOptions& options) {
    // The map is built anew on each call because it holds pointers into the options passed in; a
    // static one would keep pointing at the fields of the first call's object.
    const std::map<QString, QString*> fields{
        {"--limits", &options.limits},         {"--out", &options.out},
        {"--customer", &options.customer},     {"--machine", &options.machine},
        {"--technician", &options.technician}, {"--steptest", &options.stepResult},
        {"--verify", &options.verifyResult}};
    const auto it = fields.find(arg);
    return it == fields.end() ? nullptr : it->second;
}

// Sets a switch (each option is taken once).
bool set(bool& flag) {
    flag = true;
    return true;
}

// One option at args[i] (taking its value). False with error set when it is unknown, repeated
// or lacks its value.
bool takeOption(const QStringList& args, qsizetype& i, CliOptions& options, QString& error) {
    const QString& arg = args[i];
    const bool isHelp = arg == "--help" || arg == "-h";
    // -h is noted as --help, so "-h --help" counts as a repeat and CheckCommandArguments has one
    // name to let through.
    const QString name = isHelp ? QStringLiteral("--help") : arg;
    if (options.given.contains(name)) {
        error = QStringLiteral("%1 is given more than once").arg(arg);
        return false;
    }
    options.given.append(name);
    QString value;
    if (isHelp) return set(options.help);
    if (arg == "--json") return set(options.json);
    if (arg == "--all") return set(options.all);
    if (arg == "--force") return set(options.force);
    if (arg == "--no-backup") return set(options.noBackup);
    if (arg == "--port") {
        if (!takeValue(args, i, options.port, error)) return false;
        // takeValue lets an empty argument through. Refusing it here keeps an empty port equal to
        // "no --port", on which CheckCommandArguments bases its choice of file count.
        if (options.port.isEmpty()) error = QStringLiteral("--port needs a value");
        return !options.port.isEmpty();
    }
    if (arg == "--lang") {
        if (!takeValue(args, i, options.language, error)) return false;
        // The match is exact, so "DE" is refused; without --lang the language stays empty.
        if (options.language == "de" || options.language == "en") return true;
        error = QStringLiteral("--lang takes de or en, not %1").arg(options.language);
        return false;
    }
    if (arg == "--fix") return set(options.fix);
    if (arg == "--baud")
        return takeValue(args, i, value, error) && parseBauds(value, options, error);
    if (arg == "--count")
        return takeValue(args, i, value, error) && parseCount(value, options.count, error);
    if (QString* field = textOption(arg, options)) {
        if (!takeValue(args, i, *field, error)) return false;
        if (field->isEmpty()) error = QStringLiteral("%1 needs a value").arg(arg);
        return !field->isEmpty();
    }
    // Reached only when no test above knew the name. A new option needs a branch here or an entry
    // in textOption, and a place in commandRules for each command that takes it.
    error = QStringLiteral("unknown option %1").arg(arg);
    return false;
}

// What each command takes besides --json and --help: its options, and its files with and
// without --port.
struct CommandRule {
    QStringList options;
    // The number of files must match exactly; -1 marks a way the command cannot run. compare has 1
    // and 2: the drive against one file, or two files against each other.
    int filesWithPort;
    int filesWithoutPort;
};

const std::map<QString, CommandRule>& commandRules() {
    static const std::map<QString, CommandRule> rules{
        {"ports", {{}, -1, 0}},
        {"identify", {{"--port", "--baud"}, 0, -1}},
        {"read", {{"--port", "--baud"}, 1, -1}},
        {"write", {{"--port", "--baud", "--force", "--no-backup"}, 1, -1}},
        {"compare", {{"--port", "--baud", "--all"}, 1, 2}},
        {"backup", {{"--port", "--baud"}, 1, -1}},
        {"verify", {{"--port", "--baud", "--fix", "--no-backup"}, 1, -1}},
        {"steptest", {{"--port", "--baud", "--limits", "--out"}, 0, -1}},
        {"linktest", {{"--port", "--baud", "--count"}, 0, -1}},
        {"report",
         {{"--port", "--baud", "--out", "--customer", "--machine", "--technician", "--steptest",
           "--verify"},
          0,
          -1}},
    };
    return rules;
}

} // namespace

// Options may stand before, between or after the other arguments: the first argument that is no
// option becomes the command, later ones are files. "--port 3 read a.bin" gives the command "read"
// and the file "a.bin", since takeOption has stepped over "3". No arguments at all succeed with an
// empty command.
std::optional<CliOptions> ParseCliOptions(const QStringList& args, QString& error) {
    CliOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (looksLikeOption(arg)) {
            if (!takeOption(args, i, options, error)) return std::nullopt;
        } else if (options.command.isEmpty()) {
            options.command = arg;
        } else {
            options.files.append(arg);
        }
    }
    return options;
}

QString CheckCommandArguments(const CliOptions& o) {
    const auto rule = commandRules().find(o.command);
    if (rule == commandRules().end()) return {};
    // This loop has to run before the file count. ports has -1 with a port, so without the refusal
    // of --port here the message would be "ports needs --port".
    for (const QString& option : o.given) {
        if (option == "--json" || option == "--help" || option == "--lang") continue;
        if (!rule->second.options.contains(option))
            return QStringLiteral("%1 does not take %2").arg(o.command, option);
    }
    if (o.given.contains("--baud") && !o.given.contains("--port"))
        return QStringLiteral("--baud needs --port");
    // bauds holds no repeats, so "--baud 9600,9600" counts as one rate and passes for read too.
    if (o.bauds.size() > 1 && o.command != "linktest")
        return QStringLiteral("%1 takes one baud rate").arg(o.command);
    if (o.command == "report" && o.out.isEmpty()) return QStringLiteral("report needs --out");
    const int files = o.port.isEmpty() ? rule->second.filesWithoutPort : rule->second.filesWithPort;
    // -1 has to be caught before the comparison below: every size exceeds it, and files would then
    // be used as the index -1.
    if (files < 0) return QStringLiteral("%1 needs --port").arg(o.command);
    // Files count from 0, so files is also the index of the first one too many: "compare a b c"
    // without --port allows 2 and names o.files[2], which is "c".
    if (o.files.size() != files)
        return o.files.size() > files
                   ? QStringLiteral("%1: unexpected argument %2").arg(o.command, o.files[files])
                   : QStringLiteral("%1 needs %2 file argument(s), got %3")
                         .arg(o.command)
                         .arg(files)
                         .arg(o.files.size());
    return {};
}

bool WantsJson(const QStringList& arguments) {
    return arguments.contains(QStringLiteral("--json"));
}

// The text is kept by hand: it repeats the defaults 9600 and 100 of CliOptions, the option names
// of takeOption and the pairings in commandRules, so a change to one of them has to be made here
// too.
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
        "  verify --port P GOLDEN         compare the drive with a golden set (command registers\n"
        "                                 and live values left out); --fix writes the\n"
        "                                 differences after a backup and verifies again\n"
        "  steptest --port P              run the current step test as the window does, save\n"
        "                                 the capture, judge the figures (--limits FILE)\n"
        "  linktest --port P              reads at each baud rate (--baud 9600,115200): answers,\n"
        "                                 errors, round trips and a verdict; never writes\n"
        "  report --port P --out FILE.pdf the commissioning report (--customer, --machine,\n"
        "                                 --technician; --steptest, --verify: their results)\n"
        "\n"
        "Options:\n"
        "  --port P      port number (as the tool counts them) or device path\n"
        "  --baud B      line speed in bit/s (default 9600)\n"
        "  --json        output for scripts: exactly one JSON object on standard output,\n"
        "                with \"exitCode\" (errors add \"error\")\n"
        "  --all         compare: list equal registers too\n"
        "  --lang L      register labels in German (de) or English (en); without it, the\n"
        "                language of the environment (LC_ALL, LC_MESSAGES, LANG)\n"
        "  --force       write: download a file whose device code is not the drive's\n"
        "  --no-backup   write, verify --fix: no backup first\n"
        "  --fix         verify: write the differences, then verify again\n"
        "  --limits F    steptest: the limits per device code (JSON)\n"
        "  --out F       steptest: the capture file; report: the PDF\n"
        "  --count N     linktest: reads per baud rate and block (default 100)\n"
        "  -h, --help    this text\n"
        "Each option is taken once; --baud goes with --port.\n"
        "\n"
        "Exit codes:\n"
        "  0  done (compare, verify: equal; steptest, linktest: passed)\n"
        "  1  compare, verify: the parameter sets differ\n"
        "  2  bad command line\n"
        "  3  no drive: the port cannot be opened, no or a bad answer, or the drive was\n"
        "     lost during a write\n"
        "  4  unknown device: the drive's device code is not 2049..2053\n"
        "  5  write refused: by the drive (an exception reply), or the file is for another\n"
        "     device code\n"
        "  6  file error: cannot be read or written, not a regular file, or not a 360-byte\n"
        "     parameter file\n"
        "  7  the backup before a write could not be taken; nothing was written\n"
        "  8  steptest: a figure outside its limits, no step, or the test never finished\n"
        "  9  linktest: errors at one of the baud rates\n");
}
