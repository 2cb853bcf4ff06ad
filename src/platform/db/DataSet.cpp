/*
 * An in-memory dataset engine: fields, a RowStore of rows, a cursor with Bof and Eof flags, a
 * state (inactive, browse, edit, insert) and an edit buffer that holds the values set on the
 * cursor row until they are posted. Every cursor move goes through MoveTo, which first asks the
 * data links for text still typed into them (UpdateRecord) and then settles an open edit with
 * CheckBrowseMode, posting it when modified and dropping it otherwise. Field writes go only into
 * the buffer; the subclass's InternalPost writes it out, and DropEditBuffer returns to browse. Qt
 * signals inform the views, and the Event callbacks run before and after each operation.
 * DisplayRowScope redirects field reads to another row for drawing.
 */
#include "platform/db/DataSet.h"

#include "platform/core/Exception.h"
#include "platform/db/RowStore.h"

#include <algorithm>

namespace {

const QString ClosedMessage = QStringLiteral("Cannot perform this operation on a closed dataset");

} // namespace

// The store is created here, so Rows() never dereferences a null pointer.
TDataSet::TDataSet(QObject *parent) : QObject(parent), m_rows(std::make_unique<RowStore>()) {}

TDataSet::~TDataSet() = default;

RowStore &TDataSet::Rows()
{
    return *m_rows;
}
const RowStore &TDataSet::Rows() const
{
    return *m_rows;
}

void TDataSet::SwapRows(RowStore &rows)
{
    m_rows->Swap(rows);
}

void TDataSet::Fire(const Event &event)
{
    // An unset event does nothing.
    if (event)
        event(this);
}

