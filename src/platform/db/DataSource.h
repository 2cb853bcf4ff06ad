#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class TDataSet;
class TField;

// Links one dataset to grids and navigators, and reports its data changes.
// OnDataChange runs when the dataset opens, when an open dataset is bound,
// when the cursor moves, on post, cancel, insert, delete and refresh.
class TDataSource : public QObject
{
    Q_OBJECT

public:
    explicit TDataSource(QObject *parent = nullptr);

    TDataSet *DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet *dataSet);   // also when it is the same one: rebinds
    bool AutoEdit = true;                 // typing into a grid cell starts editing

    std::function<void(TField *)> OnDataChange;

signals:
    void dataSetChanged();   // another dataset was bound
    void dataChanged();      // as OnDataChange
    void layoutChanged();    // rows or fields replaced
    void stateChanged();

private:
    QPointer<TDataSet> m_dataSet;
};
