#pragma once

#include <QString>

// Number of SQL tabs: eight SQL tabs (0..7) and the Repository tab (8).
constexpr int SQLTabCount = 9;
constexpr int RepositoryTabIndex = 8;

// The file name that keeps a tab's text between runs: the title followed by
// "-1.sql" to "-8.sql" for the tabs 0 to 7 and by "Repository.sql" for tab 8.
// Any other index gives the empty text.
QString SQLTabFileName(const QString &title, int index);