void TDataSet::SetState(TDataSetState state)
{
    // stateChanged is emitted only on a real change.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void TDataSet::ClearFields()
{
    m_fields.clear();
}

TField *TDataSet::AddField(const QString &name, TFieldType type, int size)
{
    // The new field's index is its position: FieldCount() is read before the push.
    m_fields.push_back(std::make_unique<TField>(this, FieldCount(), name, type, size));
    return m_fields.back().get();
}

TField *TDataSet::FindField(const QString &name) const
{
    // A linear search; when two names differ only in case, the first added wins.
    for (const auto &field : m_fields)
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

TField *TDataSet::FieldByName(const QString &name) const
{
    if (TField *field = FindField(name))
        return field;
    throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

void TDataSet::CheckActive() const
{
    if (!Active())
        throw EDatabaseError(ClosedMessage);
}

void TDataSet::CheckCanModify() const
{
    if (!CanModify())
        throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
}

bool TDataSet::CanModify() const
{
    return !m_readOnly;
}

void TDataSet::Open()
{
    if (Active())
        return;
    Fire(BeforeOpen);
    // Fields and rows are emptied before InternalOpen, so it starts from nothing and defines both
    // afresh.
    ClearFields();
    m_rows->Reset(0);
    try {
        InternalOpen();
    } catch (...) {
        ClearFields();
        m_rows->Reset(0);
        try {
            InternalClose();
        } catch (...) {
        }
        throw;
    }
    m_modified = false;
    m_editBuffer.clear();
    // The cursor is on the first row, or at -1 when there are none; Bof is true in both cases, and
    // Eof only when empty.
    m_cursor = m_rows->Count() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_rows->Count() == 0;
    SetState(TDataSetState::dsBrowse);
    emit activeChanged(true);
    emit layoutChanged();
    emit cursorMoved();
    Fire(AfterOpen);
}

void TDataSet::ClearEvents()
{
    for (Event *event :
         {&BeforeOpen, &AfterOpen, &BeforeClose, &AfterClose, &BeforeInsert, &AfterInsert,
          &BeforeEdit, &AfterEdit, &BeforePost, &AfterPost, &BeforeCancel, &AfterCancel,
          &BeforeDelete, &AfterDelete, &BeforeRefresh, &AfterRefresh, &AfterScroll})
        *event = nullptr;
}

void TDataSet::Close()
{
    if (!Active())
        return;
    Fire(BeforeClose);
    m_editBuffer.clear();
    m_editCells.clear();
    m_editBytes.clear();
    m_changed.clear();
    m_modified = false;
    // InternalClose runs while the fields still exist; they and the rows are cleared afterwards.
    InternalClose();
    m_displayRow = -1;
    m_cursor = -1;
    m_bof = m_eof = true;
    SetState(TDataSetState::dsInactive);
    ClearFields();
    m_rows->Reset(0);
    emit activeChanged(false);
    emit layoutChanged();
    Fire(AfterClose);
}

int TDataSet::RecordCount() const
{
    return Active() ? m_rows->Count() : 0;
}

int TDataSet::RecNo() const
{
    if (!Active() || m_cursor < 0)
        return 0;
    return m_cursor + 1;
}

void TDataSet::MoveTo(int row, Leave leave)
{
    CheckActive();
    const int count = m_rows->Count();
    if (count == 0) {
        m_bof = m_eof = true;
        m_cursor = -1;
        emit cursorMoved();
        return;
    }
    if (row != m_cursor) {
        // What is still typed counts: leaving an untouched new row drops it,
        // which shifts the rows below it.
        UpdateRecord();
        // UpdateRecord may have set m_modified. For example, with an untouched new row at 2, a
        // move to 3 cancels it, the old row 3 becomes row 2, and the target drops to 2, the same
        // record.
        if (m_state == TDataSetState::dsInsert && !m_modified && row > m_cursor)
            --row;
        CheckBrowseMode();
    } else if (leave == Leave::Always) {
        CheckBrowseMode();
    }
    // Posting an insert may not change the count, cancelling one does.
    const int newCount = m_rows->Count();
    // For example, with 3 rows left a target of 7 becomes 2, and -1 becomes 0; an empty store
    // gives -1.
    m_cursor = std::clamp(row, 0, std::max(0, newCount - 1));
    if (newCount == 0)
        m_cursor = -1;
    emit cursorMoved();
    Fire(AfterScroll);
}

void TDataSet::SetRecNo(int recNo)
{
    CheckActive();
    // An out-of-range number is ignored without error. With Leave::OtherRow, asking for the
    // current record keeps its edit open.
    if (recNo < 1 || recNo > m_rows->Count())
        return;
    m_bof = m_eof = false;
    MoveTo(recNo - 1, Leave::OtherRow);
}

void TDataSet::First()
{
    CheckActive();
    MoveTo(0);
    // The flags are set after MoveTo has emitted cursorMoved, so a listener at that signal sees
    // the old Bof and Eof.
    m_bof = true;
    m_eof = m_rows->Count() == 0;
}

void TDataSet::Last()
{
    CheckActive();
    // On an empty dataset this asks for row -1, which MoveTo handles through its empty case.
    MoveTo(m_rows->Count() - 1);
    m_eof = true;
    m_bof = m_rows->Count() == 0;
}

void TDataSet::Next()
{
    CheckActive();
    // At the last row the cursor stays put, but an open edit is still settled and Eof is set.
    if (m_cursor + 1 >= m_rows->Count()) {
        CheckBrowseMode();
        m_eof = true;
        return;
    }
    MoveTo(m_cursor + 1);
    m_bof = false;
    m_eof = false;
}

void TDataSet::Prior()
{
    CheckActive();
    // At the first row the cursor stays put, but an open edit is still settled and Bof is set.
    if (m_cursor <= 0) {
        CheckBrowseMode();
        m_bof = true;
        return;
    }
    MoveTo(m_cursor - 1);
    m_bof = false;
    m_eof = false;
}

int TDataSet::MoveBy(int distance)
{
    CheckActive();
    const int from = m_cursor;
    // For example, at row 1 of 4 a distance of 5 targets 6, which is clamped to 3 with Eof set,
    // and 2 is returned; the result is measured from the final cursor, so it reflects any shift
    // caused by dropping an untouched new row.
    int target = m_cursor + distance;
    const int count = m_rows->Count();
    m_bof = m_eof = false;
    if (target < 0) {
        target = 0;
        m_bof = true;
    }
    if (target >= count) {
        target = count - 1;
        m_eof = true;
    }
    MoveTo(target);
    return m_cursor - from;
}

void TDataSet::AddDataLink(TDataLink *link)
{
    // A link that is already held is not added again.
    if (std::find(m_dataLinks.begin(), m_dataLinks.end(), link) == m_dataLinks.end())
        m_dataLinks.push_back(link);
}

void TDataSet::RemoveDataLink(TDataLink *link)
{
    m_dataLinks.erase(std::remove(m_dataLinks.begin(), m_dataLinks.end(), link), m_dataLinks.end());
}

void TDataSet::UpdateRecord()
{
    if (m_state != TDataSetState::dsEdit && m_state != TDataSetState::dsInsert)
        return;
    // A link may close or rebind while it hands its value over.
    const std::vector<TDataLink *> links = m_dataLinks;
    for (TDataLink *link : links)
        if (std::find(m_dataLinks.begin(), m_dataLinks.end(), link) != m_dataLinks.end())
            link->UpdateData();
}

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    // This must come first: text handed over by a link can set m_modified, which decides below
    // between Post and Cancel.
    UpdateRecord();
    if (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert) {
        if (m_modified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::Edit()
{
    CheckActive();
    if (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert)
        return;
    // Editing an empty dataset becomes an Insert.
    if (m_rows->Count() == 0) {
        Insert();
        return;
    }
    CheckCanModify();
    Fire(BeforeEdit);
    BeginEditBuffer();
    SetState(TDataSetState::dsEdit);
    Fire(AfterEdit);
}

void TDataSet::BeginEditBuffer()
{
    // The store may hold hidden columns after the fields, so the buffer is sized to whichever
    // count is larger; m_changed is kept per field only.
    const size_t columns = size_t(std::max(m_rows->ColumnCount(), FieldCount()));
    m_editBuffer.assign(columns, QVariant());
    m_editCells.assign(columns, RowStore::Cell());
    m_editBytes.assign(columns, QByteArray());
    m_changed.assign(size_t(FieldCount()), false);
    m_modified = false;
}

void TDataSet::BeginInsertAt(int row)
{
    BeginEditBuffer();
    // The new row is in the rows at once, so a grid shows it where it is typed.
    m_rows->Insert(row, m_editBuffer);
    m_cursor = row;
    m_bof = m_eof = false;
    SetState(TDataSetState::dsInsert);
    emit layoutChanged();
    emit cursorMoved();
}

void TDataSet::Insert()
{
    CheckActive();
    CheckBrowseMode();
    CheckCanModify();
    Fire(BeforeInsert);
    CheckActive(); // the event may have closed or refreshed the dataset
    // The new row goes in at the cursor, pushing the current row down; max covers an empty
    // dataset, whose cursor is -1.
    BeginInsertAt(std::max(0, m_cursor));
    Fire(AfterInsert);
}

void TDataSet::Append()
{
    CheckActive();
    CheckBrowseMode();
    CheckCanModify();
    Fire(BeforeInsert);
    CheckActive();
    BeginInsertAt(m_rows->Count());
    // BeginInsertAt has just cleared Eof, so an append sets it again.
    m_eof = true;
    Fire(AfterInsert);
}

void TDataSet::Post()
{
    CheckActive();
    if (m_state != TDataSetState::dsEdit && m_state != TDataSetState::dsInsert)
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    UpdateRecord();
    Fire(BeforePost);
    const bool inserted = m_state == TDataSetState::dsInsert;
    // A failed write leaves the row in edit or insert mode with the values typed.
    InternalPost(m_cursor, inserted);
    // Only reached when InternalPost returned; on a throw the state and buffer stay as they were.
    DropEditBuffer();
    emit rowChanged(m_cursor);
    Fire(AfterPost);
}

void TDataSet::Cancel()
{
    // Outside edit or insert this does nothing, and no events fire.
    if (m_state != TDataSetState::dsEdit && m_state != TDataSetState::dsInsert)
        return;
    Fire(BeforeCancel);
    const bool inserted = m_state == TDataSetState::dsInsert;
    DropEditBuffer();
    if (inserted)
        RemoveCursorRow();
    else
        emit rowChanged(m_cursor);
    Fire(AfterCancel);
}

void TDataSet::Delete()
{
    CheckActive();
    if (m_state == TDataSetState::dsInsert) {
        // Deleting a row still being inserted is a Cancel: the delete events do not fire.
        Cancel();
        return;
    }
    if (m_rows->Count() == 0)
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    CheckCanModify();
    Fire(BeforeDelete);
    if (m_state == TDataSetState::dsEdit)
        DropEditBuffer();
    InternalDelete(m_cursor);
    RemoveCursorRow();
    Fire(AfterDelete);
}

void TDataSet::DropEditBuffer()
{
    m_editBuffer.clear();
    m_editCells.clear();
    m_editBytes.clear();
    m_changed.clear();
    m_modified = false;
    SetState(TDataSetState::dsBrowse);
}

void TDataSet::RemoveCursorRow()
{
    // For example, with 3 rows and the cursor at 2, the removal leaves 2 rows and moves the cursor
    // to 1; removing the only row gives -1 with Bof and Eof both set.
    m_rows->Remove(m_cursor);
    if (m_cursor >= m_rows->Count())
        m_cursor = m_rows->Count() - 1;
    m_bof = m_cursor <= 0;
    m_eof = m_rows->Count() == 0;
    emit layoutChanged();
    emit cursorMoved();
}

void TDataSet::Refresh()
{
    // Also where the refresh is refused: the typed value then waits in the record.
    UpdateRecord();
    Fire(BeforeRefresh);
    CheckActive();
    CheckBrowseMode();
    // Saved before the read again; for example, record 5 of 5 with 3 rows afterwards puts the
    // cursor on row 2.
    const int recNo = RecNo();
    // A failure leaves the rows untouched, so there is nothing to tell the
    // views: they go on showing the rows and the position they showed.
    InternalRefresh();
    // RowsReplaced clamps the old cursor and emits layoutChanged first; the position saved above
    // is restored after it, and cursorMoved then announces it.
    RowsReplaced();
    if (recNo > 0 && m_rows->Count() > 0)
        m_cursor = std::min(recNo, m_rows->Count()) - 1;
    emit cursorMoved();
    Fire(AfterRefresh);
}

void TDataSet::RowsReplaced()
{
    // Any display row set by a DisplayRowScope is reset, since it may no longer exist.
    m_displayRow = -1;
    m_cursor = m_rows->Count() > 0 ? std::clamp(m_cursor, 0, m_rows->Count() - 1) : -1;
    m_bof = m_cursor <= 0;
    m_eof = m_rows->Count() == 0;
    emit layoutChanged();
}

bool TDataSet::FieldChanged(int field) const
{
    return field >= 0 && size_t(field) < m_changed.size() && m_changed[size_t(field)];
}

std::vector<RowStore::Cell> TDataSet::EditedCells(int row) const
{
    // The row's cells, with each changed field's cell put in its place when this row is the one
    // being edited.
    std::vector<RowStore::Cell> cells = m_rows->Cells(row);
    if (EditsRow(row))
        for (size_t c = 0; c < cells.size() && c < m_changed.size(); ++c)
            if (m_changed[c])
                cells[c] = m_editCells[c];
    return cells;
}

qint64 TDataSet::BytesCopiedOut() const
{
    return m_rows->BytesCopiedOut();
}

int TDataSet::ActiveRow() const
{
    // A display row set by DisplayRowScope overrides the cursor.
    return m_displayRow >= 0 ? m_displayRow : m_cursor;
}

bool TDataSet::EditsRow(int row) const
{
    return (m_state == TDataSetState::dsEdit || m_state == TDataSetState::dsInsert) &&
           row == m_cursor;
}

QVariant TDataSet::ActiveValue(int field) const
{
    if (!Active())
        return QVariant();
    const int row = ActiveRow();
    // Even while the row is edited, a field that has not been set reads the stored row.
    if (EditsRow(row) && FieldChanged(field))
        return m_editBuffer[size_t(field)];
    return m_rows->Value(row, field);
}

RowStore::Cell TDataSet::ActiveCell(int field) const
{
    if (!Active())
        return RowStore::Cell();
    const int row = ActiveRow();
    if (EditsRow(row) && FieldChanged(field))
        return m_editCells[size_t(field)];
    return m_rows->At(row, field);
}

void TDataSet::SetActiveValue(int field, const QVariant &value)
{
    CheckActive();
    if (m_state != TDataSetState::dsEdit && m_state != TDataSetState::dsInsert)
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    TField *f = Field(field);
    if (f->ReadOnly())
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(f->FieldName()));
    const size_t slot = size_t(field);
    m_editBuffer[slot] = value;
    // The cell is built against this slot's bytes, which the buffer keeps alive as long as the
    // cell.
    m_editCells[slot] = RowStore::CellOf(value, m_editBytes[slot]);
    m_changed[slot] = true;
    m_modified = true;
    // rowChanged lets a grid repaint the row with the typed value before it is posted.
    emit rowChanged(m_cursor);
}

TDataSet::DisplayRowScope::DisplayRowScope(const TDataSet *dataSet, int row)
    : m_dataSet(dataSet), m_previous(dataSet->m_displayRow)
{
    // The previous display row is saved so that scopes nest and restore in turn; a const dataset
    // is enough because m_displayRow is mutable.
    m_dataSet->m_displayRow = row;
}

TDataSet::DisplayRowScope::~DisplayRowScope()
{
    m_dataSet->m_displayRow = m_previous;
}
