#pragma once

#include <QPlainTextEdit>

// A plain-text memo with the text model of the original edit control: line
// breaks are CR LF, and positions count UTF-16 units with a line break as two.
// Search, the caret label, the statement tests and the bytes on disk agree on
// that model, while the document underneath keeps one character per break.
class TMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TMemo(QWidget *parent = nullptr);

    QString Text() const;              // lines joined by CR LF
    void SetText(const QString &text); // any line break kind becomes one break
    int SelStart() const;              // start of the selection (the caret when none)
    int SelLength() const;
    void SetSelStart(int start);   // collapses the selection there
    void SetSelLength(int length); // selects from SelStart; scrolls it into view
    void SetSelection(int start, int length);
    QString SelText() const;
    void SetSelText(const QString &text);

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
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
