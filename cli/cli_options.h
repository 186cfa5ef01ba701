// The command line of morvex: a command, its options and its files.
#pragma once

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
