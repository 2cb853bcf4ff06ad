#pragma once

#include <QString>

// Line and column of a position in a memo's text whose line breaks are CR LF,
// both counted from 0, as the edit control reports them: the line holding the
// position (the selection's start when text is selected) and the distance
// from that line's first character.
struct CaretPosition
{
    int line;
    int column;
};

CaretPosition CaretLineAndColumn(const QString &text, int selStart);

// The caret-line label of SQL tab tabIndex (0..7): "SQL Line Number [SQLk]: "
// followed by line + 1, " / Pos: " and column + 1; with word wrap on, the
// wrapped screen lines are not the text's lines, so "{Word Wrap}" stands there.
QString SQLLinePositionText(int tabIndex, bool wordWrap, int line, int column);
