/*
 * Checks the SQL pop-up menu of snippet items and what choosing each item does to the SQL memos.
 * Walk flattens mnuPopSQL depth first into Built records held in m_built. entry() looks names up
 * in those records, so a test must fill m_built after Start() before it calls entry(). choose()
 * types text into a tab, sets the selection and triggers an action found by object name, after
 * which the tests read the memo's text and caret. The expected texts and captions are written out
 * to compare against SnippetEntries() and the built menu.
 */
#include "support/MainWindowFixture.h"

#include "platform/ui/Memo.h"
#include "workbench/SnippetTable.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMap>
#include <QMenu>
#include <QSet>
#include <QTabWidget>

namespace {

// One entry of the pop-up menu as built, in menu order (depth first).
struct Built
{
    // Depth in the menu: 0 for the pop-up's own items, one more per submenu.
    int level;
    // The object name of the action, or of the submenu for a submenu entry.
    QString name;
    // The submenu's title or the action's text, as built, with "&&" not yet resolved.
    QString caption;
    bool visible;
    bool separator;
    bool submenu;
    // For a submenu this is the action that carries the submenu in its parent.
    QAction *action;
};

// Each submenu entry is appended before its children, so the list keeps the order in which the
// menu shows its entries.
void Walk(const QMenu &menu, int level, QList<Built> &out)
{
    for (QAction *a : menu.actions()) {
        if (QMenu *sub = a->menu()) {
            out.append({level, sub->objectName(), sub->title(), a->isVisible(), false, true, a});
            Walk(*sub, level + 1, out);
        } else {
            out.append({level, a->objectName(), a->text(), a->isVisible(), a->isSeparator(),
                        false, a});
        }
    }
}

const QString CRLF = "\r\n";

// What the items insert, written out: every text of several lines or with
// blanks at an end, the hidden items and a few plain ones.
const QMap<QString, QString> ExpectedTexts = {
    {"popmnuSELECT", "SELECT "},
    {"popmnuSELECTstar", "SELECT * \r\n"},
    {"popmnuSelectDistinct", "SELECT DISTINCT "},
    {"popmnuSelectROWID", "SELECT ROWID, fields_list "},
    {"popmnuSpace32", " "},
    {"popmnuComma", ", "},
    {"popmnuBreak", "\r\n"},
    {"popmnuFromTable", "FROM TableName\r\n"},
    {"popmnuJoin", "JOIN TableName\r\n"},
    {"popmnuLeftJoin", "LEFT JOIN TableName\r\n"},
    {"popmnuOnJoin", "ON TableAField = TableBField\r\n"},
    {"popmnuVARCHAR", "VARCHAR( )"},
    {"popmnuNCHAR", "NCHAR( )"},
    {"popmnuNCLOB", "NCLOB"},
    {"popmnuINT8", "INT8"},
    {"popmnuWORD", "WORD"},
    {"popmnuBYTE", "BYTE"},
    {"popmnuREAL", "REAL"},
    {"popmnuDECIMAL", "DECIMAL( N,D )"},
    {"popmnuGRAPHIC", "GRAPHIC"},
    {"popmnuBLOB", "BLOB"},
    {"popmnuPRIMARY", " PRIMARY KEY"},
    {"popmnuPRIMARY_AUTO", " PRIMARY KEY AUTOINCREMENT"},
    {"popmnuNOTNULL", " NOT NULL"},
    {"popmnuUNIQUE", " UNIQUE"},
    {"popmnuDEFAULT", " DEFAULT = Value"},
    {"popmnuAND", "AND "},
    {"popmnuOR", "OR "},
    {"popmnuNOT", "NOT "},
    {"popmnuConcat", " || "},
    {"popmnuPlus", "+ "},
    {"popmnuMinus", "- "},
    {"popmnuMulti", "* "},
    {"popmnuDiv", "/ "},
    {"popmnuUpper", "UPPER("},
    {"popmnuTrimStd", " TRIM("},
    {"popmnuLTRIM", " LTRIM("},
    {"popmnuRTRIMstd", " RTRIM("},
    {"popmnuLTRIMxy", " LTRIM(field,pos)"},
    {"popmnuRTRIMxy", " RTRIM(field,pos)"},
    {"popmnuSubStrXY", "SUBSTRING(streng, pos) "},
    {"popmnuSubStrXYZ", "SUBSTRING(streng, pos, længde) "},
    {"popmnuSubStrXYZneg", "SUBSTRING(streng, -pos, -længde) "},
    {"popmnuLength", " LENGTH(field)"},
    {"popmnuPOS", " INSTR(substr, field)"},
    {"popmnuIIF", " IIF(condition, resTrue, resFalse)"},
    {"popmnuJulianDay", "JULIANDAY(datofelt) "},
    {"popmnuLT", "< "},
    {"popmnuGT", "> "},
    {"popmnuEq", "= "},
    {"popmnuNotEq", "<> "},
    {"popmnuBetween", "BETWEEN værdi AND værdi "},
    {"popmnuWhereExists", "WHERE EXISTS\r\n"},
    {"popmnuIN", "IN\r\n"},
    {"popmnuLikeInside", "LIKE '%cde%'"},
    {"popmnuIsNull", " IS NULL"},
    {"popmnuIsNotNull", " IS NOT NULL"},
    {"popmnuCount", "COUNT(field)"},
    {"popmnuWhere", "WHERE "},
    {"popmnuGroupBy", "GROUP BY "},
    {"popmnuHaving", "HAVING "},
    {"popmnuUnion", "UNION\r\n"},
    {"popmnuEXCEPT", "EXCEPT\r\n"},
    {"popmnuOrderBy", "ORDER BY "},
    {"popmnuLIMIT", "LIMIT n\r\n"},
    {"popmnuTransactBegin", "BEGIN TRANSACTION;\r\n"},
    {"popmnuTransactCommit", "COMMIT;\r\n"},
    {"popmnuROLLBACK", "ROLLBACK;\r\n"},
    {"popmnuDELETEFROM", "DELETE FROM TableName;\r\n"},
    {"popmnuDELETEWHERE", "DELETE FROM TableName\r\nWHERE "},
    {"popmnuINSERTINTO", "INSERT INTO TableName\r\n"},
    {"popmnuINSERTINTOvalues",
     "INSERT INTO TableName\r\n(fields)\r\nVALUES\r\n (values)\r\n,(values)\r\n,(values)\r\n;"},
    {"popmnuINSERTSELECT",
     "INSERT INTO TableName\r\n(fields)\r\nSELECT fields\r\nFROM TableName\r\n;"},
    {"popmnuINSERTSELECTstar", "INSERT INTO TableName\r\nSELECT *\r\nFROM TableName\r\n;"},
    {"popmnuUPDATETABLE",
     "UPDATE TableName\r\nSET\r\n   FieldName = Constant|CalculatedValue\r\n"
     "[, FieldName2 = Constant2|CalculatedValue2]\r\n[WHERE Condition]\r\n;"},
    {"popmnuCREATE", "CREATE TABLE TableName (\r\n"},
    {"popmnuCREATEifnot", "CREATE TABLE IF NOT EXISTS TableName (\r\n"},
    {"popmnuCreateTemp", "CREATE TEMPORARY TABLE IF NOT EXISTS TableName (\r\n"},
    {"popmnuCreateTableReferential",
     "/* Details sample for Master-Details Referential Integrity.\r\n"
     "   The referenced Master.MasterID must be a PRIMARY KEY */\r\n"
     "CREATE TABLE [IF NOT EXISTS] Details (\r\n"
     "  DetailID INTEGER PRIMARY KEY [AUTOINCREMENT]\r\n"
     ", MasterIdLink INTEGER\r\n"
     ", DetailDate [DATE | DATETIME] [DEFAULT (DateTime(CURRENT_TIMESTAMP,'localtime'))"
     " | NOT NULL]]\r\n"
     ", DetailText VARCHAR(40) [NOT NULL]\r\n"
     ", FOREIGN KEY (MasterIdLink)\r\n"
     "  REFERENCES Master(MasterID)\r\n"
     "  [ON UPDATE [CASCADE | RESTRICT | SET NULL | SET DEFAULT | NO ACTION]]\r\n"
     "  [ON DELETE [CASCADE | RESTRICT | SET NULL | SET DEFAULT | NO ACTION]]\r\n"
     ");"},
    {"popmnuDROPTABLEifexists", "DROP TABLE IF EXISTS TableName;"},
    {"popmnuALTERrename", "ALTER TABLE TableName RENAME TO NewTableName;\r\n"},
    {"popmnuALTERColumnRename",
     "ALTER TABLE TableName RENAME COLUMN ColumnName TO NewColumnName;\r\n"},
    {"popmnuALTERAddColumn", "ALTER TABLE TableName ADD COLUMN ColumnName ColumnDef;\r\n"},
    {"popmnuALTERDropColumn", "ALTER TABLE TableName DROP COLUMN ColumnName;\r\n"},
    {"popmnuViewCreate",
     "CREATE VIEW [IF NOT EXISTS] vViewName AS\r\nSELECT s.Field_01 [, Field_02, etc]\r\n"
     "FROM SourceTable s [LEFT JOIN Table2 t ON s.FieldX = t.FieldY]\r\n"
     "[WHERE condition]\r\n;"},
    {"popmnuViewDrop", "DROP VIEW ViewName;"},
    {"popmnuIndexCreate", "CREATE INDEX I_SourceTableFieldID ON SourceTable(FieldID);"},
    {"popmnuIfExists", " IF EXISTS"},
    {"popmnuIfNotExists", " IF NOT EXISTS"},
};

} // namespace

