#pragma once

#include <QString>

// RTF documents made to size, for the tests and benchmarks of big memos.

// `count` paragraphs "line 0" … in one font. `properties` (control words,
// groups first) are given once, after the first \pard: every further
// paragraph inherits them.
inline QString RtfParagraphs(int count, const QString &properties = QString())
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}}\\pard") + properties +
                  QLatin1Char(' ');
    for (int i = 0; i < count; ++i)
        rtf += QStringLiteral("line %1\\par\r\n").arg(i);
    return rtf + QLatin1Char('}');
}

// One paragraph of `count` formatting runs, plain and bold by turns.
inline QString RtfRuns(int count)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}}\\pard ");
    for (int i = 0; i < count; ++i)
        rtf += (i % 2) ? QStringLiteral("\\b x\\b0 ") : QStringLiteral("y ");
    return rtf + QLatin1Char('}');
}

// The paragraph property of a disc bullet.
inline const QString RtfBullet = QStringLiteral("{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}");

// `count` tab stops, 1 point (20 twips) apart.
inline QString RtfTabStops(int count)
{
    QString tabs;
    for (int i = 1; i <= count; ++i)
        tabs += QStringLiteral("\\tx%1").arg(i * 20);
    return tabs;
}

// `count` paragraphs of words written as \'hh bytes, as a word processor
// writes non-Western text: Cyrillic (a byte a letter) or Chinese (two bytes
// a character) in the document's and the font's code page.
inline QString RtfCodePageText(int count, bool chinese)
{
    QString rtf = chinese ? QStringLiteral("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 "
                                           "SimSun;}}\\f0 ")
                          : QStringLiteral("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 "
                                           "Arial;}}\\f0 ");
    const QString words =
        chinese ? QStringLiteral("\\'d3\\'a1\\'cb\\'a2\\'ce\\'c4\\'bc\\'fe %1\\par\r\n")
                : QStringLiteral("\\'d3\\'d5\\'c2\\'c0\\'cb\\'c0 \\'f1\\'f3\\'e4\\'e0 %1\\par\r\n");
    for (int i = 0; i < count; ++i)
        rtf += words.arg(i);
    return rtf + QLatin1Char('}');
}
