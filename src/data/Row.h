#pragma once

#include "data/Value.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

namespace db {

// Column names of a result, shared by all its rows.
struct Columns
{
    QStringList names;
    QHash<QString, int> index; // upper-case name -> position

    explicit Columns(const QStringList& columnNames);
    int indexOf(const QString& name) const; // -1 when absent
};

// One row of a result: values by position or by column name (case-insensitive).
class Row
{
public:
    Row() = default;
    Row(std::shared_ptr<const Columns> columns, std::vector<Value> values);

    int size() const { return int(values_.size()); }
    const QStringList& columnNames() const;
    bool contains(const QString& column) const;

    const Value& at(int i) const { return values_.at(size_t(i)); }
    // Throws db::Error for a column the row does not have: a misspelt name is a program fault.
    const Value& operator[](const QString& column) const;
    Value& operator[](const QString& column);
    const std::vector<Value>& values() const { return values_; }

    friend bool operator==(const Row& a, const Row& b) { return a.values_ == b.values_; }

private:
    std::shared_ptr<const Columns> columns_;
    std::vector<Value> values_;
};

} // namespace db
