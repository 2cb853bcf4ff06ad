/*
 * Shows a dataset in a QTableView through a DataSetModel and ties the view to the dataset's cursor
 * and edit cycle. SetDataSource and Rebind follow the source to its current dataset, link the grid
 * to it and connect its signals. FollowCursor moves the view to the record and currentChanged
 * moves the record to the view, with m_following keeping them from chasing each other. The
 * delegate paints through PaintCell and reports editors and typing. Column widths are stored on
 * the fields, so they survive a rebinding.
 */
#include "platform/db/DBGrid.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/HandlerGuard.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

#include <cmath>
#include <utility>

// The grid's item delegate: painting goes to PaintCell, and each editor it makes is recorded as
// the grid's edited cell and wired to EditorEdited.
class DBGridDelegate : public QStyledItemDelegate
{
public:
    explicit DBGridDelegate(TDBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        m_grid->PaintCell(*painter, option, index);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // OpenEditor and UpdateData find the editor through this cell.
        m_grid->m_editedCell = index;
        // Only the user's changes: setting the field's text is none.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            QObject::connect(line, &QLineEdit::textEdited, m_grid,
                             [grid = m_grid] { grid->EditorEdited(); });
        return editor;
    }

protected:
    // On focus out the base filter commits the text and closes the editor; returning false before
    // it leaves both for later.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // The editor's text goes to the record when the user moves on to another
        // control of the window. A box or another window taking the focus leaves
        // it open, and so does the grid itself, whose row move takes the text.
        if (event->type() == QEvent::FocusOut) {
            const QWidget *to = QApplication::focusWidget();
            // With no widget holding the focus, the editor stays too.
            if (!to || to == m_grid || to->window() != m_grid->window())
                return false;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TDBGrid *m_grid;
};

TDBGrid::TDBGrid(QWidget *parent) : QTableView(parent), m_model(new DataSetModel(this))
{
    setModel(m_model);
    setItemDelegate(new DBGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts on a typed key or the platform's edit key; a double click opens no editor and
    // goes to OnDblClick instead.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    setWordWrap(false);
    setSortingEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Fixed row heights: the view never asks any row for its size.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setMinimumWidth(14);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The pen the draw hooks start with; PaintCell keeps whatever pen a hook leaves for the next
    // cell.
    m_canvasPen = QPen(palette().color(QPalette::Text));
    // A column resized by the user, or through SetColumnWidth, stores its width on the field both
    // as pixels and as digit-width characters.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int size) {
                // Widths that ApplyDefaultWidths sets are defaults and must not be stored back.
                if (m_applyingWidths)
                    return;
                TDataSet *dataSet = DataSet();
                if (!dataSet || !dataSet->Active() || column >= dataSet->FieldCount())
                    return;
                TField *field = dataSet->Field(column);
                field->SetDisplayPixelWidth(size);
                // With margins of 5 px and a digit 7 px wide, 82 px give lround(77 / 7) = 11
                // characters; a column narrower than its margins still keeps 1.
                field->SetDisplayWidth(
                    std::max(1, int(std::lround((size - CellOverhead()) / DigitWidth()))));
            });
}

TDBGrid::~TDBGrid()
{
    if (m_boundDataSet)
        m_boundDataSet->RemoveDataLink(this);
}

TDataSet *TDBGrid::DataSet() const
{
    return m_dataSource ? m_dataSource->DataSet() : nullptr;
}

// Column widths count in widths of the digit "0": a column of N characters
// shows N digits whole, which the average character width would not.
qreal TDBGrid::DigitWidth() const
{
    // At least 1, so the resize handler never divides by zero.
    return std::max<qreal>(1,
                           QFontMetricsF(font(), viewport()).horizontalAdvance(QLatin1Char('0')));
}

int TDBGrid::CellOverhead() const
{
    return CellTextMargin + CellTextMarginOpposite + (showGrid() ? 1 : 0);
}

