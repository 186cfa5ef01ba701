// The command line of morvex: a command, its options and its files.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct CliOptions {
    QString command;
    QString port;          // --port
    int baudRate = 9600;   // --baud
    bool json = false;     // --json
    bool all = false;      // --all: compare lists equal rows too
    bool force = false;    // --force: write a file made for another device code
    bool noBackup = false; // --no-backup
    bool help = false;
    QString language; // --lang de|en; empty: the language of the environment
    bool fix = false; // --fix: verify writes the differences, then verifies again
    QString limits;   // --limits FILE: the step test's limits
    QString out;      // --out FILE: the capture file (steptest), the PDF (report)
    int count = 100;  // --count N: linktest reads per baud rate and block
    QList<int> bauds; // --baud as given: linktest takes a list (9600,115200)
    QString customer; // --customer, --machine, --technician: the report's details
    QString machine;
    QString technician;
    QString stepResult;   // --steptest FILE: a steptest's JSON result for the report
    QString verifyResult; // --verify FILE: a verify's JSON result for the report
    QStringList files;
    QStringList given; // the options given, as written ("--port", "--json", ...)
};

// The options of arguments (without the program name), or nothing with error set: an unknown
// option, an option given twice, an option without its value.
std::optional<CliOptions> ParseCliOptions(const QStringList& arguments, QString& error);
// Whether the command takes what was given: its options and its number of files. Returns why
// not, or an empty text. An unknown command is left to the caller.
QString CheckCommandArguments(const CliOptions& options);
// Whether --json is among the arguments, also when they cannot be parsed.
bool WantsJson(const QStringList& arguments);
// The text of --help: commands, options and exit codes.
QString CliUsage();
