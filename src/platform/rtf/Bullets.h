#pragma once

class QTextBlock;
class QTextList;

// Disc bullets on the paragraphs of a QTextDocument.
//
// Qt revisits every paragraph of a list each time one joins or leaves it, so
// a single list over thousands of paragraphs makes bulleting them quadratic.
// A disc bullet shows no number: a run of bulleted paragraphs is kept in
// lists of a bounded length, which look and write as the one run they are.

// Gives `block` a disc bullet: it joins `list` while that list has room,
// otherwise a new list starts with it and `list` names that one afterwards.
void AddDiscBullet(const QTextBlock &block, QTextList *&list);
