// The memo editor's formatting tools: character styles and colours of the
// selection, paragraph alignment, bullets, indents and tab stops, and keys.
#include "forms/TfrmMemo.h"

#include "platform/core/Exception.h"
#include "platform/rtf/Bullets.h"
#include "platform/ui/DialogService.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

namespace {

// ToggleColor compares colours by their RGB value, so these are the exact shades that count as
// already set.
const QColor MemoRed(170, 0, 0);
const QColor MemoBlue(0, 0, 192);
const QColor MemoGreen(0, 128, 0);

enum Style { sBold, sItalic, sUnderline, sStrikeOut };

// The int indexes Style; any value other than the first three is read as strike-out.
bool HasStyle(const QTextCharFormat &f, int style)
{
    switch (style) {
    case sBold:
        // A DemiBold selection counts as bold, so toggling it sets Normal.
        return f.fontWeight() >= QFont::DemiBold;
    case sItalic:
        return f.fontItalic();
    case sUnderline:
        return f.fontUnderline();
    default:
        return f.fontStrikeOut();
    }
}

// Sets one property on a format that is otherwise empty, so mergeCharFormat changes only that
// style.
void SetStyle(QTextCharFormat &f, int style, bool on)
{
    switch (style) {
    case sBold:
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        break;
    case sItalic:
        f.setFontItalic(on);
        break;
    case sUnderline:
        f.setFontUnderline(on);
        break;
    default:
        f.setFontStrikeOut(on);
        break;
    }
}

// Applies `change` to the block format of every paragraph the selection touches.
template <typename F> void ForSelectedBlocks(QTextEdit &edit, F change)
{
    // Walks from the block holding the selection's start to the one holding its end, inclusive, as
    // one undo step; a bare cursor touches its own block.
    QTextCursor cursor = edit.textCursor();
    QTextDocument *doc = edit.document();
    QTextBlock block = doc->findBlock(cursor.selectionStart());
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    cursor.beginEditBlock();
    while (block.isValid()) {
        change(block);
        if (block == last)
            break;
        block = block.next();
    }
    cursor.endEditBlock();
}

// First-line indent F and following-line offset O, in points (see platform/rtf).
qreal FirstIndent(const QTextBlockFormat &f) { return f.leftMargin() + f.textIndent(); }
// Qt applies leftMargin to every line and textIndent to the first only. SetIndents(block, 10, 10)
// gives leftMargin 20 and textIndent -10: the first line at 10 and later lines at 20.
qreal Offset(const QTextBlockFormat &f) { return -f.textIndent(); }

void SetIndents(QTextBlock &block, qreal first, qreal offset)
{
    QTextCursor c(block);
    QTextBlockFormat f = block.blockFormat();
    f.setLeftMargin(first + offset);
    f.setTextIndent(-offset);
    c.setBlockFormat(f);
}

void RemoveBullet(QTextBlock &block)
{
    // Besides leaving the list, the block's list indent level is set to 0; blocks outside a list
    // are untouched.
    if (QTextList *list = block.textList()) {
        list->remove(block);
        QTextCursor c(block);
        QTextBlockFormat f = block.blockFormat();
        f.setIndent(0);
        c.setBlockFormat(f);
    }
}

} // namespace

bool TfrmMemo::SelectedTextAttributes(QTextCharFormat &attributes) const
{
    const QTextCursor cursor = RichEdit1->textCursor();
    if (cursor.selectionEnd() - cursor.selectionStart() < 1)
        return false;
    // As the control reports a mixed selection: the format at its start.
    QTextCursor first(RichEdit1->document());
    // A cursor's charFormat is that of the character before it, so start + 1 reads the first
    // selected character.
    first.setPosition(cursor.selectionStart() + 1);
    attributes = first.charFormat();
    return true;
}

