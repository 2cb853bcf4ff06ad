/*
 * Builds the snippet pop-up from the table. Each row goes into the menu its level picks: top-level
 * rows go before the given action, and deeper rows are appended to the submenu most recently made
 * one level up. Only Item rows get a handler, which passes the row's converted text to insert.
 */
#include "workbench/SnippetMenu.h"

#include "workbench/SnippetTable.h"

#include <QAction>
#include <QMenu>

#include <array>

namespace {

// Submenus nest no deeper than two levels below the pop-up menu.
constexpr int MaxLevel = 2;

QString Caption(const SnippetEntry &entry)
{
    return QString::fromUtf8(entry.caption);
}

} // namespace

void AddSnippetEntries(QMenu &menu, QAction *before,
                       const std::function<void(const QString &)> &insert)
{
    // Slot 0 is the pop-up itself. Slots 1 and 2 stay null until a submenu one level up fills
    // them, and a later submenu of that level replaces its slot.
    std::array<QMenu *, MaxLevel + 1> parents{&menu};
    for (const SnippetEntry &entry : SnippetEntries()) {
        Q_ASSERT(entry.level >= 0 && entry.level <= MaxLevel && parents[size_t(entry.level)]);
        QMenu *parent = parents[size_t(entry.level)];
        QAction *const where = entry.level == 0 ? before : nullptr;
        QAction *action = nullptr;
        if (entry.kind == SnippetKind::Submenu) {
            auto *sub = new QMenu(Caption(entry), parent);
            sub->setObjectName(QString::fromLatin1(entry.name));
            parent->insertMenu(where, sub);
            if (entry.level < MaxLevel)
                parents[size_t(entry.level) + 1] = sub;
            action = sub->menuAction();
        } else {
            // A separator's caption would show as a section title in some styles.
            const bool separator = entry.kind == SnippetKind::Separator;
            action = new QAction(separator ? QString() : Caption(entry), parent);
            action->setObjectName(QString::fromLatin1(entry.name));
            action->setSeparator(separator);
            parent->insertAction(where, action);
        }
        action->setVisible(!entry.hidden);
        if (entry.kind == SnippetKind::Item) {
            const QString text = SnippetText(entry);
            // The text is built once and captured by value. Using parent as the context drops the
            // connection when that menu is destroyed.
            QObject::connect(action, &QAction::triggered, parent,
                             [insert, text] { insert(text); });
        }
    }
}
