#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

// The file-name rules of the client-dataset export.

// The character(s) the locale puts between hours and minutes; ":" when its
// time format shows none.
QString LocaleTimeSeparator(const QLocale &locale = QLocale::system());

// The proposed export name, without folder or extension: the table view's
// name as it stands (tableViewName set), else "CorvaneSQL[" and the local
// time as "yyyy-mm-dd_hh:nn:ss" with each ":" the locale's time separator, "]";
// each "/" in it becomes "_", so the name never reaches into another folder.
QString DefaultExportFileName(const std::optional<QString> &tableViewName, const QDateTime &now,
                              const QString &timeSeparator);

// True when the last four characters, lower-cased, are ".xml".
bool IsXmlExportName(const QString &fileName);
