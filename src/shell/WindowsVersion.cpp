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
    const QString value = raw.trimmed();
    if (value.isEmpty() || (value[0] != u'"' && value[0] != u'\''))
        return value;
    const QChar quote = value[0];
    QString text;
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
        if (trimmed.startsWith(u'#') || equals <= 0)
            continue;
        values.insert(trimmed.left(equals).trimmed(), UnquotedValue(trimmed.mid(equals + 1)));
    }
    return values;
}

QString KernelRelease()
{
    utsname name{};
    if (uname(&name) != 0)
        return QString();
    return QString::fromLocal8Bit(name.release);
}

} // namespace

WindowsVersionInfo WindowsVersionFromOsRelease(const QString &osRelease,
                                               const QString &kernelRelease)
{
    const QHash<QString, QString> values = OsReleaseValues(osRelease);
    WindowsVersionInfo info;
    info.ProductName = values.value(QStringLiteral("PRETTY_NAME"));
    if (info.ProductName.isEmpty())
        info.ProductName = values.value(QStringLiteral("NAME"));
    info.CurrentVersion = values.value(QStringLiteral("VERSION_ID"));

    // "12" gives 12.0, "22.04" gives 22.4; no leading number leaves both at 0.
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = numbers.match(info.CurrentVersion);
    if (match.hasMatch()) {
        info.CurrentMajorVersionNumber = match.captured(1).toInt();
        if (info.CurrentMajorVersionNumber > 0)
            info.CurrentMinorVersionNumber = match.captured(2).toInt();
    }

    const QString codename = values.value(QStringLiteral("VERSION_CODENAME"));
    if (!codename.isEmpty())
        info.DisplayVersion = QStringLiteral(" (") + codename + u')';
    info.CurrentBuildNumber = kernelRelease;
    info.UBR = 0;
    return info;
}

void TfrmCorvanemain::ReadWindowsVersion()
{
    QFile file(QStringLiteral("/etc/os-release"));
    QString text;
    if (file.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(file.readAll());
    ProgramInfo.WindowsVersion = WindowsVersionFromOsRelease(text, KernelRelease());
}
