#pragma once

#include <QString>

#include <functional>

class QAction;
class QMenu;

// Puts the snippet entries into the pop-up menu before `before` (its top
// level) and into submenus made for them; each item calls insert with its
// text when chosen.
void AddSnippetEntries(QMenu &menu, QAction *before,
                       const std::function<void(const QString &)> &insert);
