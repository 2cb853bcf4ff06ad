#pragma once

#include "platform/db/FieldType.h"

#include <QList>
#include <QString>

// The pack's type code of a column declared TEXT, for rules by database type.
constexpr int liteText = 603;

// A data-type rule: by result-column name (FieldName not empty) or by the
// declared database type (DBType). Rules by column name win over rules by type.
struct TDAMapRule
{
    QString FieldName;
    int DBType = 0;
    TFieldType FieldType = TFieldType::ftUnknown;
    int FieldLength = 0;   // 0: none
    bool IgnoreErrors = false;
};

class TDAMapRules
{
public:
    void Clear() { m_rules.clear(); }
    void AddFieldNameRule(const QString &fieldName, TFieldType type, int length = 0)
    {
        m_rules.append({fieldName, 0, type, length, false});
    }
    void AddDBTypeRule(int dbType, TFieldType type, int length = 0, bool ignoreErrors = false)
    {
        m_rules.append({QString(), dbType, type, length, ignoreErrors});
    }
    const QList<TDAMapRule> &Rules() const { return m_rules; }
    bool IsEmpty() const { return m_rules.isEmpty(); }

private:
    QList<TDAMapRule> m_rules;
};
