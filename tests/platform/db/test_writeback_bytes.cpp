#include "DbFixture.h"

#include "support/SecondConnection.h"

#include <functional>

namespace {

// Rows whose text is not UTF-8 (the bytes FF 41, which read as U+FFFD and
// "A"): the engine keeps such a text as it was stored, and only those bytes
// find the row again. The other row is plain, to see that it stays.
struct Table
{
    const char *name;
    const char *create;
    const char *liveSql;
    const char *file; // one row of the file; the plain row (no blob) last
};

const Table Tables[] = {
    {"an INTEGER PRIMARY KEY",
     "CREATE TABLE o(id INTEGER PRIMARY KEY, t VARCHAR(10), u INTEGER, p BLOB);"
     "INSERT INTO o VALUES (1, CAST(x'ff41' AS TEXT), 1, x'00ff'), (2, 'plain', 2, NULL);",
     "SELECT * FROM o", "hex(t) || ':' || u || ':' || quote(p)"},
    {"a bare rowid",
     "CREATE TABLE o(t VARCHAR(10), u INTEGER, p BLOB);"
     "INSERT INTO o VALUES (CAST(x'ff41' AS TEXT), 1, x'00ff'), ('plain', 2, NULL);",
     "SELECT rowid, * FROM o", "hex(t) || ':' || u || ':' || quote(p)"},
    {"a text key that is not UTF-8 either",
     "CREATE TABLE o(k TEXT PRIMARY KEY, t VARCHAR(10), u INTEGER, p BLOB) WITHOUT ROWID;"
     "INSERT INTO o VALUES (CAST(x'ff42' AS TEXT), CAST(x'ff41' AS TEXT), 1, x'00ff'),"
     " ('plain', 'plain', 2, NULL);",
     "SELECT * FROM o", "hex(k) || ':' || hex(t) || ':' || u || ':' || quote(p)"},
};

struct Action
{
    const char *name;
    std::function<void(TDataSet &)> run;
    // The first row of the file afterwards, after the key (when it has one of text).
    const char *firstRow;
};

void SetText(TDataSet &dataSet, const char *field, const QString &value)
{
    dataSet.Edit();
    dataSet.FieldByName(field)->SetAsString(value);
    dataSet.Post();
}

const Action Actions[] = {
    {"t edited", [](TDataSet &d) { SetText(d, "t", "mine"); }, "6D696E65:1:X'00FF'"},
    {"u edited", [](TDataSet &d) { SetText(d, "u", "7"); }, "FF41:7:X'00FF'"},
    {"u edited twice", [](TDataSet &d) { SetText(d, "u", "7"), SetText(d, "u", "8"); },
     "FF41:8:X'00FF'"},
    {"deleted", [](TDataSet &d) { d.Delete(); }, nullptr},
    // The row as read back after the write is what the delete compares.
    {"u edited, then deleted", [](TDataSet &d) { SetText(d, "u", "7"), d.Delete(); }, nullptr},
};

class NotUtf8 : public DbTest
{
protected:
    SecondConnection other{folder.file("test.db3")};
};

} // namespace

TEST_F(NotUtf8, ATextThatIsNotUtf8IsFoundByItsStoredBytesForUpdatesAndDeletes)
{
    for (const Table &table : Tables) {
        for (const bool live : {false, true}) {
            for (const Action &action : Actions) {
                SCOPED_TRACE(QStringLiteral("%1, %2, %3")
                                 .arg(table.name, live ? "live result" : "table view", action.name)
                                 .toStdString());
                connection.ExecSQL(QStringLiteral("DROP TABLE IF EXISTS o;") + table.create);
                std::unique_ptr<TLiteDataSet> dataSet;
                if (live)
                    dataSet = Query(table.liveSql);
                else
                    dataSet = TableView("o");
                ASSERT_TRUE(dataSet->CanModify());
                // A key that is not UTF-8 sorts after the plain one.
                if (dataSet->FieldByName("u")->AsLargeInt() != 1)
                    dataSet->Next();
                ASSERT_EQ(dataSet->FieldByName("u")->AsLargeInt(), 1);

                EXPECT_EQ(ErrorOf([&] { action.run(*dataSet); }), "");

                const QString rows =
                    other.text(QStringLiteral("SELECT group_concat(row, ' ') FROM"
                                              " (SELECT %1 AS row FROM o ORDER BY p IS NULL)")
                                   .arg(table.file));
                const QString plain = QByteArray(table.file).startsWith("hex(k)")
                                          ? "706C61696E:706C61696E:2:NULL"
                                          : "706C61696E:2:NULL";
                QString first;
                if (action.firstRow)
                    first = (QByteArray(table.file).startsWith("hex(k)") ? "FF42:" : "") +
                            QString(action.firstRow) + " ";
                EXPECT_EQ(rows, first + plain);
                EXPECT_FALSE(connection.InTransaction());
            }
        }
    }
}
