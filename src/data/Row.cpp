/*
 * Column lookup for result rows: a Columns object maps upper-cased names to positions once, and
 * every Row of a result shares it through a shared_ptr while holding its own values.
 */
#include "data/Row.h"

#include "data/DbError.h"

namespace db {

Columns::Columns(const QStringList& columnNames)
    : names(columnNames)
{
    // A repeated column name keeps the position of its last occurrence, since each insert replaces
    // the earlier entry.
    for (int i = 0; i < names.size(); ++i)
        index.insert(names.at(i).toUpper(), i);
}

int Columns::indexOf(const QString& name) const
{
    return index.value(name.toUpper(), -1);
}

Row::Row(std::shared_ptr<const Columns> columns, std::vector<Value> values)
    : columns_(std::move(columns))
    , values_(std::move(values))
{
}

const QStringList& Row::columnNames() const
{
    static const QStringList none;
    return columns_ ? columns_->names : none;
}

bool Row::contains(const QString& column) const
{
    return columns_ && columns_->indexOf(column) >= 0;
}

const Value& Row::operator[](const QString& column) const
{
    const int i = columns_ ? columns_->indexOf(column) : -1;
    if (i < 0)
        throw Error(QStringLiteral("Column not found: %1").arg(column));
    return values_[size_t(i)];
}

Value& Row::operator[](const QString& column)
{
    return const_cast<Value&>(std::as_const(*this)[column]);
}

} // namespace db
