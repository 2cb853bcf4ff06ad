#pragma once

#include <QAbstractTableModel>
#include <QPointer>

#include <utility>

class TDataSource;
class TDataSet;

// The grid's view of a data source's dataset: one row per record, one column
// per field, every cell read on demand through a display-row scope. Nothing is
// cached per row, so a million rows cost nothing until they are drawn.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DataSetModel(QObject *parent = nullptr);

    void SetDataSource(TDataSource *dataSource);
    TDataSet *DataSet() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    // What setData does, but a failure of the field or the dataset is thrown to
    // the caller instead of being shown. False when the cell was left as it was.
    bool WriteCell(const QModelIndex &index, const QVariant &value);
    // Whether setData failed (and showed why) since the last call.
    bool TakeRefusal() { return std::exchange(m_refused, false); }
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Reset(); // rows or fields replaced
    void RowChanged(int row);
    void IndicatorChanged(); // the current row or the state changed

private:
    QPointer<TDataSource> m_dataSource;
    int m_rows = 0;
    int m_columns = 0;
    int m_indicatorRow = -1;
    bool m_refused = false;
};
