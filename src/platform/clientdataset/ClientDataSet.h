#pragma once

#include "platform/db/DataSet.h"

#include <QList>
#include <QString>

// A field definition of an in-memory table, given before CreateDataSet.
struct TFieldDef
{
    QString Name;
    TFieldType DataType = TFieldType::ftString;
    int Size = 0; // characters of a string field
};

// A small in-memory table: fields defined first, then CreateDataSet opens it
// empty; rows are edited, inserted, posted and deleted in memory only.
class TClientDataSet : public TDataSet
{
    Q_OBJECT

public:
    explicit TClientDataSet(QObject *parent = nullptr);

    QList<TFieldDef> &FieldDefs() { return m_fieldDefs; }
    const QList<TFieldDef> &FieldDefs() const { return m_fieldDefs; }
    void AddFieldDef(const QString &name, TFieldType type, int size = 0);

    void CreateDataSet(); // opens with the defined fields and no rows
    void EmptyDataSet();  // removes every row

protected:
    void InternalOpen() override;
    void InternalRefresh() override {}
    void InternalPost(int row, bool inserted) override;
    void InternalDelete(int) override {}

private:
    QList<TFieldDef> m_fieldDefs;
    bool m_keepRows = false;
};
