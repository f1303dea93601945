#pragma once

#include "editing/EditCopy.h"
#include "editing/GridColumn.h"

#include <QAbstractTableModel>

namespace db {

// A read-only grid over an editing copy, with the title-click orderings of the lists: a click
// orders by the column ascending, a click on the same title again reverses it. Titles are painted
// maroon once the list has been ordered, the title of the column in use bold blue, and neutral
// again after LimparOrdenacao (or a reload of the copy).
class EditCopyModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // `columns` empty: every column of the copy under its own name.
    explicit EditCopyModel(EditCopy& copy, std::vector<GridColumn> columns = {}, QObject* parent = nullptr);

    EditCopy& copy() const { return copy_; }
    const GridColumn& column(int section) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Orders the list by a click on the title of `section`. Nothing happens (false) for an empty
    // list or a calculated column.
    bool OrdenarPorTitulo(int section);
    // Back to the order of the copy's statement; every title neutral again.
    void LimparOrdenacao();
    int orderedSection() const; // -1 when the list is in its natural order
    bool orderedDescending() const;

private:
    void refreshColumns();

    EditCopy& copy_;
    std::vector<GridColumn> columns_;
    std::vector<GridColumn> shown_;
    int clicked_ = -1;
};

} // namespace db
