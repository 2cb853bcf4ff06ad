/*
 * Checks that rows whose text holds lone UTF-16 surrogates can still be updated and deleted
 * through the data-set layer, in databases stored as UTF-16 in either byte order. Each combination
 * of encoding, text, table shape, display mode and action builds fresh rows and acts on the row
 * whose u is 1. A second connection then reads the stored bytes through hex(), so any change to
 * the code units fails, not only a visible one. The row holding 'plain' at u = 2 must come back
 * unchanged, showing that the write reached only the row it was meant for.
 */
#include "DbFixture.h"

#include "support/SecondConnection.h"

#include <functional>
#include <string>

namespace {

// A database whose texts are stored as UTF-16 in either byte order.
struct Encoding
{
    const char *name;
    bool bigEndian;
};

const Encoding Encodings[] = {{"UTF-16le", false}, {"UTF-16be", true}};

// Code units that are no well-formed UTF-16: a surrogate without its other
// half. The engine keeps them as stored; read as UTF-8 and written back they
// would turn into other characters, or take the next one with them.
struct Units
{
    const char *name;
    std::u16string units;
};

// The last entry is a valid surrogate pair, so the same checks also cover a text that converts
// without loss.
const Units Texts[] = {
    {"a lone high surrogate between letters", {u'a', char16_t(0xD800), u'b'}},
    {"a lone low surrogate at the end", {u'a', char16_t(0xDC00)}},
    {"a lone high surrogate at the end", {char16_t(0xDBFF)}},
    {"a low surrogate before a high one", {char16_t(0xDC00), char16_t(0xD800), u'z'}},
    {"a whole pair", {char16_t(0xD83D), char16_t(0xDE00)}},
};

// The bytes of `units` in the database's byte order, as hex() gives them.
QString Hex(const std::u16string &units, bool bigEndian)
{
    QByteArray bytes;
    // Each unit becomes two bytes in the chosen order: 0xD800 gives "00D8" little-endian and
    // "D800" big-endian, and u'a' gives "6100" or "0061".
    for (const char16_t unit : units) {
        const char high = char(unit >> 8), low = char(unit & 0xFF);
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    }
    // Upper case, so the result compares directly with what SQLite's hex() returns.
    return QString::fromLatin1(bytes.toHex().toUpper());
}

struct Table
{
    const char *name;
    // CAST of a blob to TEXT stores its bytes as text in the database encoding without conversion,
    // so the hex must already be in the file's byte order. QString::arg fills every %1, so the key
    // and t of the text-key table get the same units.
    const char *create; // %1: the text as a blob literal's hex
    const char *liveSql;
    // The WITHOUT ROWID table has no rowid, so its row can only be found again by comparing this
    // text key with the units as stored.
    bool textKey; // the key holds the same text
};

const Table Tables[] = {
    {"a bare rowid",
     "CREATE TABLE o(t VARCHAR(10), u INTEGER);"
     "INSERT INTO o VALUES (CAST(x'%1' AS TEXT), 1), ('plain', 2);",
     "SELECT rowid, * FROM o", false},
    {"a text key",
     "CREATE TABLE o(k TEXT PRIMARY KEY, t VARCHAR(10), u INTEGER) WITHOUT ROWID;"
     "INSERT INTO o VALUES (CAST(x'%1' AS TEXT), CAST(x'%1' AS TEXT), 1),"
     " ('plain', 'plain', 2);",
     "SELECT * FROM o", true},
};

// Each call posts on its own, so "u edited twice" makes two writes, and the second must find the
// row again after the first.
void SetText(TDataSet &dataSet, const char *field, const QString &value)
{
    dataSet.Edit();
    dataSet.FieldByName(field)->SetAsString(value);
    dataSet.Post();
}

struct Action
{
    const char *name;
    std::function<void(TDataSet &)> run;
    bool deletes;
    const char *u;    // u of the row afterwards
    bool textWritten; // t holds "mine" afterwards
};

// The comma operator runs the two calls in order inside one lambda; u stays null for the deleting
// actions because no row remains to compare.
const Action Actions[] = {
    {"u edited", [](TDataSet &d) { SetText(d, "u", "7"); }, false, "7", false},
    {"u edited twice", [](TDataSet &d) { SetText(d, "u", "7"), SetText(d, "u", "8"); }, false, "8",
     false},
    {"t edited", [](TDataSet &d) { SetText(d, "t", "mine"); }, false, "1", true},
    {"deleted", [](TDataSet &d) { d.Delete(); }, true, nullptr, false},
    {"u edited, then deleted", [](TDataSet &d) { SetText(d, "u", "7"), d.Delete(); }, true, nullptr,
     false},
};

class Utf16Database : public DbTest
{
protected:
    // The connection on a new file of that encoding, which holds `create`.
    void OpenNew(const Encoding &encoding, const QString &create)
    {
        connection.Close();
        // The counter gives every call its own name (1.db3, 2.db3, ...), so no file whose encoding
        // is already fixed is reused.
        const QString path = folder.file(QStringLiteral("%1.db3").arg(++m_files));
        other = std::make_unique<SecondConnection>(path);
        ASSERT_TRUE(
            other->exec(QStringLiteral("PRAGMA encoding = '%1';").arg(encoding.name) + create));
        ASSERT_EQ(other->text("PRAGMA encoding"), encoding.name);
        connection.SetDatabase(path);
        connection.Open();
    }

