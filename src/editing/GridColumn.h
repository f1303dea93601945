#pragma once

#include "data/Row.h"

#include <QString>
#include <functional>

namespace db {

// One column of a grid over rows: its title and where its text comes from.
struct GridColumn
{
    QString title;
    QString field;                                // the stored column shown (and ordered by)
    std::function<QString(const Value&)> text;    // how the stored value is shown; default: as it is
    std::function<QString(const Row&)> calculate; // a calculated or looked-up column, from the whole row

    bool isCalculated() const { return bool(calculate); }
    QString textOf(const Row& row) const
    {
        if (calculate)
            return calculate(row);
        if (!row.contains(field))
            return {};
        return text ? text(row[field]) : row[field].toString();
    }
};

} // namespace db
