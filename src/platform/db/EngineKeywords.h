#pragma once

#include <QString>

// Whether the engine reads the word, in any letter case, as one of its SQL
// keywords (LIMIT, PRAGMA, REPLACE, ...): such a name only reads as a name
// everywhere when it is enclosed in quotes. Asks the engine linked into the
// program.
bool IsEngineKeyword(const QString &word);