int TDBGrid::CharactersWidth(int characters) const
{
    const QFontMetricsF metrics(font(), viewport());
    // The advance of N zeros, rounded up, plus the margins: 10 zeros 70.3 px wide give 71 px plus
    // the overhead.
    return int(std::ceil(metrics.horizontalAdvance(QString(characters, QLatin1Char('0'))))) +
           CellOverhead();
}

QRect TDBGrid::CellTextRect(const QRect &cell, Qt::Alignment alignment)
{
    // Right-aligned text swaps the margins, so CellTextMargin always lies on the side the text
    // aligns to; text starts 2 px below the top.
    if (alignment & Qt::AlignRight)
        return cell.adjusted(CellTextMarginOpposite, 2, -CellTextMargin, 0);
    return cell.adjusted(CellTextMargin, 2, -CellTextMarginOpposite, 0);
}

QString TDBGrid::FittedCellText(const QFontMetrics &metrics, const QString &text, int width)
{
    return metrics.elidedText(text, Qt::ElideRight, width);
}

void TDBGrid::SetDataSource(TDataSource *dataSource)
{
    if (m_dataSource)
        disconnect(m_dataSource, nullptr, this, nullptr);
    m_dataSource = dataSource;
    if (m_dataSource) {
        connect(m_dataSource, &TDataSource::dataSetChanged, this, &TDBGrid::Rebind);
        // A source deleted first leaves the grid with no source instead of a dangling pointer.
        connect(m_dataSource, &QObject::destroyed, this, [this] {
            m_dataSource = nullptr;
            Rebind();
        });
    }
    Rebind();
}

void TDBGrid::Rebind()
{
    // m_boundDataSet is the dataset linked last; DataSet() may already name a new one after
    // dataSetChanged, so the old one is found here.
    if (m_boundDataSet) {
        disconnect(m_boundDataSet, nullptr, this, nullptr);
        m_boundDataSet->RemoveDataLink(this);
    }
    m_boundDataSet = DataSet();
    if (TDataSet *dataSet = m_boundDataSet) {
        dataSet->AddDataLink(this);
        connect(dataSet, &TDataSet::layoutChanged, this, [this] {
            m_model->Reset();
            ApplyDefaultWidths();
            FollowCursor();
        });
        connect(dataSet, &TDataSet::rowChanged, m_model, &DataSetModel::RowChanged);
        connect(dataSet, &TDataSet::cursorMoved, this, [this] {
            m_model->IndicatorChanged();
            FollowCursor();
        });
        connect(dataSet, &TDataSet::stateChanged, m_model, &DataSetModel::IndicatorChanged);
        // Connected after the indicator update, so a cancel or delete first redraws the indicator,
        // then closes the editor.
        connect(dataSet, &TDataSet::stateChanged, this, &TDBGrid::DropEditorOutsideEdit);
    }
    m_model->SetDataSource(m_dataSource);
    ApplyDefaultWidths();
    FollowCursor();
}

void TDBGrid::ApplyDefaultWidths()
{
    TDataSet *dataSet = DataSet();
    if (!dataSet || !dataSet->Active())
        return;
    m_applyingWidths = true;
    const QFontMetrics title(horizontalHeader()->font());
    for (int c = 0; c < dataSet->FieldCount(); ++c) {
        TField *field = dataSet->Field(c);
        // A stored pixel width wins; otherwise the character width, widened to the title plus 8 px
        // unless a display width was set: a 4-character field titled "Quantity" gets the title's
        // width.
        int width = field->DisplayPixelWidth();
        if (width <= 0) {
            width = CharactersWidth(field->DisplayWidth());
            if (!field->DisplayWidthSet())
                width = std::max(width, title.horizontalAdvance(field->FieldName()) + 8);
        }
        setColumnWidth(c, width);
    }
    m_applyingWidths = false;
}

