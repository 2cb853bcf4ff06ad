#include "platform/ui/Memo.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

bool IsBreak(QChar c)
{
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

} // namespace

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    SetWordWrap(true);
}

QString TMemo::Text() const
{
    // toRawText keeps non-breaking spaces that toPlainText would turn into blanks.
    const QString raw = document()->toRawText();
    QString text;
    text.reserve(raw.size() + raw.size() / 16);
    for (QChar c : raw) {
        if (IsBreak(c))
            text += QLatin1String("\r\n");
        else
            text += c;
    }
    return text;
}

void TMemo::SetText(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(plain);
}

int TMemo::DocToText(int docPos) const
{
    const QString raw = document()->toRawText();
    const int end = qMin(docPos, int(raw.size()));
    int breaks = 0;
    for (int i = 0; i < end; ++i)
        if (IsBreak(raw[i]))
            ++breaks;
    return docPos + breaks;
}

int TMemo::TextToDoc(int textPos) const
{
    // Walk the document counting a break as two text positions; a position
    // inside a CR LF pair maps to the break itself.
    const QString raw = document()->toRawText();
    int text = 0;
    for (int doc = 0; doc < raw.size(); ++doc) {
        const int width = IsBreak(raw[doc]) ? 2 : 1;
        if (text + width > textPos)
            return doc;
        text += width;
    }
    return int(raw.size());
}

int TMemo::SelStart() const
{
    return DocToText(textCursor().selectionStart());
}

int TMemo::SelLength() const
{
    const QTextCursor c = textCursor();
    return DocToText(c.selectionEnd()) - DocToText(c.selectionStart());
}

void TMemo::SetSelStart(int start)
{
    QTextCursor c = textCursor();
    c.setPosition(TextToDoc(qMax(0, start)));
    setTextCursor(c);
}

void TMemo::SetSelLength(int length)
{
    SetSelection(SelStart(), length);
}

void TMemo::SetSelection(int start, int length)
{
    QTextCursor c = textCursor();
    const int from = TextToDoc(qMax(0, start));
    c.setPosition(from);
    c.setPosition(TextToDoc(qMax(0, start) + qMax(0, length)), QTextCursor::KeepAnchor);
    setTextCursor(c);
    ensureCursorVisible();
}

QString TMemo::SelText() const
{
    QString s = textCursor().selectedText();
    QString out;
    for (QChar c : s) {
        if (IsBreak(c))
            out += QLatin1String("\r\n");
        else
            out += c;
    }
    return out;
}

void TMemo::SetSelText(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    textCursor().insertText(plain);
}

bool TMemo::WordWrap() const
{
    return lineWrapMode() != QPlainTextEdit::NoWrap;
}

void TMemo::SetWordWrap(bool on)
{
    setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

QMimeData *TMemo::createMimeDataFromSelection() const
{
    // The editor's own copy goes through toPlainText, which turns NBSP into a
    // blank; line breaks stay LF as the editor writes them.
    QString text = textCursor().selectedText();
    for (QChar &c : text)
        if (IsBreak(c))
            c = QLatin1Char('\n');
    auto *data = new QMimeData;
    data->setText(text);
    return data;
}

void TMemo::keyReleaseEvent(QKeyEvent *event)
{
    QPlainTextEdit::keyReleaseEvent(event);
    emit keyReleased();
}

void TMemo::mouseReleaseEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    emit mouseReleased();
}
