#pragma once

#include <QString>
#include <QStringList>

// The program writes its file dialog filters as the original platform does:
// "Description|*.a;*.b|Description|*.c", each description naming its patterns
// itself, as in "PNG (*.png)". Qt's dialog takes one "Description (patterns)"
// per entry; with its pattern details hidden it shows the description alone,
// so the patterns it matches by are added without being shown twice.

// A pattern as Qt's dialog must match it to list what the original lists:
// "*.*" for every file, also one without a dot in its name, and with
// anyLetterCase its letters in either case (X.DB3 under *.db3), which the
// desktop's own dialogs do not do by themselves.
QString QtFilePattern(const QString &pattern, bool anyLetterCase);

// One Qt entry per description: the description, then its patterns in Qt's
// form in parentheses. A description without patterns is left out.
QStringList QtNameFilters(const QString &filter, bool anyLetterCase);