class Snippets : public MainWindowFixture
{
protected:
    QList<Built> built()
    {
        QList<Built> out;
        // The walk starts at the pop-up itself, at level 0.
        Walk(*win().mnuPopSQL, 0, out);
        return out;
    }
    const Built &entry(const QString &name)
    {
        // A missing name still needs a reference to return, so this empty record is used.
        // ADD_FAILURE records the failure and lets the test go on.
        static const Built none{};
        for (const Built &b : m_built)
            if (b.name == name)
                return b;
        ADD_FAILURE() << "no entry " << name.toStdString();
        return none;
    }
    // Sets the tab's text and selection, then chooses the item.
    TMemo &choose(const char *item, int tab, const QString &text, int selStart, int selLength = 0)
    {
        typeSql(tab, text);
        // Tabs 0 to 7 are the SQL statement memos. Any other index picks the repository memo.
        TMemo &memo = *(tab < 8 ? win().mmoSQLStatement[size_t(tab)] : win().mmoSQLRepos);
        memo.SetSelection(selStart, selLength);
        // Triggering the action directly reaches the item's handler without opening the menu.
        win().findChild<QAction *>(item)->trigger();
        return memo;
    }
    QList<Built> m_built;
};

TEST_F(Snippets, MenuHoldsTheEntriesInOrderBeforeTheEditingItems)
{
    Start();
    // entry() searches m_built, so it is filled here before any lookup.
    m_built = built();
    QStringList topLevel;
    for (const Built &b : m_built)
        if (b.level == 0)
            topLevel << b.name;
    EXPECT_EQ(topLevel,
              QStringList({"popmnuSELECT", "popmnuSELECTstar", "popmnuSelectDistinct",
                           "popmnuSelectROWID", "popmnuSpace32", "popmnuComma", "popmnuBreak",
                           "popmnuSep01", "popmnuFromTable", "popmnuJoinUnion", "popmnuSep02",
                           "popmnuDataTypes", "popmnuFieldModifiers", "popmnuOperators",
                           "popmnuFunctions", "popmnuPredicates", "popmnuAggreg", "popmnuSep04",
                           "popmnuWhere", "popmnuGroupBy", "popmnuHaving", "popmnuUnion",
                           "popmnuEXCEPT", "popmnuOrderBy", "popmnuLIMIT", "popmnuSep05",
                           "popmnuTransaction", "popmnu08", "popmnuDELETE", "popmnuINSERT",
                           "popmnuUPDATE", "popmnuSep07", "popmnuDDL", "popmnuSep09",
                           "popmnuCut", "popmnuCopy", "popmnuPaste"}));

    // Every entry of the table, as built: place, name, caption, sort, visibility.
    const auto table = SnippetEntries();
    // The built menu holds the table's entries first, in the same order, followed by four more
    // that the loop does not compare.
    ASSERT_EQ(m_built.size(), qsizetype(table.size()) + 4);
    for (size_t i = 0; i < table.size(); ++i) {
        const SnippetEntry &e = table[i];
        const Built &b = m_built[qsizetype(i)];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(b.name, e.name);
        EXPECT_EQ(b.level, e.level);
        EXPECT_EQ(b.separator, e.kind == SnippetKind::Separator);
        EXPECT_EQ(b.submenu, e.kind == SnippetKind::Submenu);
        if (!b.separator) {
            // Separators carry no caption of their own, so their captions are not compared.
            EXPECT_EQ(b.caption, QString::fromUtf8(e.caption));
        }
        EXPECT_EQ(b.visible, !e.hidden);
        // Qt reports a hidden action as disabled; nothing else disables one.
        EXPECT_EQ(b.action->isEnabled(), !e.hidden);
        EXPECT_FALSE(b.action->isCheckable());
        EXPECT_TRUE(b.action->shortcut().isEmpty());
    }

    QStringList hidden;
    for (const Built &b : m_built)
        if (!b.visible)
            hidden << b.name;
    // Seven entries are hidden, across the data types, the functions and one other submenu.
    EXPECT_EQ(hidden, QStringList({"popmnuINT8", "popmnuWORD", "popmnuBYTE", "popmnuREAL",
                                   "popmnuDECIMAL", "popmnuGRAPHIC", "popmnuCAST"}));

    // Captions as declared, runs of blanks and signs included.
    const QMap<QString, QString> captions = {
        {"popmnuBreak", "<BR>  Line Break"},
        {"popmnuJoinUnion", "JOIN …"},
        {"popmnuDataTypes", "Data Types   (Affinity Types)  >>>"},
        {"popmnuVARCHAR", "VARCHAR(n)     (≡  ANSI string)"},
        {"popmnuCHAR", "CHAR(n)            (≡  ANSI string)"},
        {"popmnuNVARCHAR", "NVARCHAR(n)  (≡ WideString)"},
        {"popmnuNCLOB", "NCLOB               (≡  WIDEMEMO / TEXT)"},
        {"popmnuTEXT", "TEXT                    (Native SQLite Text)"},
        {"popmnuWORD", "•WORD        (16-bit, unsigned)"},
        {"popmnuDECIMAL", "•DECIMAL( n,d )"},
        {"popmnuConcat", "|| Conkatanation (string + string)"},
        {"popmnuCASE", "CASE …"},
        {"popmnuDDL", "DDL (Data Definition Language) … "},
        {"popmnuTableCreate", "Tables Create && Drop"},
        {"mnupopIndexes", "INDEXes"},
    };
    // entry() fails the test on an unknown name, so a renamed item shows up here as well.
    for (auto it = captions.begin(); it != captions.end(); ++it)
        EXPECT_EQ(entry(it.key()).caption, it.value()) << it.key().toStdString();
    // "&&" is the escaped ampersand: shown once, and no mnemonic.
    EXPECT_TRUE(QKeySequence::mnemonic(entry("popmnuTableCreate").caption).isEmpty());
}

