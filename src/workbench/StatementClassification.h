#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Statements that change the database or its schema. Each keyword ends in one
// blank, which belongs to it: "UPDATE " does not match "UPDATED".
extern const QStringList
    ModifyingKeywords; // CREATE, DROP, ALTER TABLE, INSERT INTO, DELETE, UPDATE
extern const QStringList SchemaChangeKeywords; // CREATE, DROP, ALTER TABLE

// True when the text holds one of ModifyingKeywords anywhere, in exactly that
// letter case; inside a string literal or a comment it counts as well. Callers
// that ignore letter case upper-case the text in ASCII first.
bool IsModifyingStatement(const QString &text);

// True when the text, lower-cased in ASCII, holds "sqlite_" after a blank or
// right after a CR LF line break (a query of the engine's own tables).
bool MentionsSqliteTable(const QString &text);

// True when the text holds one of SchemaChangeKeywords, exact letter case.
bool HoldsSchemaChangeKeyword(const QString &text);

// The elapsed time of a run: "< 10ms" below 0.01 s, else the seconds rounded
// to three decimals with the given decimal separator and no thousands
// separator, followed by " s".
QString QueryTimeText(double seconds, QChar decimalSeparator);
// The same with the decimal separator of the user's locale.
QString QueryTimeText(double seconds);
// The same from whole milliseconds of a monotonic clock, in integer arithmetic,
// so that exactly 10 ms gives "0.010 s".
QString QueryTimeTextFromMs(qint64 milliseconds, QChar decimalSeparator);
QString QueryTimeTextFromMs(qint64 milliseconds);
