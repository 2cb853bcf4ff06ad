#pragma once

#include "platform/db/FieldType.h"
#include "platform/db/MapRules.h"

#include <QString>

// What a result column tells about itself, for choosing its field type.
struct ColumnTypeInput
{
    QString name;            // the result column's name
    QString declaredType;    // as declared in the table; empty for an expression
    bool rowidAlias = false; // INTEGER PRIMARY KEY of its table
    int firstRowType = 0;    // SQLITE_INTEGER ... SQLITE_NULL of the first row; 0: no row
};

struct FieldTypeChoice
{
    TFieldType type = TFieldType::ftMemo;
    int size = 0;
    // At most this many characters of a text show in the cell (0: all): the
    // conversion of declared text by a rule by type with a length. A length
    // by a rule by name, as a declared length, sets the column's width only.
    int shownCharacters = 0;
};

struct TypeMappingOptions
{
    bool useUnicode = false;
    bool advancedTypeDetection = true;
    bool enableAutoInc = true;
};

// The field type of a declared column type (no rules); size for strings.
// Integers of every width stay 64-bit in storage; INT and INTEGER become
// ftLargeint so a typed value is never range-checked to 32 bits.
FieldTypeChoice DeclaredFieldType(const QString &declaredType, bool useUnicode);

// The field type of a result column: rules by column name (the connection's,
// then the dataset's) win over rules by declared type; then the declared type;
// an expression takes its type from the first row (with advanced detection).
FieldTypeChoice MapColumnType(const ColumnTypeInput &column, const TypeMappingOptions &options,
                              const TDAMapRules &connectionRules, const TDAMapRules &dataSetRules);
