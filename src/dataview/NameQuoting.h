#pragma once

#include <QString>
#include <QStringList>

// Table and column names as the database reports them, made fit to be written
// into SQL text. Names come from the database file, so a name must never
// change what the statement around it does: every non-empty name comes back
// as exactly one identifier.

// The 282 words that are quoted as names, in ASCII capitals. Not the engine's
// keyword list: LIMIT or PRAGMA are missing, ROWNUM or PASSWORD are in it.
extern const QStringList ReservedWords;

enum class TNameKind { nkTable, nkColumn };

// The name enclosed in double quotes, in its own letter case, when its ASCII
// upper-case form is one of ReservedWords; otherwise the name unchanged.
QString QuoteReservedName(const QString &name);

// The name as it is written into SQL text: a reserved word enclosed once
// (END-EXEC too); any other name enclosed when it does not read as one bare
// identifier (it is a keyword of the engine, begins with a digit or "$", or
// holds a blank, a control character or any ASCII character other than
// letters, digits, "_" and "$");
// a double quote inside an enclosed name is doubled. The empty name stays
// empty. The kind does not change the result: no character reads as part of a
// bare identifier in a table name and not in a column name, or the reverse.
QString QuoteNameForSQL(const QString &name, TNameKind kind);
