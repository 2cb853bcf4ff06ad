#pragma once

#include <QString>

// The SQL texts behind the "Tables" menu's schema listings and "Current Table
// Schema". Pure text; the handlers in SchemaListings.cpp run them.

enum class TSchemaKind { skTables, skViews, skIndexes };

// Five lines joined by CR LF: the name column ("Tables", "VIEWs" or
// "INDEXes") and "sql" of every table, view or index, the engine's own
// objects left out, ordered by name.
QString SchemaListingSQL(TSchemaKind Kind);

// Four lines joined by CR LF: "Tables" and "sql" of the table whose name is
// bound to the parameter ?1. The name is never written into the text: as a
// literal its line breaks would become CR LF with the text's lines.
QString TableSchemaSQL();

// The table view's name as the database keeps it, the value bound to ?1: an
// enclosing pair of double quotes removed, with each doubled quote inside
// made single again.
QString UnquotedTableName(const QString &Name);

// The plain box of "Current Table Schema".
QString TableSchemaMessage(const QString &Name, const QString &sql);
