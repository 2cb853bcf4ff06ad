/*
 * Passes the word's UTF-8 bytes to the linked SQLite keyword check; an empty word is answered
 * false without a call.
 */
#include "platform/db/EngineKeywords.h"

#include "platform/db/SqliteApi.h"

bool IsEngineKeyword(const QString &word)
{
    const QByteArray utf8 = word.toUtf8();
    return !utf8.isEmpty() &&
           LinkedSqliteApi()->keyword_check(utf8.constData(), int(utf8.size())) != 0;
}
