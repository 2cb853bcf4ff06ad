/*
 * Turns the program's "Description|patterns" filters into Qt's name filter entries, one
 * description and pattern pair at a time.
 */
#include "platform/ui/FileFilter.h"

QString QtFilePattern(const QString &pattern, bool anyLetterCase)
{
    if (pattern == QStringLiteral("*.*"))
        return QStringLiteral("*");
    if (!anyLetterCase)
        return pattern;
    QString folded;
    for (const QChar c : pattern) {
        // Digits, dots and wildcards have no case and stay single.
        const QChar lower = c.toLower(), upper = c.toUpper();
        if (lower == upper)
            folded += c;
        else
            folded += u'[' + QString(lower) + QString(upper) + u']';
    }
    return folded;
}

QStringList QtNameFilters(const QString &filter, bool anyLetterCase)
{
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    // Parts go in pairs, and a last description with no pattern part is dropped. Example with
    // anyLetterCase: "DB|*.db3" gives "DB (*.[dD][bB]3)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts))
            patterns << QtFilePattern(pattern.trimmed(), anyLetterCase);
        if (!patterns.isEmpty())
            entries << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return entries;
}
