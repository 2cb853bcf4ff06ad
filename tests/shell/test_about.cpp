/*
 * Tests the About box and the text helpers behind it: version strings built from a four-part
 * FileVersion, the one-line environment summary built from a WindowsVersionInfo record, and how
 * that record is filled from os-release text, an optional debianVersion file and the kernel
 * release. The pure helpers are checked against tables of inputs. The AboutBox fixture starts the
 * main window, clicks the About menu item and compares the recorded dialog line by line. Start()
 * fills ProgramInfo, which both the dialog and the expected lines read, so it must run before the
 * click.
 */
#include "support/MainWindowFixture.h"
#include "support/TestFolder.h"

#include "platform/text/TextCodec.h"
#include "shell/AboutText.h"
#include "shell/VersionText.h"

#include <QFile>
#include <QLocale>

namespace {

// Four distinct parts with a zero third part, so each part count shows which parts appear and that
// a zero part is still printed.
const FileVersion Sample{2, 4, 0, 117};

using AboutBox = MainWindowFixture;

// Builds a record in field order: product name, version text, major, minor, display version
// (leading space and parentheses included), build text and UBR.
WindowsVersionInfo Info(const char *product, const char *current, int major, int minor,
                        const char *display, const char *build, int ubr)
{
    return {product, current, major, minor, display, build, ubr};
}

} // namespace

