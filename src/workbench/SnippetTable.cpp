/*
 * Keeps the pop-up snippet menu as one constexpr table of SnippetEntry rows in menu order and
 * hands it out as a span. The menu builder walks that span top to bottom, so each row's position
 * and level decide which menu it lands in. The five helpers fill all six fields so that each row
 * states only what its kind uses: separators and submenus get an empty text, items get their SQL
 * text, and only Hidden and Inert rows can be hidden. SnippetText turns an item's stored text,
 * whose lines are parted by "\n", into what the memo receives, with LineBreak between the lines.
 */
#include "workbench/SnippetTable.h"

#include "platform/core/Exception.h"

#include <QStringList>

namespace {

using K = SnippetKind;

// A separator row. Its "-" caption is not what the menu shows, since the builder gives separator
// actions an empty caption, and with kind Separator it gets no handler. The name still becomes the
// action's object name, so every row can be found by name.
constexpr SnippetEntry Sep(int level, const char *name)
{
    // Fields follow SnippetEntry order: level, kind, name, caption, text, hidden. A separator is
    // always visible and has an empty text.
    return {level, K::Separator, name, "-", "", false};
}

// A submenu row. The builder files every later row one level deeper into this submenu until
// another submenu of the same level takes its slot, so its children must follow it directly. A
// submenu at level 2 gets no slot and cannot hold children.
constexpr SnippetEntry Menu(int level, const char *name, const char *caption)
{
    // Its caption becomes the submenu's title. Its empty text is never inserted, as only Item rows
    // get a handler.
    return {level, K::Submenu, name, caption, "", false};
}

// An item row, the only kind the builder connects to the insert callback, which receives
// SnippetText(entry). Blanks at either end of the text stay in it, so "AND " inserts a trailing
// space and " PRIMARY KEY" a leading one.
constexpr SnippetEntry Ins(int level, const char *name, const char *caption, const char *text)
{
    // Visible unless written with Hidden, which differs only in the last field.
    return {level, K::Item, name, caption, text, false};
}

// An item whose action the builder makes invisible with setVisible(false) while still connecting
// it. It keeps its text and handler and works as soon as the action is made visible.
constexpr SnippetEntry Hidden(int level, const char *name, const char *caption,
                              const char *text)
{
    // Identical to Ins except that hidden is true.
    return {level, K::Item, name, caption, text, true};
}

// A row of kind Inert: it becomes an ordinary action showing its caption, but the builder connects
// nothing to it, so choosing it does nothing. Unlike the other helpers, it takes the hidden flag
// from the caller, so CASE is shown and CAST is hidden.
constexpr SnippetEntry Inert(int level, const char *name, const char *caption, bool hidden)
{
    // Its text stays empty, so SnippetText on an inert row returns an empty string.
    return {level, K::Inert, name, caption, "", hidden};
}

// Blanks at either end of a text or line are part of it. "\n" ends a line.
constexpr SnippetEntry Entries[] = {
    Ins(0, "popmnuSELECT", "SELECT", "SELECT "),
    Ins(0, "popmnuSELECTstar", "SELECT *", "SELECT * \n"),
    Ins(0, "popmnuSelectDistinct", "SELECT DISTINCT", "SELECT DISTINCT "),
    Ins(0, "popmnuSelectROWID", "SELECT ROWID, fields_list", "SELECT ROWID, fields_list "),
    Ins(0, "popmnuSpace32", "_ (space char)", " "),
    Ins(0, "popmnuComma", ", (comma)", ", "),
    Ins(0, "popmnuBreak", "<BR>  Line Break", "\n"),
    Sep(0, "popmnuSep01"),
    Ins(0, "popmnuFromTable", "FROM TableName", "FROM TableName\n"),
    Menu(0, "popmnuJoinUnion", "JOIN …"),
    Ins(1, "popmnuJoin", "(INNER) JOIN TableName", "JOIN TableName\n"),
    Ins(1, "popmnuLeftJoin", "LEFT JOIN TableName", "LEFT JOIN TableName\n"),
    Ins(1, "popmnuOnJoin", "ON TableAField = TableBField", "ON TableAField = TableBField\n"),
    Sep(0, "popmnuSep02"),
    Menu(0, "popmnuDataTypes", "Data Types   (Affinity Types)  >>>"),
    Ins(1, "popmnuVARCHAR", "VARCHAR(n)     (≡  ANSI string)", "VARCHAR( )"),
    Ins(1, "popmnuCHAR", "CHAR(n)            (≡  ANSI string)", "CHAR( )"),
    Ins(1, "popmnuCLOB", "CLOB                  (≡  MEMO / TEXT)", "CLOB"),
    Sep(1, "popsubSep01"),
    Inert(1, "popmnuNVARCHAR", "NVARCHAR(n)  (≡ WideString)", false),
    Ins(1, "popmnuNCHAR", "NCHAR(n)         (≡ WideString)", "NCHAR( )"),
    Ins(1, "popmnuNCLOB", "NCLOB               (≡  WIDEMEMO / TEXT)", "NCLOB"),
    Sep(1, "popsubSep02"),
    Ins(1, "popmnuTEXT", "TEXT                    (Native SQLite Text)", "TEXT"),
    Sep(1, "popsubSep03"),
    Ins(1, "popmnuSMALLINT", "SMALLINT   (16-bit)", "SMALLINT"),
    Ins(1, "popmnuINTEGER", "INTEGER      (32-bit)", "INTEGER"),
    Ins(1, "popmnuBIGINT", "BIGINT         (64-bit)", "BIGINT"),
    Hidden(1, "popmnuINT8", "•INT8           (64-bit)", "INT8"),
    Hidden(1, "popmnuWORD", "•WORD        (16-bit, unsigned)", "WORD"),
    Hidden(1, "popmnuBYTE", "•BYTE           (8-bit)", "BYTE"),
    Hidden(1, "popmnuREAL", "•REAL            (Single)", "REAL"),
    Ins(1, "popmnuFLOAT", "FLOAT", "FLOAT"),
    Hidden(1, "popmnuDECIMAL", "•DECIMAL( n,d )", "DECIMAL( N,D )"),
    Ins(1, "popmnuCURRENCY", "CURRENCY", "CURRENCY"),
    Ins(1, "popmnuBOOLEAN", "BOOLEAN    (Logical)", "BOOLEAN"),
    Sep(1, "popsubSep04"),
    Ins(1, "popmnuDATE", "DATE", "DATE"),
    Ins(1, "popmnuTIME", "TIME", "TIME"),
    Ins(1, "popmnuDATETIME", "DATETIME", "DATETIME"),
    Sep(1, "popsubSep05"),
    Ins(1, "popmnuBLOB", "BLOB", "BLOB"),
    Hidden(1, "popmnuGRAPHIC", "•GRAPHIC", "GRAPHIC"),
    Menu(0, "popmnuFieldModifiers", "Field Type Modifiers"),
    Ins(1, "popmnuPRIMARY", "PRIMARY KEY", " PRIMARY KEY"),
    Ins(1, "popmnuPRIMARY_AUTO", "PRIMARY KEY AUTOINCREMENT", " PRIMARY KEY AUTOINCREMENT"),
    Ins(1, "popmnuNOTNULL", "NOT NULL", " NOT NULL"),
    Ins(1, "popmnuUNIQUE", "UNIQUE", " UNIQUE"),
    Ins(1, "popmnuDEFAULT", "DEFAULT = value", " DEFAULT = Value"),
    Menu(0, "popmnuOperators", "Operators …"),
    Ins(1, "popmnuAND", "AND", "AND "),
    Ins(1, "popmnuOR", "OR", "OR "),
    Ins(1, "popmnuNOT", "NOT", "NOT "),
    Ins(1, "popmnuConcat", "|| Conkatanation (string + string)", " || "),
    Ins(1, "popmnuPlus", "+ (numbers)", "+ "),
    Ins(1, "popmnuMinus", "- (minus)", "- "),
    Ins(1, "popmnuMulti", "* (multiply)", "* "),
    Ins(1, "popmnuDiv", "/ (divide)", "/ "),
    Menu(0, "popmnuFunctions", "Functions …"),
    Ins(1, "popmnuUpper", "UPPER(", "UPPER("),
    Ins(1, "popmnuLower", "LOWER(", "LOWER("),
    Menu(1, "popmnuTRIM", "TRIM …"),
    Ins(2, "popmnuTrimStd", "TRIM(", " TRIM("),
    Ins(2, "popmnuLTRIM", "LTRIM(", " LTRIM("),
    Ins(2, "popmnuRTRIMstd", "RTRIM(", " RTRIM("),
    Ins(2, "popmnuLTRIMxy", "LTRIM(field,pos)", " LTRIM(field,pos)"),
    Ins(2, "popmnuRTRIMxy", "RTRIM(field,pos)", " RTRIM(field,pos)"),
    Menu(1, "popmnuSubstring", "Substrings …"),
    Ins(2, "popmnuSubStrXY", "SUBSTRING(string, pos)", "SUBSTRING(streng, pos) "),
    Ins(2, "popmnuSubStrXYZ", "SUBSTRING(string, pos, length)",
        "SUBSTRING(streng, pos, længde) "),
    Ins(2, "popmnuSubStrXYZneg", "SUBSTRING(string, -pos, -length)",
        "SUBSTRING(streng, -pos, -længde) "),
    Ins(1, "popmnuLength", "LENGTH(string-field) =", " LENGTH(field)"),
    Ins(1, "popmnuPOS", "INSTR(substr, string-field) =", " INSTR(substr, field)"),
    Ins(1, "popmnuIIF", "IIF(condition, resTrue, resFalse)",
        " IIF(condition, resTrue, resFalse)"),
    Inert(1, "popmnuCASE", "CASE …", false),
    Inert(1, "popmnuCAST", "CAST …", true),
    Ins(1, "popmnuJulianDay", "JULIANDAY(date field)", "JULIANDAY(datofelt) "),
    Menu(0, "popmnuPredicates", "Predicates …"),
    Ins(1, "popmnuLT", "<", "< "),
    Ins(1, "popmnuGT", ">", "> "),
    Ins(1, "popmnuEq", "=", "= "),
    Ins(1, "popmnuNotEq", "<>", "<> "),
    Ins(1, "popmnuBetween", "BETWEEN", "BETWEEN værdi AND værdi "),
    Ins(1, "popmnuWhereExists", "WHERE EXISTS", "WHERE EXISTS\n"),
    Ins(1, "popmnuIN", "IN", "IN\n"),
    Ins(1, "popmnuLikeInside", "LIKE '%substring%' (within string)", "LIKE '%cde%'"),
    Ins(1, "popmnuLikeLeft", "LIKE 'string%' (from start of string)", "LIKE 'abcd%'"),
    Ins(1, "popmnuIsNull", "IS NULL", " IS NULL"),
    Ins(1, "popmnuIsNotNull", "IS NOT NULL", " IS NOT NULL"),
    Menu(0, "popmnuAggreg", "Aggregations …"),
    Ins(1, "popmnuCount", "COUNT(field)", "COUNT(field)"),
    Ins(1, "popmnuSUM", "SUM(field)", "SUM(field)"),
    Ins(1, "popmnuAVG", "AVG(field)", "AVG(field)"),
    Ins(1, "popmnuMAX", "MAX(field)", "MAX(field)"),
    Ins(1, "popmnuMIN", "MIN(field)", "MIN(field)"),
    Sep(0, "popmnuSep04"),
    Ins(0, "popmnuWhere", "WHERE", "WHERE "),
    Ins(0, "popmnuGroupBy", "GROUP BY", "GROUP BY "),
    Ins(0, "popmnuHaving", "HAVING", "HAVING "),
    Ins(0, "popmnuUnion", "UNION", "UNION\n"),
    Ins(0, "popmnuEXCEPT", "EXCEPT", "EXCEPT\n"),
    Ins(0, "popmnuOrderBy", "ORDER BY", "ORDER BY "),
    Ins(0, "popmnuLIMIT", "LIMIT n", "LIMIT n\n"),
    Sep(0, "popmnuSep05"),
    Menu(0, "popmnuTransaction", "Transaction …"),
    Ins(1, "popmnuTransactBegin", "BEGIN TRANSACTION;", "BEGIN TRANSACTION;\n"),
    Ins(1, "popmnuTransactCommit", "COMMIT;", "COMMIT;\n"),
    Ins(1, "popmnuROLLBACK", "ROLLBACK;", "ROLLBACK;\n"),
    Sep(0, "popmnu08"),
    Menu(0, "popmnuDELETE", "DELETE FROM …"),
    Ins(1, "popmnuDELETEFROM", "DELETE FROM TableName", "DELETE FROM TableName;\n"),
    Ins(1, "popmnuDELETEWHERE", "DELETE FROM TableName WHERE",
        "DELETE FROM TableName\nWHERE "),
    Menu(0, "popmnuINSERT", "INSERT INTO …"),
    Ins(1, "popmnuINSERTINTO", "INSERT INTO TableName", "INSERT INTO TableName\n"),
    Ins(1, "popmnuINSERTINTOvalues", "INSERT INTO TableName (fields) VALUES (values)",
        "INSERT INTO TableName\n"
        "(fields)\n"
        "VALUES\n"
        " (values)\n"
        ",(values)\n"
        ",(values)\n"
        ";"),
    Ins(1, "popmnuINSERTSELECT", "INSERT INTO TableName (fields) SELECT statement",
        "INSERT INTO TableName\n"
        "(fields)\n"
        "SELECT fields\n"
        "FROM TableName\n"
        ";"),
    Ins(1, "popmnuINSERTSELECTstar", "INSERT INTO TableName SELECT * statement",
        "INSERT INTO TableName\n"
        "SELECT *\n"
        "FROM TableName\n"
        ";"),
    Menu(0, "popmnuUPDATE", "UPDATE …"),
    Ins(1, "popmnuUPDATETABLE", "UPDATE TableName",
        "UPDATE TableName\n"
        "SET\n"
        "   FieldName = Constant|CalculatedValue\n"
        "[, FieldName2 = Constant2|CalculatedValue2]\n"
        "[WHERE Condition]\n"
        ";"),
    Sep(0, "popmnuSep07"),
    Menu(0, "popmnuDDL", "DDL (Data Definition Language) … "),
    Menu(1, "popmnuTableCreate", "Tables Create && Drop"),
    Ins(2, "popmnuCREATE", "CREATE TABLE TableName", "CREATE TABLE TableName (\n"),
    Ins(2, "popmnuCREATEifnot", "CREATE TABLE IF NOT EXISTS TableName",
        "CREATE TABLE IF NOT EXISTS TableName (\n"),
    Ins(2, "popmnuCreateTemp", "CREATE TEMPORARY TABLE IF NOT EXISTS TableName",
        "CREATE TEMPORARY TABLE IF NOT EXISTS TableName (\n"),
    Ins(2, "popmnuCreateTableReferential", "CREATE TABLE with Referential Integrity",
        "/* Details sample for Master-Details Referential Integrity.\n"
        "   The referenced Master.MasterID must be a PRIMARY KEY */\n"
        "CREATE TABLE [IF NOT EXISTS] Details (\n"
        "  DetailID INTEGER PRIMARY KEY [AUTOINCREMENT]\n"
        ", MasterIdLink INTEGER\n"
        ", DetailDate [DATE | DATETIME] "
        "[DEFAULT (DateTime(CURRENT_TIMESTAMP,'localtime')) | NOT NULL]]\n"
        ", DetailText VARCHAR(40) [NOT NULL]\n"
        ", FOREIGN KEY (MasterIdLink)\n"
        "  REFERENCES Master(MasterID)\n"
        "  [ON UPDATE [CASCADE | RESTRICT | SET NULL | SET DEFAULT | NO ACTION]]\n"
        "  [ON DELETE [CASCADE | RESTRICT | SET NULL | SET DEFAULT | NO ACTION]]\n"
        ");"),
    Ins(2, "popmnuDROPtable", "DROP TABLE TableName", "DROP TABLE TableName;"),
    Ins(2, "popmnuDROPTABLEifexists", "DROP TABLE IF EXISTS TableName",
        "DROP TABLE IF EXISTS TableName;"),
    Menu(1, "popmnuALTER", "ALTER TABLE"),
    Ins(2, "popmnuALTERrename", "ALTER TABLE TableName RENAME TO NewName",
        "ALTER TABLE TableName RENAME TO NewTableName;\n"),
    Ins(2, "popmnuALTERColumnRename",
        "ALTER TABLE TableName RENAME [COLUMN] ColumnName TO NewName",
        "ALTER TABLE TableName RENAME COLUMN ColumnName TO NewColumnName;\n"),
    Ins(2, "popmnuALTERAddColumn", "ALTER TABLE TableName ADD [COLUMN] ColumnName [ColumnDef]",
        "ALTER TABLE TableName ADD COLUMN ColumnName ColumnDef;\n"),
    Ins(2, "popmnuALTERDropColumn", "ALTER TABLE TableName DROP [COLUMN] ColumnName",
        "ALTER TABLE TableName DROP COLUMN ColumnName;\n"),
    Menu(1, "popmnuVIEWs", "VIEWs"),
    Ins(2, "popmnuViewCreate", "CREATE VIEW ViewName",
        "CREATE VIEW [IF NOT EXISTS] vViewName AS\n"
        "SELECT s.Field_01 [, Field_02, etc]\n"
        "FROM SourceTable s [LEFT JOIN Table2 t ON s.FieldX = t.FieldY]\n"
        "[WHERE condition]\n"
        ";"),
    Ins(2, "popmnuViewDrop", "DROP VIEW ViewName", "DROP VIEW ViewName;"),
    Menu(1, "mnupopIndexes", "INDEXes"),
    Ins(2, "popmnuIndexCreate", "CREATE INDEX IndexName",
        "CREATE INDEX I_SourceTableFieldID ON SourceTable(FieldID);"),
    Ins(2, "popmnuIndexDrop", "DROP INDEX IndexName", "DROP INDEX IndexName;"),
    Menu(1, "popmnuExists", "IF [NOT] EXISTS"),
    Ins(2, "popmnuIfExists", "IF EXISTS", " IF EXISTS"),
    Ins(2, "popmnuIfNotExists", "IF NOT EXISTS", " IF NOT EXISTS"),
};

} // namespace

// Returns a view of the static table. The array lives for the whole program, so the span stays
// valid wherever it is kept, and its rows come in menu order.
std::span<const SnippetEntry> SnippetEntries()
{
    // The span's size comes from the array's initializer, so adding or removing a row needs no
    // count changed anywhere.
    return Entries;
}

// Decodes the UTF-8 text, splits it at each "\n" and joins the parts with LineBreak, so a trailing
// "\n" becomes a trailing break. For example, "SELECT * \n" splits into "SELECT * " and "", which
// join to "SELECT * " followed by CR LF.
QString SnippetText(const SnippetEntry &entry)
{
    // A text without "\n" comes back as decoded, and an empty one as an empty string. The INSERT
    // ... VALUES snippet's seven lines come back joined by six CR LF pairs, with no break after
    // its final ";".
    return QString::fromUtf8(entry.text).split(QLatin1Char('\n')).join(LineBreak);
}
