#include "workbench/StatementClassification.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <iterator>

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

// Each keyword is looked for in one block of the text at a time, while the
// block is in the cache: a text of many megabytes is read from memory once,
// not once for every keyword. Blocks overlap by a keyword's length.
bool HoldsAny(QStringView text, const QStringList &keywords)
{
    constexpr qsizetype Block = 1 << 15;
    qsizetype longest = 0;
    for (const QString &keyword : keywords)
        longest = std::max(longest, keyword.size());
    for (qsizetype at = 0; at < text.size(); at += Block) {
        const QStringView block = text.mid(at, std::min(Block + longest - 1, text.size() - at));
        for (const QString &keyword : keywords) {
            if (block.contains(keyword, Qt::CaseSensitive))
                return true;
        }
    }
    return false;
}

// Whether "sqlite_" in any ASCII letter case starts at `at`.
bool SqliteNameAt(QStringView text, qsizetype at)
{
    static constexpr char16_t name[] = u"sqlite_";
    constexpr qsizetype length = std::size(name) - 1;
    if (text.size() - at < length)
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        char16_t c = text[at + i].unicode();
        if (c >= u'A' && c <= u'Z')
            c += 0x20;
        if (c != name[i])
            return false;
    }
    return true;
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
    // As if the text were lower-cased in ASCII first, without that copy: the
    // blank and the line break before the name are no letters.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u' ' && SqliteNameAt(text, i + 1))
            return true;
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' &&
            SqliteNameAt(text, i + 2))
            return true;
    }
    return false;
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
