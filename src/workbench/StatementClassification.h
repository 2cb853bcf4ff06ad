#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>

// Statements that change the database or its schema. Each keyword ends in one
// blank, which belongs to it: "UPDATE " does not match "UPDATED".
extern const QStringList
    ModifyingKeywords; // CREATE, DROP, ALTER TABLE, INSERT INTO, DELETE, UPDATE
extern const QStringList SchemaChangeKeywords; // CREATE, DROP, ALTER TABLE

// The tests below read a text of megabytes in blocks and call `turn`, when
// given, between them, so that the window can be served meanwhile.

// True when the text holds one of ModifyingKeywords anywhere, in exactly that
// letter case; inside a string literal or a comment it counts as well.
bool IsModifyingStatement(const QString &text, const std::function<void()> &turn = {});

// IsModifyingStatement of the text upper-cased in ASCII (only a to z change),
// without making that copy: the test of the callers that ignore letter case.
bool IsModifyingStatementInAnyCase(const QString &text, const std::function<void()> &turn = {});

// True when the text, lower-cased in ASCII, holds "sqlite_" after a blank or
// right after a CR LF line break (a query of the engine's own tables).
bool MentionsSqliteTable(const QString &text, const std::function<void()> &turn = {});

// True when the text holds one of SchemaChangeKeywords, exact letter case.
bool HoldsSchemaChangeKeyword(const QString &text, const std::function<void()> &turn = {});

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
