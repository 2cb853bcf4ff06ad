/*
 * Chooses the field type of an SQLite result column. DeclaredFieldType splits a declared type into
 * a base name and a length, then maps the base by ordered name tests. MapColumnType starts from
 * that result and makes a rowid alias an autoincrement field. Where no type is declared or the
 * name is not recognised, it uses the first row's storage class. A matching column-name rule, or
 * else a TEXT type rule for a declared memo, then replaces the result through Apply.
 */
#include "platform/db/TypeMapping.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace {

bool IsMemo(TFieldType type)
{
    return type == TFieldType::ftMemo || type == TFieldType::ftWideMemo;
}

bool IsStringType(TFieldType type)
{
    return type == TFieldType::ftString || type == TFieldType::ftWideString ||
           type == TFieldType::ftFixedChar || type == TFieldType::ftFixedWideChar;
}

// The rule's type replaces the natural one. A string rule without a length keeps a VARCHAR(20)
// column's size of 20. Over a memo, whose size is 0, it gets 8192 instead.
FieldTypeChoice Apply(const TDAMapRule &rule, const FieldTypeChoice &natural)
{
    FieldTypeChoice choice;
    choice.type = rule.FieldType;
    choice.size =
        rule.FieldLength > 0 ? rule.FieldLength : (IsStringType(rule.FieldType) ? natural.size : 0);
    if (IsStringType(choice.type) && choice.size <= 0)
        choice.size = 8192;
    // Only a rule by type limits the shown characters; a length from a rule by name sets the size
    // alone.
    if (IsStringType(choice.type) && rule.FieldLength > 0 && rule.FieldName.isEmpty())
        choice.shownCharacters = rule.FieldLength;
    return choice;
}

// Returns the first rule, in stored order, whose name matches the column case-insensitively; type
// rules, which have an empty name, are skipped.
const TDAMapRule *NameRule(const TDAMapRules &rules, const QString &name)
{
    for (const TDAMapRule &rule : rules.Rules())
        if (!rule.FieldName.isEmpty() && rule.FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return &rule;
    return nullptr;
}

const TDAMapRule *TypeRule(const TDAMapRules &rules, int dbType)
{
    for (const TDAMapRule &rule : rules.Rules())
        if (rule.FieldName.isEmpty() && rule.DBType == dbType)
            return &rule;
    return nullptr;
}

} // namespace

FieldTypeChoice DeclaredFieldType(const QString &declaredType, bool useUnicode)
{
    // For example, " varchar(20) " becomes base VARCHAR with length 20, and DECIMAL(10,2) keeps
    // only the 10.
    static const QRegularExpression sized(QStringLiteral("^([A-Z ]+?)\\s*\\(\\s*(\\d+)"));
    const QString decl = declaredType.trimmed().toUpper();
    QString base = decl;
    int length = 0;
    const QRegularExpressionMatch m = sized.match(decl);
    if (m.hasMatch()) {
        base = m.captured(1).trimmed();
        length = m.captured(2).toInt();
    } else {
        const int paren = decl.indexOf('(');
        if (paren >= 0)
            base = decl.left(paren).trimmed();
    }
    const TFieldType memo = useUnicode ? TFieldType::ftWideMemo : TFieldType::ftMemo;
    const TFieldType string = useUnicode ? TFieldType::ftWideString : TFieldType::ftString;
    FieldTypeChoice c;

    // Exact names are tested before the substring tests, so SMALLINT stays ftSmallint although it
    // contains INT.
    if (base == "SMALLINT" || base == "INT2" || base == "TINYINT") {
        c.type = TFieldType::ftSmallint;
    } else if (base == "BOOLEAN" || base == "BOOL") {
        c.type = TFieldType::ftBoolean;
    } else if (base == "DATE") {
        c.type = TFieldType::ftDate;
    } else if (base == "TIME") {
        c.type = TFieldType::ftTime;
    } else if (base == "DATETIME" || base == "TIMESTAMP") {
        c.type = TFieldType::ftDateTime;
    } else if (base == "CURRENCY" || base == "MONEY") {
        c.type = TFieldType::ftCurrency;
    } else if (base.contains("INT")) {
        c.type = TFieldType::ftLargeint;
    } else if (base.startsWith("NVARCHAR") || base.startsWith("NCHAR") ||
               base.startsWith("NATIONAL") || base.startsWith("NATIVE")) {
        // Tested before the CHAR branch, which NVARCHAR and NCHAR would also match. Without a
        // length the result is a wide memo, whatever useUnicode says.
        c.type = length > 0 ? TFieldType::ftWideString : TFieldType::ftWideMemo;
        c.size = length;
    } else if (base.contains("CHAR")) {
        c.type = length > 0 ? string : memo;
        c.size = length;
    } else if (base.contains("CLOB") || base.contains("TEXT")) {
        c.type = memo;
    } else if (base.contains("BLOB") || base == "BINARY" || base == "VARBINARY") {
        c.type = TFieldType::ftBlob;
    } else if (base.contains("REAL") || base.contains("FLOA") || base.contains("DOUB") ||
               base == "NUMERIC" || base == "DECIMAL") {
        c.type = TFieldType::ftFloat;
    } else {
        c.type = TFieldType::ftUnknown; // the caller decides by content
    }
    return c;
}

FieldTypeChoice MapColumnType(const ColumnTypeInput &column, const TypeMappingOptions &options,
                              const TDAMapRules &connectionRules, const TDAMapRules &dataSetRules)
{
    FieldTypeChoice natural;
    const bool declared = !column.declaredType.trimmed().isEmpty();
    if (declared)
        natural = DeclaredFieldType(column.declaredType, options.useUnicode);
    if (column.rowidAlias && options.enableAutoInc)
        natural.type = TFieldType::ftAutoInc;
    if (!declared || natural.type == TFieldType::ftUnknown) {
        const TFieldType memo = options.useUnicode ? TFieldType::ftWideMemo : TFieldType::ftMemo;
        natural.size = 0;
        // Without advanced detection the switch sees 0, so every such column becomes a memo, as it
        // also does for a TEXT or NULL first row.
        switch (options.advancedTypeDetection ? column.firstRowType : 0) {
        case SQLITE_INTEGER:
            natural.type = TFieldType::ftLargeint;
            break;
        case SQLITE_FLOAT:
            natural.type = TFieldType::ftFloat;
            break;
        case SQLITE_BLOB:
            natural.type = TFieldType::ftBlob;
            break;
        default:
            natural.type = memo;
            break;
        }
    }

    // Rules by name win over everything else, and the connection's are searched before the
    // dataset's.
    if (const TDAMapRule *rule = NameRule(connectionRules, column.name))
        return Apply(*rule, natural);
    if (const TDAMapRule *rule = NameRule(dataSetRules, column.name))
        return Apply(*rule, natural);
    // The TEXT code covers the columns declared as text that would be memos.
    if (declared && IsMemo(natural.type)) {
        // For type rules the order flips, with the dataset's checked before the connection's. Only
        // declared memos qualify, so an expression left a memo by the fallback keeps it.
        if (const TDAMapRule *rule = TypeRule(dataSetRules, liteText))
            return Apply(*rule, natural);
        if (const TDAMapRule *rule = TypeRule(connectionRules, liteText))
            return Apply(*rule, natural);
    }
    return natural;
}