TEST_F(Snippets, EachItemInsertsItsTextAtTheCaretAndTheThreeOthersNothing)
{
    Start();
    m_built = built();
    QClipboard &clipboard = *QGuiApplication::clipboard();
    QMap<QString, QString> inserted;
    QStringList inert;
    int topLevelItems = 0;
    for (const Built &b : m_built) {
        // Cut, Copy and Paste act on the clipboard, so they are kept out of the insertion check.
        const bool editing = b.name == "popmnuCut" || b.name == "popmnuCopy"
                             || b.name == "popmnuPaste";
        if (b.separator || b.submenu || editing)
            continue;
        SCOPED_TRACE(b.name.toStdString());
        // A known value, so the check below can see whether an item used the clipboard to insert.
        clipboard.setText("held");
        // "ab\r\ncd" with the caret at 4 puts it at the start of the second line, after the CR LF.
        TMemo &memo = choose(b.name.toLatin1().constData(), 0, "ab\r\ncd", 4);
        const QString text = memo.Text();
        ASSERT_TRUE(text.startsWith("ab\r\n") && text.endsWith("cd")) << text.toStdString();
        // Four characters come before the caret and two after it. For "SELECT " the text has 13
        // characters, so mid(4, 7) is exactly the inserted part.
        const QString added = text.mid(4, text.size() - 6);
        // The caret must end just after the inserted text.
        EXPECT_EQ(memo.SelStart(), 4 + added.size());
        EXPECT_EQ(clipboard.text(), "held");
        if (added.isEmpty())
            inert << b.name;
        else
            inserted[b.name] = added;
        topLevelItems += b.level == 0 && !added.isEmpty();
    }
    // 109 items insert something, and 15 of them sit at the top level.
    EXPECT_EQ(inserted.size(), 109);
    EXPECT_EQ(topLevelItems, 15);
    // These three items leave the text unchanged.
    EXPECT_EQ(inert, QStringList({"popmnuNVARCHAR", "popmnuCASE", "popmnuCAST"}));
    for (auto it = ExpectedTexts.begin(); it != ExpectedTexts.end(); ++it)
        EXPECT_EQ(inserted.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
}

TEST_F(Snippets, TextsJoinWithWhatSurroundsTheCaret)
{
    Start();
    // A line break splits the line at the caret.
    TMemo &memo = choose("popmnuBreak", 1, "SELECT 1 FROM t", 9);
    EXPECT_EQ(memo.Text(), "SELECT 1 \r\nFROM t");

    // SELECT then FROM: one blank between them, the line ended.
    choose("popmnuSELECT", 2, "", 0);
    TMemo &second = *win().mmoSQLStatement[2];
    // The second item is triggered without choose(), so it inserts at the caret left by the first
    // one rather than into freshly typed text.
    win().findChild<QAction *>("popmnuFromTable")->trigger();
    EXPECT_EQ(second.Text(), "SELECT FROM TableName\r\n");

    // Caret 10 is the end of "id INTEGER", and the item's own leading blank separates the words.
    EXPECT_EQ(choose("popmnuPRIMARY", 3, "id INTEGER", 10).Text(), "id INTEGER PRIMARY KEY");

    // A selection is replaced; the caret stands after the text.
    TMemo &selected = choose("popmnuWhere", 4, "SELECT * FROM t xxx id = 1", 16, 4);
    EXPECT_EQ(selected.Text(), "SELECT * FROM t WHERE id = 1");
    EXPECT_EQ(selected.SelStart(), 22);
    EXPECT_EQ(selected.SelLength(), 0);

    // The repository tab is served too.
    TMemo &repository = choose("popmnuUnion", 8, "a", 1);
    EXPECT_EQ(&repository, win().mmoSQLRepos);
    EXPECT_EQ(repository.Text(), "aUNION\r\n");
    // Choosing on the repository tab leaves the other tabs' text as it was.
    EXPECT_EQ(selected.Text(), "SELECT * FROM t WHERE id = 1");
}

TEST_F(Snippets, HiddenEntriesTakeNoPlaceInTheOpenMenu)
{
    Start();
    m_built = built();
    for (const char *menuName : {"popmnuDataTypes", "popmnuFunctions"}) {
        SCOPED_TRACE(menuName);
        QMenu *menu = find<QMenu>(menuName);
        ASSERT_NE(menu, nullptr);
        // Opening the menu lays out its items, which gives each action a geometry to check.
        menu->popup(QPoint(0, 0));
        for (QAction *a : menu->actions()) {
            const bool hidden = !a->isVisible();
            // A hidden action takes no place in the open menu, so its rectangle is empty, while
            // every visible one has a size.
            EXPECT_EQ(menu->actionGeometry(a).isEmpty(), hidden) << a->objectName().toStdString();
        }
        menu->close();
    }
    // CAST and GRAPHIC sit in the submenus checked above.
    EXPECT_FALSE(entry("popmnuCAST").visible);
    EXPECT_FALSE(entry("popmnuGRAPHIC").visible);
}
