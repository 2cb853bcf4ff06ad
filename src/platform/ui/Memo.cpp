#include "platform/ui/Memo.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

bool IsBreak(QChar c)
{
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// The mark of a control picture that stands for a kept CR or LF: an object
// type of our own. Only the object replacement character is laid out as an
// object, so the picture shows as a character; and typing next to it does
// not take the mark over, as it would take over any other property.
const int KeptBreakObject = QTextFormat::UserObject + 1;
const QChar LfPicture(0x240A);
const QChar CrPicture(0x240D);

// Whether the character at document position pos carries the mark.
bool IsMarked(const QTextDocument &document, int pos)
{
    QTextCursor c(const_cast<QTextDocument *>(&document));
    c.setPosition(pos + 1); // the format of a cursor is that of the character before it
    return c.charFormat().objectType() == KeptBreakObject;
}

} // namespace

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    SetWordWrap(true);
}

QString TMemo::TextOf(int from, int to, const QString &lineBreak,
                      const std::function<void()> &turn) const
{
    // Read a piece at a time through a cursor, never the whole document at
    // once (toRawText): a text of megabytes then costs no more memory than
    // its result, and a turn can come between pieces. The raw text keeps
    // non-breaking spaces that toPlainText would turn into blanks.
    constexpr int Piece = 1 << 19;
    QTextDocument *document = this->document();
    to = std::min(to, document->characterCount() - 1); // the last break is no text
    QString text;
    if (to <= from)
        return text;
    // Room for the breaks between the blocks: few texts need more.
    const qsizetype breaks =
        document->findBlock(to).blockNumber() - document->findBlock(from).blockNumber();
    text.reserve(to - from + breaks * (lineBreak.size() - 1));
    QTextCursor cursor(document);
    cursor.setPosition(from);
    for (int at = from; at < to;) {
        const int end = std::min(to, at + Piece);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        const QString piece = cursor.selectedText();
        cursor.clearSelection();
        // A kept CR or LF takes its picture's place, a line break becomes
        // `lineBreak`; everything between goes over as one run.
        const QChar *data = piece.constData();
        qsizetype run = 0;
        for (qsizetype i = 0; i < piece.size(); ++i) {
            const QChar c = data[i];
            if (IsBreak(c)) {
                text.append(data + run, i - run);
                text += lineBreak;
                run = i + 1;
            } else if ((c == LfPicture || c == CrPicture) && IsMarked(*document, at + int(i))) {
                text.append(data + run, i - run);
                text += c == LfPicture ? QLatin1Char('\n') : QLatin1Char('\r');
                run = i + 1;
            }
        }
        text.append(data + run, piece.size() - run);
        at = end;
        if (turn)
            turn();
    }
    return text;
}

QString TMemo::Text(const std::function<void()> &turn) const
{
    return TextOf(0, document()->characterCount(), QStringLiteral("\r\n"), turn);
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
    const QTextCursor c = textCursor();
    return TextOf(c.selectionStart(), c.selectionEnd(), QStringLiteral("\r\n"));
}

void TMemo::SetSelText(const QString &text, TLoneBreaks lone)
{
    QTextCursor c = textCursor();
    if (lone == TLoneBreaks::BreakLines) {
        QString plain = text;
        plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        c.insertText(plain);
        return;
    }
    QTextCharFormat plain = c.charFormat();
    plain.clearProperty(QTextFormat::ObjectType);
    QTextCharFormat kept = plain;
    kept.setObjectType(KeptBreakObject);
    c.beginEditBlock(); // one step to undo
    c.removeSelectedText();
    QString run;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            run += QLatin1Char('\n'); // a line break of the document
            ++i;
        } else if (ch == u'\r' || ch == u'\n') {
            c.insertText(run, plain);
            run.clear();
            c.insertText(ch == u'\n' ? LfPicture : CrPicture, kept);
        } else {
            run += ch;
        }
    }
    c.insertText(run, plain);
    c.endEditBlock();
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
    const QTextCursor c = textCursor();
    auto *data = new QMimeData;
    data->setText(TextOf(c.selectionStart(), c.selectionEnd(), QStringLiteral("\n")));
    return data;
}

void TMemo::insertFromMimeData(const QMimeData *source)
{
    // The editor's own paste takes the format of the character before the
    // caret, so a picture pasted behind a kept break would become one.
    if (!source->hasText())
        return QPlainTextEdit::insertFromMimeData(source);
    QTextCursor c = textCursor();
    c.insertText(source->text());
    setTextCursor(c);
    ensureCursorVisible();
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
