/*
 * Keeps an in-memory table. Definitions gathered by AddFieldDef become fields when the dataset
 * opens, and rows live only in its row store, so refresh and delete have nothing to do elsewhere.
 * Posting writes the edited cells back, cutting overlong strings to their field's size.
 */
#include "platform/clientdataset/ClientDataSet.h"

#include "platform/core/Exception.h"
#include "platform/db/RowStore.h"

TClientDataSet::TClientDataSet(QObject *parent) : TDataSet(parent) {}

void TClientDataSet::AddFieldDef(const QString &name, TFieldType type, int size)
{
    m_fieldDefs.append({name, type, size});
}

void TClientDataSet::CreateDataSet()
{
    if (m_fieldDefs.isEmpty())
        throw EDatabaseError(QStringLiteral("Field definitions are missing"));
    // Closing first lets a call on an open dataset rebuild it from the definitions with no rows.
    Close();
    Open();
}

void TClientDataSet::EmptyDataSet()
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    // A pending edit is dropped before the store is emptied, then views are told the rows changed
    // and the cursor returns to the start.
    Cancel();
    Rows().Reset(FieldCount());
    RowsReplaced();
    First();
}

void TClientDataSet::InternalOpen()
{
    for (const TFieldDef &def : std::as_const(m_fieldDefs))
        AddField(def.Name, def.DataType, def.Size);
    Rows().Reset(FieldCount());
}

void TClientDataSet::InternalPost(int row, bool)
{
    // A string field holds at most its size in characters, as a typed table
    // does: what was set is cut, what the row held was cut when it was set.
    std::vector<RowStore::Cell> cells = EditedCells(row);
    std::vector<QByteArray> cut(cells.size());
    // Only fields changed in this edit are cut. For example, with Size 5, "abcdefgh" is stored as
    // "abcde". The vector cut, sized to the cells and alive until Replace, gives CellOf a buffer
    // for each field.
    for (int i = 0; i < FieldCount() && size_t(i) < cells.size(); ++i) {
        const TField *field = Field(i);
        const QVariant &v = EditBuffer()[size_t(i)];
        if (FieldChanged(i) && field->Size() > 0 && !field->IsBlob() &&
            v.typeId() == QMetaType::QString && v.toString().size() > field->Size())
            cells[size_t(i)] =
                RowStore::CellOf(QVariant(v.toString().left(field->Size())), cut[size_t(i)]);
    }
    Rows().Replace(row, cells);
}
