#pragma once

#include <QString>

// The "sql" text of a schema listing as the table-schema window shows it:
// every tab as two blanks.
QString SchemaWindowText(const QString &sql);

// Shows the table-schema window modally with the text, one line per line
// break. The window itself comes with the schema listings; until then this is
// where the grid's double-click hands the text over.
void ShowTableSchemaText(const QString &text);
