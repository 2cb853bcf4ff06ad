#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The host of the SQLite project's documentation; the two pages lie directly
// below its root.
inline const QString SQLiteDocumentationHost = QStringLiteral("www.sqlite.org");

// https://<host>/<page>
QUrl SQLiteDocumentationUrl(const QString &page);

// Hands an address to the desktop's default handler; the outcome is not
// reported. A test installs its own opener (nullptr: back to the desktop's).
void OpenDocument(const QUrl &url);
void SetUrlOpener(std::function<void(const QUrl &)> opener);

// The fixed note on the connection's data-type map rules, lines joined by CR LF.
QString MapRulesNote();