void TDBGrid::FollowCursor()
{
    TDataSet *dataSet = DataSet();
    // With no record (RecNo below 1) or no columns, the view stays as it is.
    if (!dataSet || !dataSet->Active() || dataSet->RecNo() < 1 || m_model->columnCount() == 0)
        return;
    const int row = dataSet->RecNo() - 1;
    // Back on the row of an editor that kept its text, the editor's cell is current.
    const bool toEditor = OpenEditor() && m_editedCell.row() == row;
    // The editor's column, else the current one, else the last entered, clamped: m_lastColumn -1
    // gives 0, and 12 with 5 columns gives 4.
    const int column = toEditor ? m_editedCell.column()
                                : std::clamp(currentIndex().isValid() ? currentIndex().column()
                                                                      : std::max(0, m_lastColumn),
                                             0, m_model->columnCount() - 1);
    if (currentIndex().row() != row || currentIndex().column() != column) {
        // Tells currentChanged that this move comes from the record, so it does not move the
        // record again.
        m_following = true;
        setCurrentIndex(m_model->index(row, column));
        m_following = false;
    }
    scrollTo(currentIndex());
}

void TDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Leaving a row posts its edit, the open editor's text first, before the
    // view lets go of the editor. Where that fails, the view goes back to the
    // record's row and the editor keeps what was typed.
    bool stayed = false;
    if (current.isValid() && !m_following) {
        TDataSet *dataSet = DataSet();
        // Only a change of row moves the record; RecNo counts from 1, the view's rows from 0.
        if (dataSet && dataSet->Active() && dataSet->RecNo() != current.row() + 1) {
            // A failure is shown by the guard and leaves the record where it was, which the RecNo
            // check then finds.
            Guarded([&] { dataSet->SetRecNo(current.row() + 1); });
            stayed = dataSet->RecNo() != current.row() + 1;
        }
    }
    {
        // While set, commitData and closeEditor do nothing, so the base class can neither post nor
        // drop the editor that the failed move keeps.
        const QScopedValueRollback keep(m_keepingEditor, stayed);
        QTableView::currentChanged(current, previous);
    }
    // Queued, so it runs once the view has finished this change: only then can the view go back to
    // the record's row and refocus the editor.
    if (stayed)
        QMetaObject::invokeMethod(
            this,
            [this] {
                FollowCursor();
                if (QWidget *editor = OpenEditor())
                    editor->setFocus();
            },
            Qt::QueuedConnection);
    if (!current.isValid())
        return;
    // OnColEnter fires only on a change of column; FollowCursor and SelectedIndex also read
    // m_lastColumn when there is no current cell.
    if (current.column() != m_lastColumn) {
        m_lastColumn = current.column();
        if (OnColEnter)
            Guarded(OnColEnter);
    }
}

void TDBGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
        // Pixels given under the old font give way to the characters, which scale.
        if (TDataSet *dataSet = DataSet(); dataSet && dataSet->Active())
            for (int c = 0; c < dataSet->FieldCount(); ++c)
                dataSet->Field(c)->SetDisplayPixelWidth(0);
        ApplyDefaultWidths();
    }
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (OnDblClick)
        Guarded(OnDblClick);
}

