/*
 * Builds the proposed export file name and tells XML exports from binary ones by extension.
 * LocaleTimeSeparator reads the separator from the locale's short time format, and that separator
 * goes into the timestamp name used when there is no table name.
 */
#include "dataview/ExportRules.h"

#include "platform/text/TextOps.h"

#include <QRegularExpression>

QString LocaleTimeSeparator(const QLocale &locale)
{
    // The text between the hour and the minute fields, quotes of literal text removed.
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    const qsizetype hour = format.indexOf(QRegularExpression(QStringLiteral("[hH]")));
    if (hour >= 0) {
        qsizetype start = hour;
        // Skips the whole hour field: in "HH:mm" the hour field ends at 2 and the 'm' sits at 3,
        // so the separator is ":"; "h.mm" gives ".".
        while (start < format.size() && (format[start] == 'h' || format[start] == 'H'))
            ++start;
        const qsizetype minute = format.indexOf(QLatin1Char('m'), start);
        // This test rules out a missing 'm' (-1) and an 'm' straight after the hour; both fall
        // back to ":".
        if (minute > start) {
            QString separator = format.mid(start, minute - start);
            separator.remove(QLatin1Char('\''));
            if (!separator.isEmpty())
                return separator;
        }
    }
    return QStringLiteral(":");
}

QString DefaultExportFileName(const std::optional<QString> &tableViewName, const QDateTime &now,
                              const QString &timeSeparator)
{
    QString name;
    if (tableViewName) {
        name = *tableViewName;
    } else {
        const QString time = now.toString(QStringLiteral("yyyy-MM-dd_HH")) + timeSeparator +
                             now.toString(QStringLiteral("mm")) + timeSeparator +
                             now.toString(QStringLiteral("ss"));
        name = QStringLiteral("CorvaneSQL[") + time + QStringLiteral("]");
    }
    // A "/" would make the proposal a path into another folder.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name;
}

bool IsXmlExportName(const QString &fileName)
{
    return AsciiLowerCase(fileName.right(4)) == QLatin1String(".xml");
}
