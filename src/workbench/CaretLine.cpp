/*
 * Turns a selection start into a zero-based line and column by counting the CR LF pairs before it,
 * and builds an SQL tab's caret label from them.
 */
#include "workbench/CaretLine.h"

#include "platform/core/Exception.h"

#include <algorithm>

CaretPosition CaretLineAndColumn(const QString &text, int selStart)
{
    const qsizetype position = std::clamp<qsizetype>(selStart, 0, text.size());
    int line = 0;
    qsizetype lineStart = 0;
    for (qsizetype found = text.indexOf(LineBreak); found >= 0 && found + 2 <= position;
         found = text.indexOf(LineBreak, found + 2)) {
        ++line;
        lineStart = found + 2;
    }
    return {line, int(position - lineStart)};
}

QString SQLLinePositionText(int tabIndex, bool wordWrap, int line, int column)
{
    const QString head = QStringLiteral("SQL Line Number [SQL%1]: ").arg(tabIndex + 1);
    if (wordWrap)
        return head + QStringLiteral("{Word Wrap}");
    return head + QString::number(line + 1) + QStringLiteral(" / Pos: ") +
           QString::number(column + 1);
}
