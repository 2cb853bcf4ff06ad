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

enum class TLetterCase { AsTyped, AsciiUpper };

// Each keyword is looked for in one block of the text at a time, while the
// block is in the cache: a text of many megabytes is read from memory once,
// not once for every keyword. Blocks overlap by a keyword's length. Letter
// case is folded a block at a time too, into a buffer that is used again.
bool HoldsAny(QStringView text, const QStringList &keywords, TLetterCase letterCase,
              const std::function<void()> &turn)
{
    constexpr qsizetype Block = 1 << 15;
    qsizetype longest = 0;
    for (const QString &keyword : keywords)
        longest = std::max(longest, keyword.size());
    QString upper;
    for (qsizetype at = 0; at < text.size(); at += Block) {
        QStringView block = text.mid(at, std::min(Block + longest - 1, text.size() - at));
        if (letterCase == TLetterCase::AsciiUpper) {
            upper.resize(block.size());
            std::transform(block.begin(), block.end(), upper.begin(), [](QChar c) {
                return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 0x20) : c;
            });
            block = upper;
        }
        for (const QString &keyword : keywords) {
            if (block.contains(keyword, Qt::CaseSensitive))
                return true;
        }
        if (turn)
            turn();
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

bool IsModifyingStatement(const QString &text, const std::function<void()> &turn)
{
    return HoldsAny(text, ModifyingKeywords, TLetterCase::AsTyped, turn);
}

bool IsModifyingStatementInAnyCase(const QString &text, const std::function<void()> &turn)
{
    return HoldsAny(text, ModifyingKeywords, TLetterCase::AsciiUpper, turn);
}

bool MentionsSqliteTable(const QString &text, const std::function<void()> &turn)
{
    constexpr qsizetype Block = 1 << 16;
    // As if the text were lower-cased in ASCII first, without that copy: the
    // blank and the line break before the name are no letters.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u' ' && SqliteNameAt(text, i + 1))
            return true;
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' &&
            SqliteNameAt(text, i + 2))
            return true;
        if (turn && (i & (Block - 1)) == Block - 1)
            turn();
    }
    return false;
}

bool HoldsSchemaChangeKeyword(const QString &text, const std::function<void()> &turn)
{
    return HoldsAny(text, SchemaChangeKeywords, TLetterCase::AsTyped, turn);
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
