/*
 * Checks the name-quoting helpers: that the reserved-word list has the expected size, order and
 * spelling, how QuoteReservedName and QuoteNameForSQL enclose or pass names, and, through an
 * in-memory SQLite database, that each quoted name reads back as one identifier.
 * SelectThroughEngine makes the table with its own quote-doubling escape and then queries it only
 * through QuoteNameForSQL. A name that splits the query, turns into a text constant or names
 * nothing therefore returns something other than "found".
 */
#include "dataview/NameQuoting.h"

#include <QSet>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

QString Quoted(const QString &name)
{
    // Doubles no inner quote, so it only builds expected values for names without a double quote
    // in them.
    return '"' + name + '"';
}

// Runs "SELECT <column> FROM <table>" on a table made by the engine under the
// given names and returns the one value read, or an error text. It fails when
// the text holds more than one statement.
QString SelectThroughEngine(const QString &table, const QString &column)
{
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    // Builds the table independently of the code under test: each inner double quote is doubled,
    // so a name such as x" becomes "x""".
    auto escape = [](QString s) { return '"' + s.replace('"', "\"\"") + '"'; };
    const QByteArray create = ("CREATE TABLE " + escape(table) + " (" + escape(column) +
                               "); INSERT INTO " + escape(table) + " VALUES ('found');")
                                  .toUtf8();
    QString result;
    if (sqlite3_exec(db, create.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        result = "setup failed";
    } else {
        const QByteArray sql = ("SELECT " + QuoteNameForSQL(column, TNameKind::nkColumn) +
                                " FROM " + QuoteNameForSQL(table, TNameKind::nkTable))
                                   .toUtf8();
        sqlite3_stmt *stmt = nullptr;
        // After a successful prepare, tail points just past the first statement. Any text left
        // there means the quoted names let more SQL through.
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, &tail) != SQLITE_OK)
            result = QString("error: ") + sqlite3_errmsg(db);
        else if (*tail != '\0')
            result = "more than one statement";
        else if (sqlite3_step(stmt) != SQLITE_ROW || sqlite3_column_count(stmt) != 1)
            result = "no single value";
        else
            result =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        // Runs on every path after setup. sqlite3_finalize does nothing with a null statement.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

} // namespace

TEST(ReservedWords, Holds282AsciiCapitalWordsInListOrder)
{
    // Together with the set size below, this proves the 282 entries are distinct.
    ASSERT_EQ(ReservedWords.size(), 282);
    EXPECT_EQ(ReservedWords.first(), "ABS");
    EXPECT_EQ(ReservedWords.last(), "ZONE");
    // Shows the list is not in binary order: in ASCII, 'A' (0x41) sorts before '_' (0x5F), so a
    // binary sort would put CHARACTER first.
    EXPECT_LT(ReservedWords.indexOf("CHAR_LENGTH"), ReservedWords.indexOf("CHARACTER"));
    EXPECT_EQ(QSet<QString>(ReservedWords.cbegin(), ReservedWords.cend()).size(), 282);
    int underscores = 0, hyphens = 0;
    for (const QString &word : ReservedWords) {
        underscores += word.contains('_');
        hyphens += word.contains('-');
        for (QChar c : word)
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || c == '_' || c == '-') << word.toStdString();
    }
    EXPECT_EQ(underscores, 12);
    EXPECT_EQ(hyphens, 1);
    for (const char *word : {"ROWNUM", "PASSWORD", "SYSDATE", "BLOBBLOCKSIZE", "END-EXEC"})
        EXPECT_TRUE(ReservedWords.contains(word)) << word;
    // These are engine keywords that are not in the list. QuoteNameForSQL still has to enclose
    // them, as the next test shows.
    for (const char *word : {"LIMIT", "REPLACE", "PRAGMA", "VACUUM", "GLOB", "TRIGGER", "OFFSET"})
        EXPECT_FALSE(ReservedWords.contains(word)) << word;
}

TEST(QuoteReservedName, EnclosesListedWordsInTheirOwnLetterCase)
{
    for (const char *name : {"Order", "select", "Table", "rownum", "END-EXEC", "end-exec"})
        EXPECT_EQ(QuoteReservedName(name), Quoted(name)) << name;
    // The empty name and " order", whose leading space keeps it from matching, come back
    // unchanged; so do engine keywords outside the list and longer words such as "Orders".
    for (const char *name : {"limit", "replace", "pragma", "Orders", "selects", "", " order"})
        EXPECT_EQ(QuoteReservedName(name), name) << name;
    // Only ASCII letters are upper-cased before the comparison.
    EXPECT_EQ(QuoteReservedName(QString::fromUtf8("\u0131nto")), QString::fromUtf8("\u0131nto"));
    // Unicode upper-casing would turn these non-ASCII letters into ASCII capitals, so the
    // comparison must not use it.
    EXPECT_EQ(QuoteReservedName(QString::fromUtf8("\u017felect")),
              QString::fromUtf8("\u017felect"));
}

