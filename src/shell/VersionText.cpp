/*
 * Turns the version numbers handed to the build as macros into a FileVersion, and a FileVersion
 * into text with a chosen number of parts; it also formats the operating-system line.
 */
#include "shell/VersionText.h"

#define CORVANE_TEXT_(x) #x
// The two steps make the macro's value, not its name, into text.
#define CORVANE_TEXT(x) CORVANE_TEXT_(x)

namespace {

int PartNumber(const char *text)
{
    // Text that is empty or not a number reads as 0.
    return QString::fromLatin1(text).toInt();
}

} // namespace

std::optional<FileVersion> FileVersionFromParts(const char *major, const char *minor,
                                                const char *release, const char *build)
{
    if (!major || QString::fromLatin1(major).trimmed().isEmpty())
        return std::nullopt;
    return FileVersion{PartNumber(major), PartNumber(minor), PartNumber(release),
                       PartNumber(build)};
}

std::optional<FileVersion> CompiledFileVersion()
{
#ifdef CORVANE_VERSION_MAJOR
    // A part that is not defined is turned into the text of its own name, which PartNumber reads
    // as 0.
    return FileVersionFromParts(CORVANE_TEXT(CORVANE_VERSION_MAJOR),
                                CORVANE_TEXT(CORVANE_VERSION_MINOR),
                                CORVANE_TEXT(CORVANE_VERSION_PATCH),
                                CORVANE_TEXT(CORVANE_VERSION_TWEAK));
#else
    return std::nullopt;
#endif
}

QString VersionText(const std::optional<FileVersion> &version, int parts)
{
    if (!version)
        return QStringLiteral("(not declared)");
    if (parts == 5)
        return QString::number(version->build);
    QString text = QString::number(version->major);
    if (parts > 1)
        text += u'.' + QString::number(version->minor);
    if (parts > 2)
        text += u'.' + QString::number(version->release);
    if (parts > 3)
        text += u'.' + QString::number(version->build);
    return text;
}

QString GetVersionText(int parts)
{
    return VersionText(CompiledFileVersion(), parts);
}

QString WindowsVersionLine(const WindowsVersionInfo &info, const QString &bitnessText)
{
    QString line =
        info.ProductName + QStringLiteral(" (") + bitnessText + QStringLiteral("), Ver. ");
    // With a major number, the line shows "major.minor", then DisplayVersion with nothing between,
    // then the build; without one, it shows the CurrentVersion text.
    if (info.CurrentMajorVersionNumber > 0) {
        line += QString::number(info.CurrentMajorVersionNumber) + u'.'
                + QString::number(info.CurrentMinorVersionNumber) + info.DisplayVersion
                + QStringLiteral(", Build ") + info.CurrentBuildNumber;
        if (info.UBR > 0)
            line += u'.' + QString::number(info.UBR);
    } else {
        line += info.CurrentVersion + QStringLiteral(", Build ") + info.CurrentBuildNumber;
    }
    return line;
}