void TfrmMemo::ToggleStyle(int style)
{
    QTextCharFormat current;
    if (!SelectedTextAttributes(current))
        return;
    QTextCharFormat change;
    // The first character decides: if a selection starts bold, all of it becomes not bold.
    SetStyle(change, style, !HasStyle(current, style));
    RichEdit1->textCursor().mergeCharFormat(change);
}

void TfrmMemo::ToggleSelectionBold() { ToggleStyle(sBold); }
void TfrmMemo::ToggleSelectionItalic() { ToggleStyle(sItalic); }
void TfrmMemo::ToggleSelectionUnderline() { ToggleStyle(sUnderline); }
void TfrmMemo::ToggleSelectionStrikeOut() { ToggleStyle(sStrikeOut); }

void TfrmMemo::ToggleColor(const QColor &color)
{
    QTextCharFormat current;
    if (!SelectedTextAttributes(current))
        return;
    // Only an explicit foreground in the same colour counts. Matching text goes back to black;
    // anything else takes the colour.
    const bool same = current.hasProperty(QTextFormat::ForegroundBrush)
                      && current.foreground().color().rgb() == color.rgb();
    QTextCharFormat change;
    change.setForeground(same ? QColor(Qt::black) : color);
    RichEdit1->textCursor().mergeCharFormat(change);
}

void TfrmMemo::ToggleSelectionRed() { ToggleColor(MemoRed); }
void TfrmMemo::ToggleSelectionGreen() { ToggleColor(MemoGreen); }
void TfrmMemo::ToggleSelectionBlue() { ToggleColor(MemoBlue); }

void TfrmMemo::btnStdTextClick()
{
    // The old selection start is saved because selectAll moves the cursor; the cursor returns
    // there with no selection.
    const int start = RichEdit1->textCursor().selectionStart();
    RichEdit1->selectAll();
    // In an empty document, nothing is formatted and the cursor is not restored.
    if (RichEdit1->document()->isEmpty())
        return;
    QTextCharFormat standard;
    standard.setFontFamilies(QStringList{QStringLiteral("Verdana")});
    standard.setFontPointSize(10);
    standard.setFontWeight(QFont::Normal);
    standard.setFontItalic(false);
    standard.setFontUnderline(false);
    standard.setFontStrikeOut(false);
    standard.setForeground(QColor(Qt::black));
    RichEdit1->textCursor().mergeCharFormat(standard);
    QTextCursor cursor = RichEdit1->textCursor();
    cursor.setPosition(start);
    RichEdit1->setTextCursor(cursor);
}

void TfrmMemo::SetSelectionCourier(int size)
{
    QTextCharFormat current;
    // With no selection nothing changes; the selection takes Courier New at the given point size.
    if (!SelectedTextAttributes(current))
        return;
    QTextCharFormat change;
    change.setFontFamilies(QStringList{QStringLiteral("Courier New")});
    change.setFontPointSize(size);
    RichEdit1->textCursor().mergeCharFormat(change);
}

void TfrmMemo::btnCourier10Click() { SetSelectionCourier(10); }
void TfrmMemo::btnCourier12Click() { SetSelectionCourier(12); }

void TfrmMemo::SetAlignment(Qt::Alignment alignment)
{
    ForSelectedBlocks(*RichEdit1, [alignment](QTextBlock &block) {
        QTextCursor c(block);
        QTextBlockFormat f = block.blockFormat();
        f.setAlignment(alignment);
        c.setBlockFormat(f);
    });
}

void TfrmMemo::btnAlignLeftClick() { SetAlignment(Qt::AlignLeft); }
void TfrmMemo::btnAlignCenterClick() { SetAlignment(Qt::AlignHCenter); }
void TfrmMemo::btnAlignRightClick() { SetAlignment(Qt::AlignRight); }

void TfrmMemo::btnBulletsClick()
{
    QTextList *made = nullptr;
    ForSelectedBlocks(*RichEdit1, [&made](QTextBlock &block) {
        const QTextBlockFormat f = block.blockFormat();
        // A hanging offset is flattened first. Each block then toggles on its own: bulleted blocks
        // lose bullet and indents, and the rest get 10/10 indents and a disc bullet.
        if (Offset(f) > 0)
            SetIndents(block, FirstIndent(f), 0);
        if (block.textList()) {
            RemoveBullet(block);
            SetIndents(block, 0, 0);
        } else {
            SetIndents(block, 10, 10);
            AddDiscBullet(block, made);
        }
    });
}