    std::unique_ptr<TLiteDataSet> Show(bool live, const Table &table)
    {
        if (live)
            return Query(table.liveSql);
        return TableView("o");
    }

    // Replaced by every OpenNew, so it always reads the file currently open.
    std::unique_ptr<SecondConnection> other;

private:
    int m_files = 0;
};

} // namespace

TEST_F(Utf16Database, ATextOfLoneSurrogatesFindsItsRowByTheCodeUnitsStored)
{
    for (const Encoding &encoding : Encodings) {
        for (const Units &text : Texts) {
            const QString stored = Hex(text.units, encoding.bigEndian);
            const QString plain = Hex(u"plain", encoding.bigEndian);
            for (const Table &table : Tables) {
                OpenNew(encoding, QString::fromLatin1(table.create).arg(stored));
                for (const bool live : {false, true}) {
                    for (const Action &action : Actions) {
                        SCOPED_TRACE(QStringLiteral("%1, %2, %3, %4, %5")
                                         .arg(encoding.name, text.name, table.name,
                                              live ? "live result" : "table view", action.name)
                                         .toStdString());
                        // The table is rebuilt before every action, so each action starts from the
                        // original rows while the file keeps its encoding.
                        connection.ExecSQL(QStringLiteral("DROP TABLE o;") +
                                           QString::fromLatin1(table.create).arg(stored));
                        auto dataSet = Show(live, table);
                        ASSERT_TRUE(dataSet->CanModify());
                        // The edited row is not assumed to be the first one shown; the test moves
                        // on by one row if needed.
                        if (dataSet->FieldByName("u")->AsLargeInt() != 1)
                            dataSet->Next();
                        ASSERT_EQ(dataSet->FieldByName("u")->AsLargeInt(), 1);

                        EXPECT_EQ(ErrorOf([&] { action.run(*dataSet); }).toStdString(), "");

                        // Only the text-key table adds its key to each row read back, so the
                        // expected strings gain the stored key in that case.
                        const QString key = table.textKey ? "hex(k) || ':' || " : "";
                        QStringList expected;
                        if (!action.deletes)
                            expected << (table.textKey ? stored + ":" : "") +
                                            (action.textWritten ? Hex(u"mine", encoding.bigEndian)
                                                                : stored) +
                                            ":" + action.u;
                        expected << (table.textKey ? plain + ":" : "") + plain + ":2";
                        // ORDER BY u = 2 sorts false before true, which puts the acted-on row
                        // first and the 'plain' row last. For example, editing u of the bare table
                        // in little-endian with "a lone low surrogate at the end" expects
                        // "610000DC:7 70006C00610069006E00:2".
                        EXPECT_EQ(other
                                      ->text(QStringLiteral("SELECT group_concat(row, ' ') FROM"
                                                            " (SELECT %1hex(t) || ':' || u AS row"
                                                            " FROM o ORDER BY u = 2)")
                                                 .arg(key))
                                      .toStdString(),
                                  expected.join(' ').toStdString());
                        // Whether an action succeeded or failed, no transaction may be left open
                        // on the connection.
                        EXPECT_FALSE(connection.InTransaction());
                    }
                }
            }
        }
    }
}
