#include "dataview/NameQuoting.h"

#include "dataview/MathDravik.h"
#include "platform/db/EngineKeywords.h"
#include "platform/text/TextOps.h"

#include <QSet>

// clang-format off
const QStringList ReservedWords{
    "ABS", "ABSOLUTE", "ACOS", "ACTION", "ADD", "ALL", "ALLOCATE", "ALTER", "AND", "ANY", "ARE",
    "AS", "ASC", "ASIN", "ASSERTION", "AT", "ATAN", "AUTHORIZATION", "AUTOINC", "AUTOINDEXES",
    "AVG", "BEGIN", "BETWEEN", "BIT", "BIT_LENGTH", "BLOBBLOCKSIZE", "BLOBCOMPRESSIONALGORITHM",
    "BLOBCOMPRESSIONMODE", "BOTH", "BY", "CASCADE", "CASCADED", "CASE", "CAST", "CATALOG", "CEIL",
    "CHAR", "CHAR_LENGTH", "CHARACTER", "CHARACTER_LENGTH", "CHECK", "CLOSE", "COALESCE",
    "COLLATE", "COLLATION", "COLUMN", "COMMIT", "CONNECT", "CONNECTION", "CONSTRAINT",
    "CONSTRAINTS", "CONTINUE", "CONVERT", "CORRESPONDING", "COS", "COUNT", "CREATE", "CROSS",
    "CURRENT", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "CURSOR",
    "CYCLED", "DATE", "DAY", "DEALLOCATE", "DEC", "DECIMAL", "DECLARE", "DEFAULT", "DEFERRABLE",
    "DEFERRED", "DELETE", "DESC", "DESCRIBE", "DESCRIPTOR", "DIAGNOSTICS", "DISCONNECT",
    "DISTINCT", "DOMAIN", "DOUBLE", "DROP", "ELSE", "END", "END-EXEC", "ESCAPE", "EXCEPT",
    "EXCEPTION", "EXEC", "EXECUTE", "EXISTS", "EXP", "EXTERNAL", "EXTRACT", "FALSE", "FETCH",
    "FIRST", "FLOAT", "FLOOR", "FLUSH", "FOR", "FOREIGN", "FOUND", "FROM", "FULL", "GET", "GLOBAL",
    "GO", "GOTO", "GRANT", "GROUP", "HAVING", "HOUR", "IDENTITY", "IF", "IMMEDIATE", "IN",
    "INCREMENT", "INDEX", "INDICATOR", "INITIALLY", "INITIALVALUE", "INNER", "INPUT",
    "INSENSITIVE", "INSERT", "INT", "INTEGER", "INTERSECT", "INTERVAL", "INTO", "IS", "ISOLATION",
    "JOIN", "KEY", "LANGUAGE", "LAST", "LASTAUTOINC", "LASTVALUE", "LEADING", "LEFT", "LENGTH",
    "LEVEL", "LIKE", "LOCAL", "LOG", "LOWER", "LTRIM", "MATCH", "MAX", "MAXVALUE", "MEMORY",
    "MIMETOBIN", "MIN", "MINUS", "MINUTE", "MINVALUE", "MODIFY", "MODULE", "MONTH", "NAMES",
    "NATIONAL", "NATURAL", "NCHAR", "NEW", "NEXT", "NO", "NOAUTOINDEXES", "NOCASE", "NOCYCLED",
    "NOMAXVALUE", "NOMINVALUE", "NOT", "NOW", "NULL", "NULLIF", "NUMERIC", "OCTET_LENGTH", "OF",
    "ON", "ONLY", "OPEN", "OPTION", "OR", "ORDER", "OUTER", "OUTPUT", "OVERLAPS", "PAD", "PARTIAL",
    "PASSWORD", "POS", "POSITION", "POWER", "PRECISION", "PREPARE", "PRESERVE", "PRIMARY", "PRIOR",
    "PRIVILEGES", "PROCEDURE", "PUBLIC", "RAND", "READ", "REAL", "REFERENCES", "RELATIVE",
    "RENAME", "RESTRICT", "REVOKE", "RIGHT", "ROLLBACK", "ROUND", "ROWNUM", "ROWS", "RTRIM",
    "SCHEMA", "SCROLL", "SECOND", "SECTION", "SELECT", "SESSION", "SESSION_USER", "SET", "SIGN",
    "SIN", "SIZE", "SMALLINT", "SOME", "SPACE", "SQL", "SQLCODE", "SQLERROR", "SQLSTATE", "SQR",
    "SQRT", "START", "SUBSTRING", "SUM", "SYSDATE", "SYSTEM_USER", "TABLE", "TEMPORARY", "THEN",
    "TIME", "TIMESTAMP", "TIMEZONE_HOUR", "TIMEZONE_MINUTE", "TO", "TODATE", "TOP", "TOSTRING",
    "TRAILING", "TRANSACTION", "TRANSLATE", "TRANSLATION", "TRIM", "TRUE", "TRUNCATE", "UNION",
    "UNIQUE", "UNKNOWN", "UPDATE", "UPPER", "USAGE", "USER", "USING", "VALUE", "VALUES", "VARCHAR",
    "VARYING", "VIEW", "WHEN", "WHENEVER", "WHERE", "WITH", "WORK", "WRITE", "YEAR", "ZONE"
};
// clang-format on

namespace {

// A character SQLite reads as part of a bare identifier: ASCII letters,
// digits, "_" and "$", and every character beyond ASCII.
bool IsIdentifierChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
           u == u'_' || u == u'$' || u >= 0x80;
}

// Whether the name reads as one identifier without quotes. A leading digit
// would start a number and a leading "$" a parameter; any other character
// outside an identifier would end it and let the rest of the name act as SQL
// (a blank or tab before a clause, ";" before a second statement, "*" as an
// operator, "'" opening a literal).
bool IsBareIdentifier(const QString &name)
{
    if (IsPlainNumber(name.left(1)) || name.startsWith(u'$'))
        return false;
    for (QChar c : name) {
        if (!IsIdentifierChar(c))
            return false;
    }
    return true;
}

// One pair of double quotes; a double quote inside the name is doubled, so it
// cannot end the identifier early.
QString EncloseInDoubleQuotes(const QString &name)
{
    QString inner = name;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

} // namespace

QString QuoteReservedName(const QString &name)
{
    static const QSet<QString> reserved(ReservedWords.cbegin(), ReservedWords.cend());
    if (reserved.contains(AsciiUpperCase(name)))
        return EncloseInDoubleQuotes(name);
    return name;
}

QString QuoteNameForSQL(const QString &name, [[maybe_unused]] TNameKind kind)
{
    const QString reservedChecked = QuoteReservedName(name);
    if (reservedChecked != name || name.isEmpty())
        return reservedChecked;
    // A keyword the list lacks (LIMIT, PRAGMA) would still end a table name
    // early: "SELECT * FROM limit" is no statement at all.
    return IsBareIdentifier(name) && !IsEngineKeyword(name) ? name : EncloseInDoubleQuotes(name);
}