void TDBGrid::keyPressEvent(QKeyEvent *event)
{
    TDataSet *dataSet = DataSet();
    if (dataSet && dataSet->Active()) {
        const bool editing = dataSet->State() == TDataSetState::dsEdit ||
                             dataSet->State() == TDataSetState::dsInsert;
        // An Esc that reaches the grid itself cancels the record's changes; an Esc in an editor
        // goes through closeEditor instead.
        if (event->key() == Qt::Key_Escape && editing) {
            Guarded([&] { dataSet->Cancel(); });
            return;
        }
        // The value's whole text, also where the cell shows less of it; a memo
        // or a blob copies what its cell shows.
        if (event->matches(QKeySequence::Copy) && currentIndex().isValid() &&
            currentIndex().column() < dataSet->FieldCount()) {
            // The copy reads the field at the view's current row.
            const TDataSet::DisplayRowScope row(dataSet, currentIndex().row());
            const TField *field = dataSet->Field(currentIndex().column());
            Guarded([&] {
                Clipboard().WriteText(field->IsBlob() ? field->DisplayText() : field->AsString());
            });
            return;
        }
        // Both keys do nothing on a dataset that cannot be changed.
        if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
            if (dataSet->CanModify())
                Guarded([&] { dataSet->Insert(); });
            return;
        }
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
            if (!dataSet->CanModify())
                return;
            Guarded([&] {
                // An empty dataset asks nothing; the record is deleted only after OK.
                if (!dataSet->IsEmpty() &&
                    Dialogs().MessageDlg(QStringLiteral("Delete record?"),
                                         TMsgDlgType::mtConfirmation, mbOK | mbCancel) == mrOk)
                    dataSet->Delete();
            });
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void TDBGrid::PaintCell(QPainter &painter, const QStyleOptionViewItem &option,
                        const QModelIndex &index)
{
    const QRect rect = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QColor background = palette().color(selected ? QPalette::Highlight : QPalette::Base);
    const QColor text = palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
    painter.fillRect(rect, background);
    painter.setFont(font());
    painter.setPen(text);
    // Only the horizontal part of the model's alignment counts; text always sits at the top, 2 px
    // in.
    const Qt::Alignment horizontal =
        Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
    const QRect textRect = CellTextRect(rect, horizontal);
    painter.drawText(textRect, horizontal | Qt::AlignTop,
                     FittedCellText(painter.fontMetrics(), index.data(Qt::DisplayRole).toString(),
                                    textRect.width()));

    TDataSet *dataSet = DataSet();
    if ((!OnDrawDataCell && !OnDrawColumnCell) || !dataSet || !dataSet->Active() ||
        index.column() >= dataSet->FieldCount())
        return;
    TDataSet::DisplayRowScope scope(dataSet, index.row());
    TField *field = dataSet->Field(index.column());
    // Hooks start with the pen the last hook left and a brush of the cell's background.
    painter.setPen(m_canvasPen);
    painter.setBrush(background);
    // A hook must not break painting; what it draws is all it may do here.
    try {
        // Exceptions from a hook end here without a message, since painting runs inside Qt's event
        // loop, which none may cross.
        if (OnDrawDataCell)
            OnDrawDataCell(painter, rect, field);
        if (OnDrawColumnCell)
            OnDrawColumnCell(painter, rect, index.column(), field);
    } catch (...) {
    }
    // The pen a hook set stays for the next cell's hooks, across paints.
    m_canvasPen = painter.pen();
    painter.setBrush(Qt::NoBrush);
}

QWidget *TDBGrid::OpenEditor() const
{
    return state() == QAbstractItemView::EditingState && m_editedCell.isValid()
               ? indexWidget(m_editedCell)
               : nullptr;
}

void TDBGrid::UpdateData()
{
    const QModelIndex cell = m_editedCell;
    QWidget *editor = OpenEditor();
    TDataSet *dataSet = DataSet();
    // Only an editor on the dataset's record holds a value for it.
    if (!editor || !dataSet || !dataSet->Active() || dataSet->RecNo() != cell.row() + 1)
        return;
    // The editor's value as the delegate would hand it over.
    const QByteArray property = editor->metaObject()->userProperty().name();
    // The model writes the value into that cell's field, then the editor closes without reverting.
    m_model->WriteCell(cell, editor->property(property.constData()));
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TDBGrid::EditorEdited()
{
    TDataSet *dataSet = DataSet();
    // Only the first typed key on a browsed record does anything; a non-null DataSet() means
    // m_dataSource is set too.
    if (!dataSet || !dataSet->Active() || dataSet->State() != TDataSetState::dsBrowse)
        return;
    if (m_dataSource->AutoEdit)
        Guarded([&] { dataSet->Edit(); });
    // Refused: what was typed goes, as the record stays as it was.
    if (dataSet->State() == TDataSetState::dsBrowse)
        if (QWidget *editor = OpenEditor())
            closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TDBGrid::DropEditorOutsideEdit()
{
    // A cancel or a delete ended the edit: nothing typed for it outlives it.
    // A post has taken the editor's text before.
    TDataSet *dataSet = DataSet();
    // With no dataset, or one that is in neither edit nor insert, any open editor closes.
    if (dataSet &&
        (dataSet->State() == TDataSetState::dsEdit || dataSet->State() == TDataSetState::dsInsert))
        return;
    if (QWidget *editor = OpenEditor())
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TDBGrid::commitData(QWidget *editor)
{
    // Set while a failed row move keeps the editor, so nothing is committed.
    if (m_keepingEditor)
        return;
    // Clears any refusal left from before, so the second call reports only this commit's.
    m_model->TakeRefusal();
    QTableView::commitData(editor);
    // A refused value marks this editor, which the following closeEditor keeps open.
    m_refusedEditor = m_model->TakeRefusal() ? editor : nullptr;
}

void TDBGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (m_keepingEditor)
        return;
    // The exchange clears the mark on every close, so it holds for one close only; Esc
    // (RevertModelCache) closes even a refused editor.
    if (editor == std::exchange(m_refusedEditor, nullptr) &&
        hint != QAbstractItemDelegate::RevertModelCache) {
        // The field refused the text, and the box said why: it stays to be mended.
        editor->setFocus();
        return;
    }
    QTableView::closeEditor(editor, hint);
    // Esc in the editor: the typed text is gone, and the record's changes go too.
    if (hint == QAbstractItemDelegate::RevertModelCache)
        if (TDataSet *dataSet = DataSet(); dataSet && dataSet->Active())
            Guarded([&] { dataSet->Cancel(); });
}

TField *TDBGrid::SelectedField() const
{
    const int column = SelectedIndex();
    TDataSet *dataSet = DataSet();
    if (column < 0 || !dataSet || !dataSet->Active() || column >= dataSet->FieldCount())
        return nullptr;
    return dataSet->Field(column);
}

int TDBGrid::SelectedIndex() const
{
    TDataSet *dataSet = DataSet();
    if (!dataSet || !dataSet->Active() || dataSet->FieldCount() == 0)
        return -1;
    if (currentIndex().isValid())
        return currentIndex().column();
    // Without a current cell, the last entered column, clamped to the fields; -1 when there are
    // none.
    return std::clamp(m_lastColumn, 0, dataSet->FieldCount() - 1);
}

int TDBGrid::ColumnCount() const
{
    return m_model->columnCount();
}

int TDBGrid::ColumnWidth(int column) const
{
    return columnWidth(column);
}

// setColumnWidth raises sectionResized, whose handler in the constructor stores the width on the
// field.
void TDBGrid::SetColumnWidth(int column, int pixels)
{
    // The field keeps the width, so it outlasts a rebinding and a refresh.
    setColumnWidth(column, pixels);
}

QString TDBGrid::ColumnFieldName(int column) const
{
    TDataSet *dataSet = DataSet();
    if (!dataSet || !dataSet->Active() || column < 0 || column >= dataSet->FieldCount())
        return QString();
    return dataSet->Field(column)->FieldName();
}

QFont TDBGrid::TitleFont() const
{
    return horizontalHeader()->font();
}

void TDBGrid::SetTitleFont(const QFont &font)
{
    horizontalHeader()->setFont(font);
}

// A dragged column keeps its logical index, so column numbers here stay field indices whatever the
// order on screen.
void TDBGrid::SetColumnMoving(bool allowed)
{
    horizontalHeader()->setSectionsMovable(allowed);
}
