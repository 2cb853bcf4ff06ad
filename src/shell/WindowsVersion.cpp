// The operating system's name and version for the About box, read from
// os-release and uname in place of a registry.
#include "forms/TfrmCorvanemain.h"
#include "shell/VersionText.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <sys/utsname.h>

namespace {

// One os-release value: unquoted, or in single or double quotes where a
// backslash escapes the next character.
QString UnquotedValue(const QString &raw)
{
    // Trimming first means a value written as KEY= "x" is still seen as quoted. A value not
    // opening with a quote comes back trimmed and otherwise as written.
    const QString value = raw.trimmed();
    if (value.isEmpty() || (value[0] != u'"' && value[0] != u'\''))
        return value;
    const QChar quote = value[0];
    QString text;
    // Copies up to the first unescaped matching quote and drops anything after it, or takes
    // everything to the end when no quote closes: "a\"b" c gives a"b. A backslash escapes only
    // inside double quotes and only when a character follows it.
    for (qsizetype i = 1; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == quote)
            break;
        if (c == u'\\' && quote == u'"' && i + 1 < value.size())
            text += value[++i];
        else
            text += c;
    }
    return text;
}

QHash<QString, QString> OsReleaseValues(const QString &text)
{
    QHash<QString, QString> values;
    for (const QString &line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        const qsizetype equals = trimmed.indexOf(u'=');
        // equals is -1 without an '=' and 0 for an empty key, so both lines are skipped, as are
        // comments. A repeated key replaces the earlier value.
        if (trimmed.startsWith(u'#') || equals <= 0)
            continue;
        values.insert(trimmed.left(equals).trimmed(), UnquotedValue(trimmed.mid(equals + 1)));
    }
    return values;
}

QString KernelRelease()
{
    utsname name{};
    // A failing uname gives an empty release; otherwise the release field is decoded in the local
    // 8-bit encoding.
    if (uname(&name) != 0)
        return QString();
    return QString::fromLocal8Bit(name.release);
}

// Debian's point release ("12.11") where it refines os-release's version ("12").
QString RefinedVersion(const QString &versionId, const QString &debianVersion)
{
    static const QRegularExpression dotted(QStringLiteral("^\\d+(\\.\\d+)*$"));
    const QString point = debianVersion.trimmed();
    // The point release wins only when it is all dotted digits and equals or extends VERSION_ID.
    // "12" with "12.11" gives "12.11", but "120.1" or a non-numeric value leave "12", and an empty
    // VERSION_ID stays empty.
    if (!versionId.isEmpty() && dotted.match(point).hasMatch() &&
        (point == versionId || point.startsWith(versionId + u'.')))
        return point;
    return versionId;
}

QString FileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

WindowsVersionInfo WindowsVersionFromOsRelease(const QString &osRelease,
                                               const QString &kernelRelease,
                                               const QString &debianVersion)
{
    const QHash<QString, QString> values = OsReleaseValues(osRelease);
    WindowsVersionInfo info;
    // The pretty name already holds version and codename, which the line adds itself.
    info.ProductName = values.value(QStringLiteral("NAME"));
    // NAME takes precedence; PRETTY_NAME is used only when NAME is missing or empty.
    if (info.ProductName.isEmpty())
        info.ProductName = values.value(QStringLiteral("PRETTY_NAME"));
    info.CurrentVersion =
        RefinedVersion(values.value(QStringLiteral("VERSION_ID")), debianVersion);

    // "12" gives 12.0, "22.04" gives 22.4; no leading number leaves both at 0.
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = numbers.match(info.CurrentVersion);
    if (match.hasMatch()) {
        info.CurrentMajorVersionNumber = match.captured(1).toInt();
        // A major of 0, as in "0.9", leaves the minor at 0 too.
        if (info.CurrentMajorVersionNumber > 0)
            info.CurrentMinorVersionNumber = match.captured(2).toInt();
    }

    const QString codename = values.value(QStringLiteral("VERSION_CODENAME"));
    if (!codename.isEmpty())
        info.DisplayVersion = QStringLiteral(" (") + codename + u')';
    // The build number carries the kernel release string, and UBR is always 0 here.
    info.CurrentBuildNumber = kernelRelease;
    info.UBR = 0;
    return info;
}

WindowsVersionInfo ReadOsVersion(const QString &osReleasePath, const QString &debianVersionPath,
                                 const QString &kernelRelease)
{
    // A file that cannot be opened reads as empty text. Without os-release every field but the
    // build number is empty or 0; without debian_version, VERSION_ID is kept.
    return WindowsVersionFromOsRelease(FileText(osReleasePath), kernelRelease,
                                       FileText(debianVersionPath));
}

void TfrmCorvanemain::ReadWindowsVersion()
{
    ProgramInfo.WindowsVersion = ReadOsVersion(QStringLiteral("/etc/os-release"),
                                               QStringLiteral("/etc/debian_version"),
                                               KernelRelease());
}
