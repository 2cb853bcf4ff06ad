#pragma once

#include <QString>

// The data layer encloses some table and column names in square brackets; the
// lists show them without: one leading "[" and, independently, one trailing
// "]" are removed. Nothing else in the name changes.
QString ListedName(const QString &name);

// The engine's own tables ("sqlite_" in that letter case, tested on the name
// as the data layer returns it) are left out of the tables list.
bool IsSkippedTableName(const QString &name);
