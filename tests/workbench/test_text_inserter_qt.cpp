/*
 * Runs InsertSQLText and the popup-menu helpers against the real system clipboard through
 * QtClipboardService, with a QPlainTextEdit wrapped as the InsertTarget. Each test sets the
 * clipboard directly through QGuiApplication::clipboard, makes an insertion, and then inspects the
 * clipboard's MIME data to see whether text, an image or PNG bytes came back and whether anything
 * else came with them.
 */
#include "support/PictureBytes.h"
#include "platform/ui/Clipboard.h"
#include "workbench/SqlPopupMenu.h"
#include "workbench/TextInserter.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Adapts a QPlainTextEdit to InsertTarget; cut and paste use the edit's own clipboard actions, so
// they act on the same system clipboard the service reads and writes.
class PlainTextTarget : public InsertTarget
{
public:
    explicit PlainTextTarget(QPlainTextEdit &edit) : m_edit(edit) {}
    int selLength() const override
    {
        const QTextCursor cursor = m_edit.textCursor();
        // The length is the distance between the two ends, whichever side the anchor lies on.
        return cursor.selectionEnd() - cursor.selectionStart();
    }
    QString selText() const override { return m_edit.textCursor().selectedText(); }
    void cutToClipboard() override { m_edit.cut(); }
    void pasteFromClipboard() override { m_edit.paste(); }

private:
    QPlainTextEdit &m_edit;
};

// Anchors at position and moves to position + length keeping the anchor, so length 0 leaves a bare
// caret and a positive length selects that many characters.
void PlaceCaret(QPlainTextEdit &edit, int position, int length = 0)
{
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
}

} // namespace

TEST(InsertSQLTextOnTheSystemClipboard, KeepsTheFormerTextOrLeavesTheInsertedOne)
{
    QtClipboardService clipboard;
    QPlainTextEdit edit;
    PlainTextTarget target(edit);
    QString saved = "earlier";

    edit.setPlainText("SELECT  FROM t");
    // Position 7 lies between the two blanks of "SELECT  FROM t".
    PlaceCaret(edit, 7);
    QGuiApplication::clipboard()->setText("former");
    InsertSQLText("a, b", clipboard, &target, saved);
    EXPECT_EQ(edit.toPlainText(), "SELECT a, b FROM t");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "former");
    EXPECT_EQ(saved, "former");

    // Positions 7 to 11 select "a, b", which the asterisk replaces.
    PlaceCaret(edit, 7, 4);
    // An empty clipboard has nothing to restore, so "*" stays on it and saved is cleared.
    QGuiApplication::clipboard()->clear();
    InsertSQLText("*", clipboard, &target, saved);
    EXPECT_EQ(edit.toPlainText(), "SELECT * FROM t");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "*");
    EXPECT_TRUE(saved.isEmpty());

    // A list of files is none of the kinds that come back.
    saved = "earlier";
    // setMimeData takes ownership of the QMimeData, so it is not deleted here.
    auto *files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile("/tmp/a.db3")});
    QGuiApplication::clipboard()->setMimeData(files);
    PlaceCaret(edit, 0);
    InsertSQLText("-- ", clipboard, &target, saved);
    EXPECT_EQ(edit.toPlainText(), "-- SELECT * FROM t");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "-- ");
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasUrls());
    EXPECT_TRUE(saved.isEmpty());
}

TEST(InsertSQLTextOnTheSystemClipboard, PutsGraphicsBackWithoutText)
{
    QtClipboardService clipboard;
    QPlainTextEdit edit;
    PlainTextTarget target(edit);
    QString saved = "earlier";

    QImage image(3, 3, QImage::Format_ARGB32);
    image.fill(Qt::yellow);
    QGuiApplication::clipboard()->setImage(image);
    InsertSQLText("x", clipboard, &target, saved);
    const QMimeData *afterBitmap = QGuiApplication::clipboard()->mimeData();
    // The bitmap comes back as the same image, with no text beside it.
    EXPECT_EQ(qvariant_cast<QImage>(afterBitmap->imageData()), image);
    EXPECT_FALSE(afterBitmap->hasText());

    const QByteArray png = PictureBytes("PNG");
    auto *picture = new QMimeData;
    picture->setData("image/png", png);
    QGuiApplication::clipboard()->setMimeData(picture);
    InsertSQLText("y", clipboard, &target, saved);
    const QMimeData *afterPicture = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(afterPicture->data("image/png"), png);
    EXPECT_FALSE(afterPicture->hasText());

    EXPECT_EQ(edit.toPlainText(), "xy");
    // Neither graphic goes through saved, so it keeps its first value.
    EXPECT_EQ(saved, "earlier");
}

TEST(InsertSQLTextOnTheSystemClipboard, TextBesideAPictureComesBackAlone)
{
    QtClipboardService clipboard;
    QPlainTextEdit edit;
    PlainTextTarget target(edit);
    QString saved;

    auto *both = new QMimeData;
    both->setText("former");
    both->setData("image/png", PictureBytes("PNG"));
    QGuiApplication::clipboard()->setMimeData(both);
    InsertSQLText("x", clipboard, &target, saved);
    const QMimeData *after = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(after->text(), "former");
    EXPECT_FALSE(after->hasFormat("image/png"));
}

TEST(SQLPopupMenuOnTheSystemClipboard, FollowsTheSelectionAndTheClipboard)
{
    QtClipboardService clipboard;
    QPlainTextEdit edit;
    PlainTextTarget target(edit);
    edit.setPlainText("SELECT a FROM t");

    PlaceCaret(edit, 7);
    auto *picture = new QMimeData;
    picture->setData("image/png", PictureBytes("PNG"));
    QGuiApplication::clipboard()->setMimeData(picture);
    // A bare caret disables copy and cut, and a clipboard holding only PNG bytes reports no text,
    // which disables paste.
    SQLPopupItemStates states = PopMnuSQLPopupStates(&target, clipboard.HasText());
    EXPECT_FALSE(states.copyEnabled);
    EXPECT_FALSE(states.cutEnabled);
    EXPECT_FALSE(states.pasteEnabled);

    PlaceCaret(edit, 7, 1);
    // Copying the one selected letter replaces the picture with text, so paste becomes enabled as
    // well.
    CopySelectedText(&target, clipboard);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "a");
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat("image/png"));
    states = PopMnuSQLPopupStates(&target, clipboard.HasText());
    EXPECT_TRUE(states.copyEnabled);
    EXPECT_TRUE(states.cutEnabled);
    EXPECT_TRUE(states.pasteEnabled);
}
