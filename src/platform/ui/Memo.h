#pragma once

#include <QPlainTextEdit>

#include <functional>

// How text put over the selection treats a CR or LF that stands alone.
enum class TLoneBreaks {
    BreakLines, // every break kind is a line break (typing, pasting, loading)
    StayInText, // only CR LF breaks a line: the program's own texts
};

// A plain-text memo with the text model of the original edit control: line
// breaks are CR LF, and positions count UTF-16 units with a line break as two.
// Search, the caret label, the statement tests and the bytes on disk agree on
// that model, while the document underneath keeps one character per break.
//
// A lone CR or LF that the program puts in (a name read from the database)
// stays in the text as itself and breaks no line, as in the original control.
// The document shows it as its control picture (U+240D, U+240A) marked in its
// character format, so that a picture the user types or pastes stays what it
// is; one character either way, so positions need no mapping for it.
class TMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TMemo(QWidget *parent = nullptr);

    // Lines joined by CR LF. `turn`, when given, is called between pieces of
    // a long text, so that the window can be served while it is read.
    QString Text(const std::function<void()> &turn = {}) const;
    void SetText(const QString &text); // any line break kind becomes one break
    int SelStart() const;              // start of the selection (the caret when none)
    int SelLength() const;
    void SetSelStart(int start);   // collapses the selection there
    void SetSelLength(int length); // selects from SelStart; scrolls it into view
    void SetSelection(int start, int length);
    QString SelText() const;
    void SetSelText(const QString &text, TLoneBreaks lone = TLoneBreaks::BreakLines);

    bool WordWrap() const;
    // Word wrap on: vertical scroll bar only; off: both scroll bars.
    void SetWordWrap(bool on);

    // Positions between the CR LF model and the document.
    int DocToText(int docPos) const;
    int TextToDoc(int textPos) const;

signals:
    void keyReleased();
    void mouseReleased();

protected:
    // Copy, cut and drag: the selection as typed, non-breaking spaces included.
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The text of the document positions [from, to), each line break given as
    // `lineBreak` and each kept CR or LF as itself.
    QString TextOf(int from, int to, const QString &lineBreak,
                   const std::function<void()> &turn = {}) const;
};
