// The memo editor's handlers: showing a field, the RTF switch and the transfers.
#include "forms/TfrmMemo.h"

#include "editors/MemoText.h"
#include "platform/core/Exception.h"
#include "platform/core/OpenDatabaseFiles.h"
#include "platform/db/DBGrid.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/registry/Registry.h"
#include "platform/rtf/Rtf.h"
#include "platform/text/TextFile.h"
#include "platform/ui/Fonts.h"
#include "shell/Settings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>

namespace {

// FormCreate reads and FormClose writes under this one key, so the saved geometry follows the
// application's name.
QString MemoRegistryKey()
{
    return QStringLiteral("\\Software\\Kelvarro\\") + QCoreApplication::applicationName()
           + QStringLiteral("\\Mode\\Memo");
}

// Opening paragraph of the confirmation that chkRtfFormattingClick asks the first time RTF is
// ticked.
const QString RtfWarning = QStringLiteral(
    "You are currently working on a standard Memo field, which usually holds only non "
    "formatted text.");

} // namespace

void TfrmMemo::FormCreate()
{
    TRegistry reg;
    if (reg.OpenKeyReadOnly(MemoRegistryKey())) {
        // A missing or non-integer value ends the reading; what was read stays.
        try {
            // Each value is applied before the next is read, so the order decides what survives.
            // For example, a missing FormHeight keeps the top and left already set but leaves both
            // height and width as designed.
            const int top = reg.ReadInteger(QStringLiteral("PositionTop"));
            move(x(), top);
            const int left = reg.ReadInteger(QStringLiteral("PositionLeft"));
            move(left, y());
            const int height = reg.ReadInteger(QStringLiteral("FormHeight"));
            resize(width(), height);
            const int width = reg.ReadInteger(QStringLiteral("FormWidth"));
            resize(width, this->height());
        } catch (const ERegistryException &) {
        }
    }
    // Runs whether or not the key opened.
    reg.CloseKey();
    // The formatting panels stay hidden until SetRtfMode shows them.
    pnlEditFormatting->hide();
    pnlIndentBullet->hide();
    chkRtfFormatting->show();
}

void TfrmMemo::SetPlainMode()
{
    // m_plainText decides how SaveRichEditToField stores the text, and whether SetTabStops needs a
    // selection.
    m_plainText = true;
    const QFont base = MonospacedFont(QStringLiteral("Courier New"), 10);
    RichEdit1->setFont(base);
    // Sets the font on both the widget and the document's default, so new text and the font named
    // in btnStdText's tooltip agree.
    RichEdit1->document()->setDefaultFont(base);
    pnlEditFormatting->hide();
    pnlIndentBullet->hide();
}

void TfrmMemo::SetRtfMode()
{
    m_plainText = false;
    // The same family and size that btnStdTextClick applies as the standard.
    const QFont base(QStringLiteral("Verdana"), 10);
    RichEdit1->setFont(base);
    RichEdit1->document()->setDefaultFont(base);
    pnlEditFormatting->show();
    pnlIndentBullet->show();
}

void TfrmMemo::ShowSize(int length)
{
    lblSize->setText(QStringLiteral("%1 bytes").arg(length));
}

// The loading steps shared by FormShow and Import.
void TfrmMemo::LoadFieldIntoEditor()
{
    const MemoTextClass cls = ClassifyMemoText(MemoFieldAnsiText(*CurrentMemoField));
    // Unbalanced braces are reported, but such text is not mtkRtf, so it falls through to the
    // plain branch and shows as its RTF source.
    if (cls.Kind == TMemoTextKind::mtkUnbalancedRtf)
        Dialogs().MessageDlg(QStringLiteral("Number of RTF inline braces out of match!"),
                             TMsgDlgType::mtError, mbOK);
    RichEdit1->clear();
    if (cls.Kind == TMemoTextKind::mtkRtf) {
        SetRtfMode();
        const QString rtf = MemoFieldAnsiText(*CurrentMemoField);
        // Records the field's encoding, so that switching to plain mode later stores the text with
        // that encoding.
        m_encoding = CurrentMemoField->DataType() == TFieldType::ftWideMemo
                         ? TextEncoding::Utf16LE
                         : AnsiEncoding();
        // If parsing fails, the RTF source is shown as plain text rather than an empty editor.
        if (!ReadRtf(rtf, *RichEdit1->document()))
            RichEdit1->setPlainText(rtf);
    } else {
        SetPlainMode();
        QString text = MemoFieldPlainText(*CurrentMemoField, m_encoding);
        // CRLF must be replaced before lone CR. Doing CR first would turn "a\r\nb" into "a\n\nb",
        // an extra empty line.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        RichEdit1->setPlainText(text);
    }
    RememberLoadedField();
}