TEST(AboutVersionText, PartCounts)
{
    // Counts of 1 or less give the first part alone, 2 to 4 give that many leading parts, 5 gives
    // the last part alone, and any count above 5 gives all four parts.
    const struct { int parts; const char *text; } cases[] = {
        {-1, "2"}, {0, "2"}, {1, "2"}, {2, "2.4"}, {3, "2.4.0"}, {4, "2.4.0.117"},
        {5, "117"}, {6, "2.4.0.117"}, {9, "2.4.0.117"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VersionText(Sample, c.parts), c.text) << c.parts;
    // Without a version every part count yields the same placeholder, 5 included.
    EXPECT_EQ(VersionText(std::nullopt, 4), "(not declared)");
    EXPECT_EQ(VersionText(std::nullopt, 5), "(not declared)");
}

TEST(AboutVersionText, BuildPartsAsCMakeSpellsThem)
{
    const std::optional<FileVersion> full = FileVersionFromParts("2", "4", "0", "117");
    ASSERT_TRUE(full);
    EXPECT_EQ(VersionText(full, 4), "2.4.0.117");
    // project(VERSION 3.1) leaves the last two parts empty.
    EXPECT_EQ(VersionText(FileVersionFromParts("3", "1", "", ""), 4), "3.1.0.0");
    // An all-empty set of parts, or a null part (here the first) even with the others set, yields
    // no version.
    EXPECT_FALSE(FileVersionFromParts("", "", "", ""));
    EXPECT_FALSE(FileVersionFromParts(nullptr, "1", "2", "3"));
}

TEST(AboutVersionText, TheProgramsOwnVersionIsTheCompiledOne)
{
    // Built from the same compile-time macros, in major, minor, patch, tweak order, so the check
    // holds for whatever version the project declares.
    const QString expected = QStringLiteral("%1.%2.%3.%4")
                                 .arg(CORVANE_VERSION_MAJOR)
                                 .arg(CORVANE_VERSION_MINOR)
                                 .arg(CORVANE_VERSION_PATCH)
                                 .arg(CORVANE_VERSION_TWEAK);
    EXPECT_EQ(GetVersionText(4), expected);
}

TEST(AboutWindowsVersionLine, Forms)
{
    // With a non-zero major the version is major.minor plus the display version, and a non-zero
    // UBR is added to the build after a dot. With major 0 the version text is used and both
    // display version and UBR are dropped (UBR 65 vanishes). A default record still yields every
    // fixed separator.
    const struct { WindowsVersionInfo info; const char *line; } cases[] = {
        {Info("Windows 10 Pro", "6.3", 10, 0, " (22H2)", "19045", 3803),
         "Windows 10 Pro (64), Ver. 10.0 (22H2), Build 19045.3803"},
        // Without a major number: the version text, no display version, no UBR.
        {Info("Windows 7", "6.1", 0, 0, " (SP1)", "7601", 65),
         "Windows 7 (64), Ver. 6.1, Build 7601"},
        {Info("Windows 10 Pro", "6.3", 10, 0, "", "19045", 3803),
         "Windows 10 Pro (64), Ver. 10.0, Build 19045.3803"},
        {Info("Windows 10 Pro", "6.3", 10, 0, " (22H2)", "19045", 0),
         "Windows 10 Pro (64), Ver. 10.0 (22H2), Build 19045"},
        {Info("Debian GNU/Linux 12 (bookworm)", "12", 12, 0, " (bookworm)", "6.1.0-18-amd64", 0),
         "Debian GNU/Linux 12 (bookworm) (64), Ver. 12.0 (bookworm), Build 6.1.0-18-amd64"},
        {WindowsVersionInfo(), " (64), Ver. , Build "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WindowsVersionLine(c.info, "64"), c.line);
}

TEST(AboutOsRelease, MapsTheReleaseFileOntoTheRecord)
{
    // The kernel text passed second becomes the build number, and UBR stays 0.
    const WindowsVersionInfo debian = WindowsVersionFromOsRelease(
        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
        "VERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\nVERSION_CODENAME=bookworm\nID=debian\n",
        "6.1.0-18-amd64");
    // NAME, not the pretty name: the line adds version and codename itself.
    EXPECT_EQ(debian.ProductName, "Debian GNU/Linux");
    EXPECT_EQ(debian.CurrentVersion, "12");
    // Major and minor come from VERSION_ID; "12" has no dot, so minor is 0.
    EXPECT_EQ(debian.CurrentMajorVersionNumber, 12);
    EXPECT_EQ(debian.CurrentMinorVersionNumber, 0);
    // VERSION_CODENAME becomes " (codename)", the exact form the line appends after the version.
    EXPECT_EQ(debian.DisplayVersion, " (bookworm)");
    EXPECT_EQ(debian.CurrentBuildNumber, "6.1.0-18-amd64");
    EXPECT_EQ(debian.UBR, 0);

    // Comment lines are skipped and single quotes are stripped like double ones; "22.04" parses to
    // 22 and 4, and no codename leaves the display version empty.
    const WindowsVersionInfo ubuntu = WindowsVersionFromOsRelease(
        "# comment\nNAME='Ubuntu'\nVERSION_ID=\"22.04\"\n", "5.15.0");
    EXPECT_EQ(ubuntu.ProductName, "Ubuntu");   // NAME when there is no PRETTY_NAME
    EXPECT_EQ(ubuntu.CurrentMajorVersionNumber, 22);
    EXPECT_EQ(ubuntu.CurrentMinorVersionNumber, 4);
    EXPECT_EQ(ubuntu.DisplayVersion, "");

    // Escaped quotes inside a quoted value are unescaped, PRETTY_NAME is used when NAME is absent,
    // and a non-numeric VERSION_ID keeps its text but gives major 0, so the line falls back to
    // that text.
    const WindowsVersionInfo rolling = WindowsVersionFromOsRelease(
        "PRETTY_NAME=\"Arch \\\"rolling\\\" Linux\"\nVERSION_ID=rolling\n", "6.7.1");
    EXPECT_EQ(rolling.ProductName, "Arch \"rolling\" Linux");
    EXPECT_EQ(rolling.CurrentVersion, "rolling");
    EXPECT_EQ(rolling.CurrentMajorVersionNumber, 0);
    EXPECT_EQ(WindowsVersionLine(rolling, "64"),
              "Arch \"rolling\" Linux (64), Ver. rolling, Build 6.7.1");

    // Empty input leaves every field at its default rather than failing.
    const WindowsVersionInfo none = WindowsVersionFromOsRelease("", "");
    EXPECT_TRUE(none.ProductName.isEmpty());
    EXPECT_TRUE(none.CurrentVersion.isEmpty());
    EXPECT_EQ(none.CurrentMajorVersionNumber, 0);
    EXPECT_EQ(none.CurrentMinorVersionNumber, 0);
}

// The expected lines reuse the ProgramInfo values the window holds, so only layout and wording are
// pinned, here with the external-library setting.
TEST_F(AboutBox, ShowsNineteenLines)
{
    TfrmCorvanemain &w = Start();
    w.MainSettings.DLLembedded = false;   // the external library configured
    // Drops dialogs recorded during Start so the About box is the only one counted.
    dialogs.clear();

    click("mnuAbout");

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.last().type, TMsgDlgType::mtInformation);
    EXPECT_EQ(dialogs.last().buttons, TMsgDlgButtons(mbOK));
    // Lines are joined by CR LF; the empty strings are the blank separator lines.
    const QStringList lines = dialogs.last().text.split("\r\n");
    ASSERT_EQ(lines.size(), 19);
    QString folderText = programFolder();
    // Drops the trailing separator of programFolder(), which the dialog leaves out inside the
    // brackets.
    folderText.chop(1);
    // Both code page lines show the ANSI code page number.
    const QString code = QString::number(AnsiCodePage());
    const QStringList expected{
        "SQLite-Corvanedb (64-bit)",
        "A scratch pad for testing SQL with SQLite/SQLite-Corvanedb data layer",
        "",
        "Program vers.: " + GetVersionText(4),
        "Program date:  " + QLocale().toString(w.ProgramInfo.ProgramDate, QLocale::ShortFormat),
        AttributionLine,
        "",
        "DB access: SQLite-Corvanedb data layer, vers. " + w.ProgramInfo.DbAccessVersion,
        "SQLite DLL linkage: Dynamic (external)",
        "SQLite version: " + w.ProgramInfo.SQLiteVersion,
        "Compiled with: " CORVANE_COMPILER,
        "",
        "Current program location:",
        "[" + folderText + "]",
        "",
        "Environment:",
        WindowsVersionLine(w.ProgramInfo.WindowsVersion, "64"),
        "Current Windows CodePage: " + code,
        "Current IBM/OEM CodePage: " + code,
    };
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    // Keeps the SQLite version line from passing just because both sides are empty.
    EXPECT_FALSE(w.ProgramInfo.SQLiteVersion.isEmpty());
}

TEST_F(AboutBox, FollowsTheLinkageSettingAndAnEmptySqliteVersion)
{
    TfrmCorvanemain &w = Start();
    w.MainSettings.DLLembedded = true;
    w.ProgramInfo.SQLiteVersion.clear();
    dialogs.clear();

    click("mnuAbout");

    const QStringList lines = dialogs.last().text.split("\r\n");
    ASSERT_EQ(lines.size(), 19);
    // Index 8 is the linkage line; an empty SQLite version leaves only the label and its trailing
    // space at index 9.
    EXPECT_EQ(lines[8], "SQLite DLL linkage: Direct (embedded)");
    EXPECT_EQ(lines[9], "SQLite version: ");
}

TEST_F(AboutBox, StartReadsTheSystemsReleaseAndKernel)
{
    TfrmCorvanemain &w = Start();
    const WindowsVersionInfo &info = w.ProgramInfo.WindowsVersion;
    // The build field holds the kernel release, and UBR stays 0.
    EXPECT_FALSE(info.CurrentBuildNumber.isEmpty());   // uname's release
    EXPECT_EQ(info.UBR, 0);
    QFile release("/etc/os-release");
    // The release file may be absent; only when it reads is the start-up record compared with a
    // fresh parse using the same kernel text, so only file-derived fields matter.
    if (release.open(QIODevice::ReadOnly)) {
        const WindowsVersionInfo fromFile = WindowsVersionFromOsRelease(
            QString::fromUtf8(release.readAll()), info.CurrentBuildNumber);
        EXPECT_FALSE(info.ProductName.isEmpty());
        EXPECT_EQ(info.ProductName, fromFile.ProductName);
        EXPECT_EQ(info.DisplayVersion, fromFile.DisplayVersion);
    }
}

TEST(AboutOsRelease, NamesTheDistributionAndItsVersionOnce)
{
    const char *const debian = "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                               "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"
                               "VERSION=\"12 (bookworm)\"\nVERSION_CODENAME=bookworm\nID=debian\n";
    const char *const ubuntu = "PRETTY_NAME=\"Ubuntu 22.04.4 LTS\"\nNAME=\"Ubuntu\"\n"
                               "VERSION_ID=\"22.04\"\nVERSION_CODENAME=jammy\nID=ubuntu\n";
    // nullptr: the file is missing.
    const struct {
        const char *osRelease;
        const char *debianVersion;
        const char *line;
    } cases[] = {
        {debian, "12.11\n", "Debian GNU/Linux (64), Ver. 12.11 (bookworm), Build 6.1.0-18-amd64"},
        {debian, nullptr, "Debian GNU/Linux (64), Ver. 12.0 (bookworm), Build 6.1.0-18-amd64"},
        {debian, "", "Debian GNU/Linux (64), Ver. 12.0 (bookworm), Build 6.1.0-18-amd64"},
        // A point release of another major version, or no number, is no refinement.
        {debian, "11.9\n", "Debian GNU/Linux (64), Ver. 12.0 (bookworm), Build 6.1.0-18-amd64"},
        {debian, "bookworm/sid\n",
         "Debian GNU/Linux (64), Ver. 12.0 (bookworm), Build 6.1.0-18-amd64"},
        {ubuntu, "bookworm/sid\n", "Ubuntu (64), Ver. 22.4 (jammy), Build 6.1.0-18-amd64"},
        {"PRETTY_NAME=\"Tiny Linux\"\n", nullptr, "Tiny Linux (64), Ver. , Build 6.1.0-18-amd64"},
        {nullptr, "12.11\n", " (64), Ver. , Build 6.1.0-18-amd64"},
    };
    for (const auto &c : cases) {
        // A new folder per case keeps one case's files from reaching the next, and an unwritten
        // file is simply absent.
        TestFolder etc;
        if (c.osRelease)
            etc.write("os-release", c.osRelease);
        if (c.debianVersion)
            etc.write("debian_version", c.debianVersion);
        const WindowsVersionInfo info =
            ReadOsVersion(etc.file("os-release"), etc.file("debian_version"), "6.1.0-18-amd64");
        EXPECT_EQ(WindowsVersionLine(info, "64").toStdString(), c.line)
            << (c.osRelease ? c.osRelease : "(none)") << " / "
            << (c.debianVersion ? c.debianVersion : "(none)");
    }
}
