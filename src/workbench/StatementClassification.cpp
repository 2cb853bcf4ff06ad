#include "workbench/StatementClassification.h"

#include "platform/core/Exception.h"
#include "platform/text/TextOps.h"

#include <QLocale>

#include <cmath>

const QStringList ModifyingKeywords{
    QStringLiteral("CREATE "),      QStringLiteral("DROP "),   QStringLiteral("ALTER TABLE "),
    QStringLiteral("INSERT INTO "), QStringLiteral("DELETE "), QStringLiteral("UPDATE "),
};

const QStringList SchemaChangeKeywords{
    QStringLiteral("CREATE "),
    QStringLiteral("DROP "),
    QStringLiteral("ALTER TABLE "),
};

namespace {

bool HoldsAny(const QString &text, const QStringList &keywords)
{
    for (const QString &keyword : keywords) {
        if (text.contains(keyword, Qt::CaseSensitive))
            return true;
    }
    return false;
}

QChar LocaleDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

} // namespace

bool IsModifyingStatement(const QString &text)
{
    return HoldsAny(text, ModifyingKeywords);
}

bool MentionsSqliteTable(const QString &text)
{
    const QString lower = AsciiLowerCase(text);
    return lower.contains(QLatin1String(" sqlite_")) || lower.contains(LineBreak + "sqlite_");
}

bool HoldsSchemaChangeKeyword(const QString &text)
{
    return HoldsAny(text, SchemaChangeKeywords);
}

QString QueryTimeText(double seconds, QChar decimalSeparator)
{
    if (!(seconds >= 0.01))
        return QStringLiteral("< 10ms");
    return QueryTimeTextFromMs(std::llround(seconds * 1000.0), decimalSeparator);
}

QString QueryTimeText(double seconds)
{
    return QueryTimeText(seconds, LocaleDecimalSeparator());
}

QString QueryTimeTextFromMs(qint64 milliseconds, QChar decimalSeparator)
{
    if (milliseconds < 10)
        return QStringLiteral("< 10ms");
    const QString thousandths = QStringLiteral("%1").arg(milliseconds % 1000, 3, 10, QChar(u'0'));
    return QString::number(milliseconds / 1000) + decimalSeparator + thousandths +
           QStringLiteral(" s");
}

QString QueryTimeTextFromMs(qint64 milliseconds)
{
    return QueryTimeTextFromMs(milliseconds, LocaleDecimalSeparator());
}