TEST(QuoteNameForSQL, EnclosesNamesThatAreNoBareIdentifier)
{
    struct Case
    {
        QString name;
        TNameKind kind;
        QString expected;
    };
    const TNameKind table = TNameKind::nkTable;
    const TNameKind column = TNameKind::nkColumn;
    // A name is left bare only when it starts with a letter or '_' and goes on with letters,
    // digits, '_' or '$'. So "2019_sales" is enclosed for its leading digit and "$x" for its
    // leading '$', while "sales_2019", "a$b" and "Straße" stay bare.
    const Case cases[] = {
        {"Order", column, Quoted("Order")},
        {"Order Details", table, Quoted("Order Details")},
        {"a.b", table, Quoted("a.b")},
        {"x-y", column, Quoted("x-y")},
        {"f(x)", column, Quoted("f(x)")},
        {"total+tax", column, Quoted("total+tax")},
        {"a,b", column, Quoted("a,b")},
        {"a/b", table, Quoted("a/b")},
        {"a\\b", table, Quoted("a\\b")},
        {"2019_sales", table, Quoted("2019_sales")},
        {"sales_2019", table, "sales_2019"},
        {"e2", column, "e2"},
        {"_id", column, "_id"},
        {"a$b", column, "a$b"},
        {QString::fromUtf8("Stra\u00dfe"), column, QString::fromUtf8("Stra\u00dfe")},
        // Keywords of the engine that are not in the list are enclosed as well.
        {"limit", table, Quoted("limit")},
        {"Replace", column, Quoted("Replace")},
        {"PRAGMA", table, Quoted("PRAGMA")},
        {"vacuum", table, Quoted("vacuum")},
        {"glob", column, Quoted("glob")},
        {"offset", column, Quoted("offset")},
        {"trigger", table, Quoted("trigger")},
        {"limits", table, "limits"},
        {"", table, ""},
        // A reserved word gets one pair of quotes, even with a hyphen in it.
        {"end-exec", column, Quoted("end-exec")},
        {"END-EXEC", table, Quoted("END-EXEC")},
        // Inner double quotes are doubled, so the name stays one identifier.
        {"say \"hi\"", column, "\"say \"\"hi\"\"\""},
        {"x\"", table, "\"x\"\"\""},
        {"\"", column, "\"\"\"\""},
        // Characters that would let the rest of the name act as SQL.
        {"a*b", column, Quoted("a*b")},
        {"o'hara", column, Quoted("o'hara")},
        {"a;b", table, Quoted("a;b")},
        {"t\tWHERE\t0", table, Quoted("t\tWHERE\t0")},
        {"x\r\ny", column, Quoted("x\r\ny")},
        {"$x", column, Quoted("$x")},
        {":x", column, Quoted(":x")},
        {"@x", column, Quoted("@x")},
        {"a=b", column, Quoted("a=b")},
        {"a\\b", column, Quoted("a\\b")},
        {"[x]", table, Quoted("[x]")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QuoteNameForSQL(c.name, c.kind), c.expected) << c.name.toStdString();
}

TEST(QuoteNameForSQL, EveryKeywordOfTheEngineIsEnclosedAndReadsAsOneIdentifier)
{
    const int count = sqlite3_keyword_count();
    // Guards against an empty or truncated keyword table, which would make the loop below pass
    // without checking anything.
    ASSERT_GT(count, 100);
    for (int i = 0; i < count; ++i) {
        const char *text = nullptr;
        int size = 0;
        ASSERT_EQ(sqlite3_keyword_name(i, &text, &size), SQLITE_OK);
        const QString keyword = QString::fromLatin1(text, size);
        // Each keyword is tried in its listed upper case and in lower case, as table name and as
        // column name.
        for (const QString &name : {keyword, keyword.toLower()}) {
            EXPECT_EQ(QuoteNameForSQL(name, TNameKind::nkTable), Quoted(name))
                << name.toStdString();
            EXPECT_EQ(QuoteNameForSQL(name, TNameKind::nkColumn), Quoted(name))
                << name.toStdString();
            // Uses the keyword as both table and column name, so the enclosed form must work in
            // both the FROM and the SELECT position.
            EXPECT_EQ(SelectThroughEngine(name, name), "found") << name.toStdString();
        }
    }
}

TEST(QuoteNameForSQL, EveryNameFromTheDatabaseReadsAsOneIdentifier)
{
    const QString names[] = {
        "plain",
        "Order",
        "end-exec",
        "Order Details",
        "a.b",
        "a\\b",
        "2019_sales",
        "say \"hi\"",
        "x\"; DROP TABLE t; --",
        "x;DROP\tTABLE\tt",
        "a*b",
        "o'hara",
        "t\tWHERE\t0=1",
        "line\r\nbreak",
        "$x",
        "?1",
        "[x]",
        "a`b",
        QString::fromUtf8("\u00c4rger \u2013 \u00fcber"),
    };
    for (const QString &name : names) {
        // Uses the name as both the table and its column, then as a column of a plainly named
        // table, so each position is checked separately.
        EXPECT_EQ(SelectThroughEngine(name, name), "found") << name.toStdString();
        EXPECT_EQ(SelectThroughEngine("t", name), "found") << name.toStdString();
    }
}
