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
    QStringList files;
};

// The options of arguments (without the program name), or nothing with error set.
std::optional<CliOptions> ParseCliOptions(const QStringList& arguments, QString& error);
// The text of --help: commands, options and exit codes.
QString CliUsage();
