#pragma once

#include <QString>

// The "sql" text of a schema listing as the table-schema window shows it:
// every tab as two blanks.
QString SchemaWindowText(const QString &sql);

// Shows the main window's table-schema window modally with the text, one line
// per line break.
void ShowTableSchemaText(const QString &text);
