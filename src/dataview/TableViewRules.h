#pragma once

#include <QString>

// The table name as the tables list shows it, from the form in which it was
// written into SQL: a name enclosed in double quotes loses them and its
// doubled quotes become single; any other name stays as it is.
QString ListedTableName(const QString &sqlName);

// The text of the drop question for the table named as the list shows it.
QString TableDropQuestion(const QString &listedName);
