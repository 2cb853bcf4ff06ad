#pragma once

#include "platform/text/TextCodec.h"
#include "platform/ui/DialogService.h"

#include <QDialog>
#include <QVariant>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QTextCharFormat;
class QTextEdit;
class QToolButton;
class TDataSet;
class TDBGrid;
class TField;
struct MainViewState;

// The memo editor: shows the grid's selected memo field as plain text or RTF
// and writes it back on OK. Created once at start and kept for the run.
class TfrmMemo : public QDialog
{
    Q_OBJECT

public:
    // viewState: the main window's run-time state (RtfConversionConfirmed).
    TfrmMemo(::MainViewState &viewState, QWidget *parent = nullptr);

    TDBGrid *CurrentGrid = nullptr;     // set by the caller before showing
    TDataSet *CurrentTable = nullptr;   // the grid's dataset, set by FormShow
    TField *CurrentMemoField = nullptr; // the field being edited, set by FormShow
    bool MemoFormReady = false;

    // Shows the window modally (FormShow runs when it appears).
    int ShowModal();

    QTextEdit *RichEdit1 = nullptr;
    QGroupBox *grpMemo = nullptr;
    QLabel *lblSize = nullptr;
    QCheckBox *chkRtfFormatting = nullptr;
    QPushButton *btnOK = nullptr, *btCancel = nullptr, *btnImport = nullptr,
                *btnExport = nullptr, *btnClear = nullptr;
    QWidget *pnlEditFormatting = nullptr, *pnlIndentBullet = nullptr, *pnlTabButtons = nullptr;
    QToolButton *btnStdText = nullptr, *btnBold = nullptr, *btnItalics = nullptr,
                *btnUnderline = nullptr, *btnStrikeOut = nullptr, *btnRed = nullptr,
                *btnGreen = nullptr, *btnBlue = nullptr, *btnCourier10 = nullptr,
                *btnCourier12 = nullptr;
    QToolButton *btnIndent = nullptr, *btnBullets = nullptr, *btnAlignLeft = nullptr,
                *btnAlignCenter = nullptr, *btnAlignRight = nullptr;
    QPushButton *btnTabsNarrow = nullptr, *btnTabsMedium = nullptr, *btnTabsWide = nullptr,
                *btnTabsXWide = nullptr;
    QMenuBar *MainMenu1 = nullptr;
    QAction *mnuItalics = nullptr;
    FileDialogOptions dlgMemoImport, dlgMemoExport;

    // The streaming format: true for text, false for RTF.
    bool PlainText() const { return m_plainText; }

    // --- handlers ---
    void FormCreate();
    void FormShow();
    void FormClose();
    void btnOKClick();
    void btCancelClick();
    void btnImportClick();
    void btnExportClick();
    void btnClearClick();
    void chkRtfFormattingClick();
    void SaveRichEditToField(TField &Field, QTextEdit &Editor);

    // --- formatting tools ---
    bool SelectedTextAttributes(QTextCharFormat &attributes) const;
    void ToggleSelectionBold();
    void ToggleSelectionItalic();
    void ToggleSelectionUnderline();
    void ToggleSelectionStrikeOut();
    void ToggleSelectionRed();
    void ToggleSelectionGreen();
    void ToggleSelectionBlue();
    void btnBoldClick() { ToggleSelectionBold(); }
    void btnItalicsClick() { ToggleSelectionItalic(); }
    void btnUnderlineClick() { ToggleSelectionUnderline(); }
    void btnStrikeOutClick() { ToggleSelectionStrikeOut(); }
    void btnRedClick() { ToggleSelectionRed(); }
    void btnGreenClick() { ToggleSelectionGreen(); }
    void btnBlueClick() { ToggleSelectionBlue(); }
    void mnuItalicsClick() { ToggleSelectionItalic(); }
    void btnStdTextClick();
    void btnCourier10Click();
    void btnCourier12Click();
    void btnAlignLeftClick();
    void btnAlignCenterClick();
    void btnAlignRightClick();
    void btnBulletsClick();
    void btnIndentClick();
    void btnTabsNarrowClick();
    void btnTabsMediumClick();
    void btnTabsWideClick();
    void btnTabsXWideClick();
    // Returns true when the key was taken from the editor (keys it would
    // otherwise act on itself).
    bool FormKeyDown(int key, Qt::KeyboardModifiers shift);

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CreateComponents();
    void BindHandlers();
    void SetPlainMode();
    void SetRtfMode();
    void LoadFieldIntoEditor();
    void RememberLoadedField();
    bool EditorShowsStoredContent() const;
    void ShowSize(int length);
    QString EditorPlainText() const;
    void TrimEditorContent();
    void TrimRtfDocument();
    void ToggleStyle(int style);
    void ToggleColor(const QColor &color);
    void SetSelectionCourier(int size);
    void SetAlignment(Qt::Alignment alignment);
    void SetTabStops(int step);

    ::MainViewState &m_viewState;
    bool m_plainText = true;
    TextEncoding m_encoding;
    bool m_shownOnce = false;
    // The field's value when the editor was last loaded from it, and whether
    // the editor's content or formatting changed since.
    QVariant m_loadedValue;
    bool m_editorChanged = false;
};
