/*
 * Binds one dataset to this source and relays its signals. Opening, cursor moves and row changes
 * run OnDataChange and emit dataChanged, while layout and state changes are forwarded unchanged.
 * The dataset is held by QPointer and its destruction is caught, so a freed dataset unbinds itself
 * and listeners are told.
 */
#include "platform/db/DataSource.h"

#include "platform/db/DataSet.h"

TDataSource::TDataSource(QObject *parent) : QObject(parent) {}

void TDataSource::SetDataSet(TDataSet *dataSet)
{
    // Every connection from the old dataset to this source is dropped, so rebinding, even to the
    // same dataset, never doubles the handlers.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    auto changed = [this] {
        // nullptr means the change is not tied to one field.
        if (OnDataChange)
            OnDataChange(nullptr);
        emit dataChanged();
    };
    if (m_dataSet) {
        connect(m_dataSet, &TDataSet::activeChanged, this, [this, changed](bool active) {
            // Closing reports nothing; only opening counts as a data change.
            if (active)
                changed();
        });
        connect(m_dataSet, &TDataSet::layoutChanged, this, [this] { emit layoutChanged(); });
        connect(m_dataSet, &TDataSet::cursorMoved, this, changed);
        connect(m_dataSet, &TDataSet::rowChanged, this, changed);
        connect(m_dataSet, &TDataSet::stateChanged, this, [this] { emit stateChanged(); });
        connect(m_dataSet, &QObject::destroyed, this, [this] {
            m_dataSet = nullptr;
            emit dataSetChanged();
            emit layoutChanged();
        });
    }
    emit dataSetChanged();
    emit layoutChanged();
    // A dataset that is already open gets one change report at once, because no activeChanged will
    // arrive for it.
    if (m_dataSet && m_dataSet->Active())
        changed();
}
