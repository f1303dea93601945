/*
 * Presents an EditCopy as a read-only Qt table and turns clicks on a column title into the copy's
 * named orderings. The copy's aboutToReset and wasReset bracket a model reset, and between them
 * the derived column list is rebuilt when the grid has no columns of its own; rowChanged repaints
 * one row. Title colour and bold follow orderedSection, which compares the last clicked section
 * with the copy's current ordering, so titles turn neutral as soon as the copy drops its
 * orderings.
 */
#include "editing/EditCopyModel.h"

#include <QColor>
#include <QFont>

namespace db {

EditCopyModel::EditCopyModel(EditCopy& copy, std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , copy_(copy)
    , columns_(std::move(columns))
{
    connect(&copy_, &EditCopy::aboutToReset, this, [this] { beginResetModel(); });
    // Fills the derived columns now, because a copy that is already open may not reset again
    // before the grid is shown.
    refreshColumns();
    connect(&copy_, &EditCopy::wasReset, this, [this] {
        refreshColumns();
        endResetModel();
        // Every title is repainted, since its colour and bold depend on an ordering the reset may
        // have changed.
        emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
    });
    connect(&copy_, &EditCopy::rowChanged, this, [this](int row) {
        // A row of -1 or a grid without columns would give invalid indexes, so nothing is emitted.
        if (row >= 0 && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

// Without columns of its own the grid shows every column of the copy, whatever the statement reads.
void EditCopyModel::refreshColumns()
{
    if (!columns_.empty())
        return;
    shown_.clear();
    for (const QString& name : copy_.columnNames())
        shown_.push_back(GridColumn{name, name, {}, {}});
}

const GridColumn& EditCopyModel::column(int section) const
{
    return columns_.empty() ? shown_.at(size_t(section)) : columns_.at(size_t(section));
}

int EditCopyModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : copy_.rowCount();
}

int EditCopyModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return int(columns_.empty() ? shown_.size() : columns_.size());
}

QVariant EditCopyModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const GridColumn& c = column(index.column());
    const Row& row = copy_.row(index.row());
    // Calculated columns, columns with their own text function, and fields the row lacks go
    // through textOf; a plain stored field uses the copy's text, which applies any FieldText set
    // on the copy.
    if (c.calculate || c.text || !row.contains(c.field))
        return c.textOf(row);
    return copy_.text(index.row(), c.field); // the column's own display text, if it has one
}

QVariant EditCopyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const bool ordered = section == orderedSection();
    switch (role) {
    case Qt::DisplayRole:
        return column(section).title;
    case Qt::ForegroundRole:
        if (!copy_.hasOrderings())
            return {};
        return ordered ? QColor(Qt::blue) : QColor(128, 0, 0);
    case Qt::FontRole:
        if (ordered) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

bool EditCopyModel::OrdenarPorTitulo(int section)
{
    if (section < 0 || section >= columnCount() || copy_.rowCount() == 0)
        return false;
    // Copied: a reordering rebuilds the column list of a grid that shows the copy's own columns.
    const QString field = column(section).field;
    // Only columns the copy actually reads can be ordered, matched without case because the copy
    // keys its orderings by the upper-case name.
    if (column(section).isCalculated() || !copy_.columnNames().contains(field, Qt::CaseInsensitive))
        return false;
    // Example: the first click on NAME defines it ascending and uses it; a second click while NAME
    // is current flips it to descending; clicking AGE and then NAME again keeps NAME's last
    // direction, because it is already defined.
    if (copy_.currentOrdering() == field.toUpper())
        copy_.defineOrdering(field, !copy_.isDescending(field));
    else if (!copy_.hasOrdering(field))
        copy_.defineOrdering(field, false);
    // Recorded before useOrdering, so titles repainted after the copy's reset already show this
    // section as the ordered one.
    clicked_ = section;
    copy_.useOrdering(field);
    return true;
}

void EditCopyModel::LimparOrdenacao()
{
    clicked_ = -1;
    copy_.clearOrderings();
}

int EditCopyModel::orderedSection() const
{
    // A clicked section beyond a shrunken column list, or a copy in its natural order, means no
    // title is highlighted.
    if (clicked_ < 0 || clicked_ >= columnCount() || copy_.currentOrdering().isEmpty())
        return -1;
    return column(clicked_).field.toUpper() == copy_.currentOrdering() ? clicked_ : -1;
}

bool EditCopyModel::orderedDescending() const
{
    const int section = orderedSection();
    return section >= 0 && copy_.isDescending(column(section).field);
}

} // namespace db