void TfrmMemo::btnIndentClick()
{
    ForSelectedBlocks(*RichEdit1, [](QTextBlock &block) {
        if (block.textList()) {
            RemoveBullet(block);
            SetIndents(block, FirstIndent(block.blockFormat()), 0);
        }
        const QTextBlockFormat f = block.blockFormat();
        const qreal first = FirstIndent(f), offset = Offset(f);
        if (first == 0 && offset == 0)
            SetIndents(block, 20, 0);
        else if (first > 0 && offset == 0)
            SetIndents(block, 0, 20);
        else
            SetIndents(block, 0, 0);
    });
}

void TfrmMemo::SetTabStops(int step)
{
    // In plain mode the whole text is selected; in RTF mode only a selection is changed, and with
    // none the user is told to select text.
    if (m_plainText) {
        RichEdit1->selectAll();
    } else if (RichEdit1->textCursor().selectionEnd() - RichEdit1->textCursor().selectionStart()
               < 1) {
        Dialogs().MessageDlg(
            QStringLiteral("Please select text for which you want to apply tab settings.")
                + LineBreak + QStringLiteral("Use Ctrl-A for Select All."),
            TMsgDlgType::mtInformation, mbOK);
        return;
    }
    QList<QTextOption::Tab> tabs;
    // Seven left stops at multiples of the step: 24 gives stops at 24, 48 and so on up to 168
    // points.
    for (int i = 1; i <= 7; ++i)
        tabs.append(QTextOption::Tab(qreal(i * step), QTextOption::LeftTab));
    ForSelectedBlocks(*RichEdit1, [&tabs](QTextBlock &block) {
        QTextCursor c(block);
        QTextBlockFormat f = block.blockFormat();
        f.setTabPositions(tabs);
        c.setBlockFormat(f);
    });
    RichEdit1->setFocus();
}

void TfrmMemo::btnTabsNarrowClick() { SetTabStops(24); }
void TfrmMemo::btnTabsMediumClick() { SetTabStops(60); }
void TfrmMemo::btnTabsWideClick() { SetTabStops(96); }
void TfrmMemo::btnTabsXWideClick() { SetTabStops(144); }

// A key acted on is taken from the editor: it has no use for these keys of
// its own (Ctrl+K would delete to the end of the line), and a key it ignores
// would come back to the window and act twice.
bool TfrmMemo::FormKeyDown(int key, Qt::KeyboardModifiers shift)
{
    // The keypad flag is dropped so that a key reported with it still matches.
    shift &= ~Qt::KeypadModifier;
    if (shift == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_A:
            RichEdit1->selectAll();
            return true;
        case Qt::Key_B:
            ToggleSelectionBold();
            return true;
        case Qt::Key_K:
            ToggleSelectionItalic();
            return true;
        case Qt::Key_I: // the hidden menu item's shortcut
            mnuItalicsClick();
            return true;
        case Qt::Key_U:
            ToggleSelectionUnderline();
            return true;
        case Qt::Key_S:
            ToggleSelectionStrikeOut();
            return true;
        default:
            return false;
        }
    }
    // Ctrl+Shift gives the colours; Ctrl+Shift+B is blue while Ctrl+B is bold. Any other key is
    // left to the editor.
    if (shift == (Qt::ControlModifier | Qt::ShiftModifier)) {
        switch (key) {
        case Qt::Key_R:
            ToggleSelectionRed();
            return true;
        case Qt::Key_G:
            ToggleSelectionGreen();
            return true;
        case Qt::Key_B:
            ToggleSelectionBlue();
            return true;
        default:
            break;
        }
    }
    return false;
}
