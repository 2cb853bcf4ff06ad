/*
 * Checks how the shell's argument parser sorts an argument list into a normal start, a usage
 * answer, a version answer or a refusal. It does this first by calling ParseCommandLine directly,
 * then by running the real program on the same Cases table. Each row pairs an argument list with
 * its expected outcome, and Joined turns the list into the label printed on failure. The process
 * test compares the program's exit code, stdout and stderr with what the parser returns for the
 * same arguments, and checks that the folder tree is unchanged.
 */
#include "shell/CommandLine.h"
#include "shell/VersionText.h"
#include "support/ProgramRun.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Only Run lets the program go on; the other three must end it with an exit code and text already
// decided.
enum class Expect { Run, Usage, Version, Refused };

struct Case
{
    QStringList arguments;
    Expect expect;
};

// As the rows read, an option anywhere in the list counts ("x.db3", "--help" gives usage), and the
// first option decides ("-v", "--help" gives the version; "--bogus", "--help" is refused). Options
// match case-sensitively, so "--HELP" and "-help" are refused. A name starting with "-" is
// refused, while "./-x.db3" is a plain name, and blanks around a name do not make it an option.
const Case Cases[] = {
    {{}, Expect::Run},
    {{"x.db3"}, Expect::Run},
    {{" x.db3 "}, Expect::Run},
    {{"x.db3", "more"}, Expect::Run},
    {{"./-x.db3"}, Expect::Run},
    {{"--help"}, Expect::Usage},
    {{"-h"}, Expect::Usage},
    {{"x.db3", "--help"}, Expect::Usage},
    {{"--version"}, Expect::Version},
    {{"-v"}, Expect::Version},
    {{"-v", "--help"}, Expect::Version},
    {{"--bogus"}, Expect::Refused},
    {{"-"}, Expect::Refused},
    {{"--HELP"}, Expect::Refused},
    {{"-help"}, Expect::Refused},
    {{"-x.db3"}, Expect::Refused},
    {{"--bogus", "--help"}, Expect::Refused},
};

QString Joined(const QStringList &arguments)
{
    // The " | " separator keeps an argument with blanks, such as " x.db3 ", visible in the failure
    // label.
    return arguments.join(QStringLiteral(" | "));
}

} // namespace

TEST(CommandLine, WhatEachArgumentListDoes)
{
    for (const Case &c : Cases) {
        const CommandLineOutcome outcome = ParseCommandLine(c.arguments, "9.8.7.6");
        const QString name = Joined(c.arguments);
        // outcome.run must be true for Run rows and false for every other row, whatever else the
        // outcome holds.
        EXPECT_EQ(outcome.run, c.expect == Expect::Run) << name.toStdString();
        switch (c.expect) {
        case Expect::Run:
            EXPECT_EQ(outcome.out, "") << name.toStdString();
            EXPECT_EQ(outcome.err, "") << name.toStdString();
            break;
        case Expect::Usage:
            EXPECT_EQ(outcome.exitCode, 0) << name.toStdString();
            EXPECT_EQ(outcome.out, UsageText()) << name.toStdString();
            EXPECT_EQ(outcome.err, "") << name.toStdString();
            break;
        case Expect::Version:
            EXPECT_EQ(outcome.exitCode, 0) << name.toStdString();
            EXPECT_EQ(outcome.out, "SQLite-Corvanedb 9.8.7.6\n") << name.toStdString();
            EXPECT_EQ(outcome.err, "") << name.toStdString();
            break;
        case Expect::Refused:
            EXPECT_EQ(outcome.exitCode, 2) << name.toStdString();
            EXPECT_EQ(outcome.out, "") << name.toStdString();
            // The refusal quotes the first argument; every Refused row starts with the offending
            // option, so first() is the one named.
            EXPECT_TRUE(outcome.err.startsWith("SQLite-Corvanedb: unknown option \"" +
                                               c.arguments.first() + "\"\n"))
                << name.toStdString();
            // After the error line, stderr repeats the whole usage text.
            EXPECT_TRUE(outcome.err.endsWith(UsageText())) << name.toStdString();
            break;
        }
    }
}

TEST(CommandLine, UsageNamesEveryOption)
{
    const QString usage = UsageText();
    for (const char *option : {"[DATABASE]", "-h, --help", "-v, --version"})
        EXPECT_TRUE(usage.contains(QLatin1String(option))) << option;
}

// The real program. Its windowing platform is one that does not exist: had
// the start got as far as the application object, Qt would end it with its
// "platform plugin" complaint. So a clean exit proves that no window was made,
// and the folder proves that no file was.
TEST(CommandLine, TheProgramAnswersOrRefusesWithoutWindowOrFile)
{
    for (const Case &c : Cases) {
        const std::string name = Joined(c.arguments).toStdString();
        ProgramRun run;
        run.environment.insert("QT_QPA_PLATFORM", "corvane-no-such-platform");
        // A snapshot of the folder tree before the start, compared afterwards to show the program
        // created no file.
        const QStringList before = run.tree();
        QProcess process;
        run.start(process, c.arguments);
        // The 30-second limit turns a hung process into a failed case instead of a blocked suite.
        ASSERT_TRUE(process.waitForFinished(30000)) << name;
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        if (c.expect == Expect::Run) {
            // The control row: such a start does reach the application object.
            EXPECT_TRUE(err.contains("platform plugin")) << name << err.toStdString();
            // Run rows skip the output comparison because Qt ends them; without this control row,
            // a missing complaint in the other rows would prove nothing.
            continue;
        }
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << name;
        EXPECT_FALSE(err.contains("platform plugin")) << name;
        EXPECT_EQ(run.tree(), before) << name;
        // The expected text comes from the parser with GetVersionText(4) as the version, so the
        // process must print exactly what the parser produces for that text.
        const CommandLineOutcome expected = ParseCommandLine(c.arguments, GetVersionText(4));
        // The exit code is checked against the fixed values 0 and 2 rather than against
        // expected.exitCode.
        EXPECT_EQ(process.exitCode(), c.expect == Expect::Refused ? 2 : 0) << name;
        EXPECT_EQ(out, expected.out) << name;
        EXPECT_EQ(err, expected.err) << name;
    }
}