void TfrmMemo::RememberLoadedField()
{
    // A missing field snapshots an invalid QVariant.
    m_loadedValue = CurrentMemoField ? CurrentMemoField->Value() : QVariant();
    m_editorChanged = false;
}

// True while the editor holds what it read from the field and the field
// still holds that: the user changed nothing. The editor's own rendering of
// such a memo is no better than what is stored, and would drop whatever the
// editor does not hold (pictures, fields' instructions, objects, a text's own
// line breaks and bytes).
bool TfrmMemo::EditorShowsStoredContent() const
{
    if (m_editorChanged || !CurrentMemoField)
        return false;
    const QVariant value = CurrentMemoField->Value();
    // Comparing type ids as well stops QVariant's converting equality from treating a value of
    // another type as unchanged.
    return value.typeId() == m_loadedValue.typeId() && value == m_loadedValue;
}

void TfrmMemo::FormShow()
{
    // While this is false, the setChecked calls below return early in chkRtfFormattingClick and do
    // not run the RTF switch.
    MemoFormReady = false;
    RichEdit1->clear();
    SetPlainMode();
    chkRtfFormatting->setChecked(false);
    CurrentTable = CurrentGrid && CurrentGrid->DataSource() ? CurrentGrid->DataSource()->DataSet()
                                                            : nullptr;
    bool editing = false;
    // The table is put into edit only from browse. Import and Clear are enabled only when it ends
    // in edit or insert, and an exception leaves both disabled.
    if (CurrentTable && CurrentTable->CanModify()) {
        try {
            if (CurrentTable->State() == TDataSetState::dsBrowse)
                CurrentTable->Edit();
            editing = CurrentTable->State() == TDataSetState::dsEdit
                      || CurrentTable->State() == TDataSetState::dsInsert;
        } catch (const Exception &) {
            editing = false;
        }
    }
    btnImport->setEnabled(editing);
    btnClear->setEnabled(editing);
    CurrentMemoField = CurrentGrid ? CurrentGrid->SelectedField() : nullptr;
    if (!CurrentMemoField) {
        MemoFormReady = true;
        return;
    }
    setWindowTitle(QStringLiteral("Memo Field :: [ %1 ]").arg(CurrentMemoField->FieldName()));
    const MemoTextClass cls = ClassifyMemoText(MemoFieldAnsiText(*CurrentMemoField));
    // The label shows the trimmed length, so a memo holding only blanks reads as 0 bytes and is
    // not loaded.
    ShowSize(cls.TrimmedLength);
    if (cls.TrimmedLength > 0) {
        LoadFieldIntoEditor();
        // The box follows what was loaded; MemoFormReady is still false, so ticking it runs no
        // conversion.
        chkRtfFormatting->setChecked(cls.Kind == TMemoTextKind::mtkRtf);
        btCancel->setFocus();
        const QFont base = RichEdit1->document()->defaultFont();
        btnStdText->setToolTip(
            QStringLiteral("Changes all current text into non-formatted standard font setting (")
            + base.family() + QStringLiteral(", Size ") + QString::number(base.pointSizeF())
            + QStringLiteral(")"));
    }
    // Also taken when nothing was loaded, so an untouched empty or blank memo counts as unchanged
    // at OK.
    RememberLoadedField();
    MemoFormReady = true;
}

QString TfrmMemo::EditorPlainText() const
{
    // toRawText keeps Qt's paragraph and line separators; both become CRLF. For example, "a"
    // U+2029 "b" gives "a\r\nb".
    QString text = RichEdit1->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    text.replace(QChar::LineSeparator, QLatin1String("\r\n"));
    return text;
}

void TfrmMemo::SaveRichEditToField(TField &Field, QTextEdit &Editor)
{
    // Plain mode stores the raw text with the encoding in m_encoding; RTF mode stores WriteRtf's
    // output as a string.
    if (m_plainText) {
        QString text = Editor.document()->toRawText();
        text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
        text.replace(QChar::LineSeparator, QLatin1String("\r\n"));
        StoreMemoPlainText(Field, text, m_encoding);
    } else {
        Field.SetAsString(WriteRtf(*Editor.document()));
    }
}

