#pragma once

#include <QString>

#include <span>

// The SQL memos' pop-up menu of snippets, as one table in menu order.

enum class SnippetKind {
    Separator,
    Submenu, // holds the entries that follow one level deeper
    Item,    // inserts its text
    Inert,   // neither children nor handler: choosing it does nothing
};

struct SnippetEntry
{
    int level;            // 0: the pop-up menu itself, 1 and 2: submenus
    SnippetKind kind;
    const char *name;     // the object name
    const char *caption;  // UTF-8, as shown ("&&" shows one ampersand)
    const char *text;     // UTF-8; "\n" parts lines, which LineBreak joins
    bool hidden;
};

std::span<const SnippetEntry> SnippetEntries();

// The text an item inserts: its lines joined with LineBreak (CR LF).
QString SnippetText(const SnippetEntry &entry);
