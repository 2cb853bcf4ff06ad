/*
 * Decides from the arguments alone whether the program runs, answering help and version requests
 * or refusing unknown options, and supplies the usage text used by both help and refusal.
 */
#include "shell/CommandLine.h"

QString UsageText()
{
    return QStringLiteral(
        "Usage: SQLite-Corvanedb [DATABASE]\n"
        "A scratch pad for testing SQL on SQLite database files.\n"
        "\n"
        "  DATABASE       the database file to open (without it, the one of the last run)\n"
        "  -h, --help     show this help and end\n"
        "  -v, --version  show the version and end\n"
        "\n"
        "One window per user and display: a later start brings it to the front.\n"
        "A file name that begins with \"-\" is given as ./-name.\n");
}

namespace {

// A start that ends at once: an answer on standard output, or a refusal on
// standard error.
CommandLineOutcome Ending(int exitCode, const QString &out, const QString &err)
{
    CommandLineOutcome outcome;
    outcome.run = false;
    outcome.exitCode = exitCode;
    outcome.out = out;
    outcome.err = err;
    return outcome;
}

} // namespace

CommandLineOutcome ParseCommandLine(const QStringList &arguments, const QString &version)
{
    // Arguments without a leading '-' are skipped as database names. The first dashed one ends the
    // scan, so "a.db -v --bogus" prints the version.
    for (const QString &argument : arguments) {
        if (!argument.startsWith(u'-'))
            continue;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return Ending(0, UsageText(), {});
        if (argument == QLatin1String("--version") || argument == QLatin1String("-v"))
            return Ending(0, QStringLiteral("SQLite-Corvanedb %1\n").arg(version), {});
        const QString refusal = QStringLiteral("SQLite-Corvanedb: unknown option \"%1\"\n\n");
        // Exit code 2, with the usage appended after a blank line; both go to standard error.
        return Ending(2, {}, refusal.arg(argument) + UsageText());
    }
    // The default outcome: run is true, exit code 0, and no output.
    return {};
}