// Removes blank characters at both ends of a formatted document; the text
// left keeps its character and paragraph formatting.
void TfrmMemo::TrimRtfDocument()
{
    QTextDocument *doc = RichEdit1->document();
    // characterCount includes the document's closing paragraph mark, which must not be removed.
    const int count = doc->characterCount() - 1; // without the final paragraph mark
    auto blank = [doc](int i) {
        const QChar c = doc->characterAt(i);
        return c.unicode() <= 32 || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
    };
    int first = 0;
    // For example, "  ab " gives count 5, first 2 and last 4. The tail [4,5) is removed before the
    // head [0,2), so the position of `first` is still valid when the head goes, leaving "ab".
    while (first < count && blank(first))
        ++first;
    int last = count;
    while (last > first && blank(last - 1))
        --last;
    QTextCursor cursor(doc);
    // The edit block makes the whole trim one undo step.
    cursor.beginEditBlock();
    if (last < count) {
        cursor.setPosition(last);
        cursor.setPosition(count, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    if (first > 0) {
        // The first paragraph with text keeps its own paragraph format.
        const QTextBlock kept = doc->findBlock(first);
        // Format and list are read before the removal, which merges the leading blank paragraphs
        // into the kept one.
        const QTextBlockFormat format = kept.blockFormat();
        QTextList *list = kept.textList();
        cursor.setPosition(0);
        cursor.setPosition(first, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.setPosition(0);
        cursor.setBlockFormat(format);
        if (list && cursor.block().textList() != list)
            list->add(cursor.block());
    }
    cursor.endEditBlock();
}

void TfrmMemo::btnOKClick()
{
    // An unchanged memo is written back as its own trimmed value instead of being re-rendered from
    // the editor. Either way, a table left in edit or insert is then posted.
    if (EditorShowsStoredContent()) {
        CurrentMemoField->SetValue(TrimmedMemoValue(CurrentMemoField->Value()));
    } else {
        TrimEditorContent();
        SaveRichEditToField(*CurrentMemoField, *RichEdit1);
    }
    if (CurrentTable && CurrentTable->State() != TDataSetState::dsBrowse)
        CurrentTable->Post();
}

void TfrmMemo::TrimEditorContent()
{
    if (m_plainText) {
        const QString text = EditorPlainText();
        const QString trimmed = TrimMemoText(text);
        // The editor is only reset when trimming removed something; its CRLFs go back to "\n" for
        // display.
        if (trimmed != text) {
            QString shown = trimmed;
            shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            RichEdit1->setPlainText(shown);
        }
    } else {
        TrimRtfDocument();
    }
}

void TfrmMemo::btCancelClick()
{
    // Cancel is skipped in browse and inactive states, where there is no pending change.
    if (CurrentTable && CurrentTable->State() != TDataSetState::dsBrowse
        && CurrentTable->State() != TDataSetState::dsInactive)
        CurrentTable->Cancel();
}

void TfrmMemo::FormClose()
{
    {
        TRegistry reg;
        // Passing true creates the key if it is missing, so the first close also saves the
        // geometry.
        if (reg.OpenKey(MemoRegistryKey(), true)) {
            reg.WriteInteger(QStringLiteral("PositionTop"), y());
            reg.WriteInteger(QStringLiteral("PositionLeft"), x());
            reg.WriteInteger(QStringLiteral("FormHeight"), height());
            reg.WriteInteger(QStringLiteral("FormWidth"), width());
        }
        reg.CloseKey();
    }
    // Only an edit is cancelled; a record in insert state is left as it is.
    if (CurrentTable && CurrentTable->State() == TDataSetState::dsEdit)
        CurrentTable->Cancel();
}

void TfrmMemo::btnImportClick()
{
    const QString fileName = Dialogs().OpenFileName(dlgMemoImport);
    if (fileName.isEmpty())
        return;
    int length = 0;
    try {
        const QByteArray bytes = ReadFileBytes(fileName);
        // A wide memo holds text; the file's encoding is read from its BOM.
        if (CurrentMemoField->DataType() == TFieldType::ftWideMemo)
            CurrentMemoField->SetAsString(DecodeText(bytes));
        else
            CurrentMemoField->SetAsBytes(bytes);
        // A file that is empty after trimming updates the field and the size but does not reload
        // the editor.
        length = ClassifyMemoText(MemoFieldAnsiText(*CurrentMemoField)).TrimmedLength;
        ShowSize(length);
    } catch (const EOpenDatabaseFile &) {
        throw; // not a file of the user's: the standard error box says why
    } catch (const Exception &) {
        return; // an import that fails ends silently
    }
    if (length == 0)
        return;
    LoadFieldIntoEditor();
}

void TfrmMemo::btnExportClick()
{
    // An unchanged memo is exported as stored; writing its value back keeps
    // the refusal of a record that cannot be written.
    if (EditorShowsStoredContent())
        CurrentMemoField->SetValue(CurrentMemoField->Value());
    else
        SaveRichEditToField(*CurrentMemoField, *RichEdit1);
    // Checked after the save, so an editor emptied by the user also counts as empty.
    if (CurrentMemoField->BlobSize() == 0) {
        Dialogs().MessageDlg(QStringLiteral("Cannot export empty datafield!"),
                             TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const QString text = MemoFieldAnsiText(*CurrentMemoField);
    // The filter is picked by the stored text's RTF signature; the field's name is offered as the
    // file name.
    dlgMemoExport.filter = text.startsWith(QLatin1String("{\\rtf1"))
                               ? QStringLiteral("RTF Files (*.rtf)|*.rtf")
                               : QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    dlgMemoExport.fileName = CurrentMemoField->FieldName();
    const QString fileName = Dialogs().SaveFileName(dlgMemoExport);
    if (fileName.isEmpty())
        return;
    try {
        WriteFileAtomically(fileName, MemoExportBytes(*CurrentMemoField));
    } catch (const Exception &e) {
        QString text = QStringLiteral("Could not save text as file:") + LineBreak + fileName;
        // Only a database-file error adds a reason line; any other failure names just the file.
        if (const auto *database = dynamic_cast<const EOpenDatabaseFile *>(&e))
            text += LineBreak + database->Reason();
        Dialogs().MessageDlg(text, TMsgDlgType::mtError, mbOK);
    }
}

void TfrmMemo::btnClearClick()
{
    // Only an explicit OK clears; Cancel or closing the box leaves the field as it is.
    if (Dialogs().MessageDlg(QStringLiteral("This will permanently clear the selected Memo "
                                            "field!\r\nDo you really want to clear the Memo?"),
                             TMsgDlgType::mtWarning, mbOK | mbCancel)
        != mrOk)
        return;
    RichEdit1->clear();
    // The field is emptied at once, before OK or Cancel decides whether to post.
    CurrentMemoField->Clear();
    ShowSize(0);
    SetPlainMode();
    chkRtfFormatting->setChecked(false); // a ticked box runs the switch-off
}

void TfrmMemo::chkRtfFormattingClick()
{
    // This returns early while FormShow or a rollback sets the box from code.
    if (!MemoFormReady)
        return;
    QTextCursor cursor = RichEdit1->textCursor();
    // The selection is collapsed to its start before the conversion and again after it.
    cursor.setPosition(cursor.selectionStart());
    RichEdit1->setTextCursor(cursor);
    // The confirmation lives in the shared view state, so it is asked only until the user first
    // agrees.
    if (!m_viewState.RtfConversionConfirmed && chkRtfFormatting->isChecked()) {
        const QString question =
            RtfWarning + LineBreak
            + "You have chosen to change contents (currently just current record and current "
              "field) into RTF formatted text."
            + LineBreak
            + "Formatting text makes it more informative and more comfortable to read, but not "
              "all databases readily displays RTF formatted text as straight forward readable "
              "text."
            + LineBreak
            + "However, this current database application does, and RTF formatted text when "
              "exported can at all times be easily read by all common word processors."
            + LineBreak + LineBreak
            + "Selecting to RTF format at any time applies to the individual record only."
            + LineBreak + LineBreak + "Continue?";
        if (Dialogs().MessageDlg(question, TMsgDlgType::mtConfirmation, mbYes | mbNo, mbNo)
            == mrYes) {
            m_viewState.RtfConversionConfirmed = true;
        } else {
            // The box is unticked with the guard down so that this handler does not run again. The
            // rest then proceeds in plain mode.
            MemoFormReady = false;
            chkRtfFormatting->setChecked(false);
            MemoFormReady = true;
        }
    }
    if (chkRtfFormatting->isChecked()) {
        SetRtfMode();
    } else {
        SetPlainMode();
        // Switching off also forces every character to Courier New 10, matching the plain-mode
        // font.
        if (!RichEdit1->document()->isEmpty()) {
            QTextCursor all(RichEdit1->document());
            all.select(QTextCursor::Document);
            QTextCharFormat font;
            font.setFontFamilies(QStringList{QStringLiteral("Courier New")});
            font.setFontPointSize(10);
            all.mergeCharFormat(font);
        }
    }
    // The field takes the converted text immediately, before OK or Cancel.
    SaveRichEditToField(*CurrentMemoField, *RichEdit1);
    cursor = RichEdit1->textCursor();
    cursor.setPosition(cursor.selectionStart());
    RichEdit1->setTextCursor(cursor);
    RichEdit1->setFocus();
}
