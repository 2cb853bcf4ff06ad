/*
 * Presents the dataset behind a data source as a flat Qt table. Row and column counts are taken
 * once in Reset, and every cell is read on demand by pointing a display-row scope at its record.
 * The owner must call Reset, RowChanged and IndicatorChanged when the rows, one row, or the
 * current record and state change; otherwise views keep stale counts. Edits pass through setData,
 * which runs WriteCell inside Guarded and leaves a refusal flag that TakeRefusal reports once. The
 * vertical header shows a marker only on the current record's row, and the marker depends on the
 * dataset state.
 */
#include "platform/db/DataSetModel.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/ui/HandlerGuard.h"

namespace {

// Numbers stand right-aligned in their cells and titles, as on the original platform.
QVariant FieldAlignment(const TField &field)
{
    // Only taRightJustify maps to the right; any other TAlignment value lands on the left.
    const Qt::Alignment horizontal =
        field.Alignment() == TAlignment::taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
    // Vertical centering is always added, and the combined flags are returned as an int.
    return int(horizontal | Qt::AlignVCenter);
}

} // namespace

DataSetModel::DataSetModel(QObject *parent) : QAbstractTableModel(parent) {}

void DataSetModel::SetDataSource(TDataSource *dataSource)
{
    m_dataSource = dataSource;
    // With a null source or a closed dataset, Reset empties the model to 0 rows and 0 columns.
    Reset();
}

TDataSet *DataSetModel::DataSet() const
{
    // m_dataSource is a QPointer, so a destroyed source reads as null here and no dataset is
    // returned.
    return m_dataSource ? m_dataSource->DataSet() : nullptr;
}

void DataSetModel::Reset()
{
    // The counts change only between begin and end reset, so attached views never pair new counts
    // with the old layout.
    beginResetModel();
    TDataSet *dataSet = DataSet();
    const bool active = dataSet && dataSet->Active();
    m_rows = active ? dataSet->RecordCount() : 0;
    m_columns = active ? dataSet->FieldCount() : 0;
    // RecNo is 1-based and rows are 0-based: record 1 is row 0. A closed dataset gives -1, which
    // matches no header row.
    m_indicatorRow = active ? dataSet->RecNo() - 1 : -1;
    endResetModel();
}

void DataSetModel::RowChanged(int row)
{
    // Rows outside the known count, or a model with no columns, are ignored; otherwise columns 0
    // to m_columns-1 of the row are repainted.
    if (row >= 0 && row < m_rows && m_columns > 0)
        emit dataChanged(index(row, 0), index(row, m_columns - 1));
}

void DataSetModel::IndicatorChanged()
{
    TDataSet *dataSet = DataSet();
    const int row = dataSet && dataSet->Active() ? dataSet->RecNo() - 1 : -1;
    const int previous = m_indicatorRow;
    m_indicatorRow = row;
    // Both the old and the new indicator rows are repainted, each only if it is inside the current
    // row count: a move from record 3 to record 5 refreshes header rows 2 and 4.
    if (previous >= 0 && previous < m_rows)
        emit headerDataChanged(Qt::Vertical, previous, previous);
    if (row >= 0 && row < m_rows)
        emit headerDataChanged(Qt::Vertical, row, row);
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: only the invisible root has rows or columns.
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    TDataSet *dataSet = DataSet();
    // The column is checked against the live field count rather than m_columns, so a view still
    // holding old counts never asks for a field index past the end.
    if (!dataSet || !dataSet->Active() || !index.isValid() || index.row() >= m_rows ||
        index.column() >= dataSet->FieldCount())
        return QVariant();
    TField *field = dataSet->Field(index.column());
    // Alignment depends only on the field, so it is answered before the scope is positioned on the
    // row.
    if (role == Qt::TextAlignmentRole)
        return FieldAlignment(*field);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    TDataSet::DisplayRowScope scope(dataSet, index.row());
    // The edit role gives the full string the editor opens with; the display role gives
    // DisplayText, which may be shortened or a marker.
    return role == Qt::EditRole ? QVariant(field->AsString()) : QVariant(field->DisplayText());
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole)
        return false;
    bool done = false;
    // The flag is set before the guarded call and cleared only at the lambda's end, so a WriteCell
    // that throws leaves it true for TakeRefusal.
    m_refused = true;
    Guarded([&] {
        done = WriteCell(index, value);
        m_refused = false;
    });
    return done;
}

bool DataSetModel::WriteCell(const QModelIndex &index, const QVariant &value)
{
    TDataSet *dataSet = DataSet();
    if (!dataSet || !dataSet->Active() || !index.isValid())
        return false;
    TField *field = dataSet->Field(index.column());
    {
        // The editor opened with the field's text (empty for NULL): closed with
        // that text, it changes nothing, so a NULL never turns into '' and no
        // edit starts.
        TDataSet::DisplayRowScope shown(dataSet, index.row());
        if (field->AsString() == value.toString())
            return false;
    }
    // The cursor moves only after the unchanged-value check, so an editor closed without changes
    // leaves the current record in place. Row 4 is record 5.
    if (dataSet->RecNo() != index.row() + 1)
        dataSet->SetRecNo(index.row() + 1);
    if (dataSet->State() == TDataSetState::dsBrowse) {
        // In browse state an edit starts only if the source allows AutoEdit; otherwise nothing is
        // written and false is returned.
        if (!m_dataSource->AutoEdit)
            return false;
        dataSet->Edit();
    }
    // Parse and range errors from SetValue propagate to the caller, which in setData is the guard.
    field->SetAsString(value.toString());
    return true;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    TDataSet *dataSet = DataSet();
    if (!dataSet || !dataSet->Active() || !index.isValid() ||
        index.column() >= dataSet->FieldCount())
        return flags;
    TField *field = dataSet->Field(index.column());
    // A cell is editable if an edit is already open, or if typing may open one through AutoEdit,
    // matching WriteCell's browse branch.
    const bool editing =
        dataSet->State() == TDataSetState::dsEdit || dataSet->State() == TDataSetState::dsInsert;
    // Memo and blob cells have their own editors; only plain values are typed in.
    if (!field->IsBlob() && !field->ReadOnly() && dataSet->CanModify() &&
        (editing || (m_dataSource && m_dataSource->AutoEdit)))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    TDataSet *dataSet = DataSet();
    if (!dataSet || !dataSet->Active())
        return QVariant();
    // Only the horizontal header is aligned; the vertical header gets no alignment value.
    if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal)
        return section < dataSet->FieldCount() ? FieldAlignment(*dataSet->Field(section))
                                               : QVariant();
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section < dataSet->FieldCount() ? QVariant(dataSet->Field(section)->FieldName())
                                               : QVariant();
    // Every row except the indicator row gets an empty string rather than a null variant.
    if (section != m_indicatorRow)
        return QString();
    switch (dataSet->State()) {
    case TDataSetState::dsEdit:
        return QStringLiteral("I");
    case TDataSetState::dsInsert:
        return QStringLiteral("*");
    default:
        return QString(QChar(0x25B6));
    }
}
