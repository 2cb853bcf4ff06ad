#pragma once

#include <QString>
#include <QStringList>

// What a start does with its command line. Decided before the application
// object exists, so that asking for help or the version, or mistyping an
// option, creates no window and no file.
struct CommandLineOutcome
{
    bool run = true;  // go on and start the program
    int exitCode = 0; // when not run
    QString out;      // for standard output
    QString err;      // for standard error
};

// The arguments without the program name. "--help"/"-h" and "--version"/"-v"
// answer and end with 0; any other argument that starts with "-" would
// otherwise become a database file name, so it gets the usage on standard
// error and ends with 2. The first argument that starts with "-" decides.
CommandLineOutcome ParseCommandLine(const QStringList &arguments, const QString &version);

QString UsageText();
