/*
 * Shows the rows of any statement in a Qt table, reading them in batches through a cursor kept
 * open in the model's own read-only transaction. open resets the model, runs the statement and
 * reads the first batch; fetchMore then appends one batch per view request until the cursor ends
 * and query_ is cleared. The columns shown are those from setColumns or, when none were given,
 * every column the statement returns. fetching_ turns away view requests made while a reset or a
 * batch is still being announced.
 */
#include "editing/QueryModel.h"

#include "data/Query.h"

#include <QScopedValueRollback>
#include <algorithm>

namespace db {

QueryModel::QueryModel(Connection& connection, int batchSize, QObject* parent)
    : QAbstractTableModel(parent)
    , connection_(connection)
    , transaction_(connection, Transaction::Access::ReadOnly)
    , batchSize_(std::max(1, batchSize))
{
}

QueryModel::~QueryModel()
{
    stopReading(); // the cursor goes before the transaction it reads in
}

void QueryModel::stopReading()
{
    if (query_)
        query_->close();
    // A null cursor is what tells canFetchMore and readBatch that no more rows will come.
    query_ = nullptr;
}

void QueryModel::setColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    columns_ = std::move(columns);
    // Rebuilt from the last statement's columns, so changing the grid's columns needs no new run.
    setShownColumns(statementColumns_);
    endResetModel();
}

void QueryModel::run(const QString& sql, const Params& params)
{
    open(sql, params, false);
}

void QueryModel::runFromEnd(const QString& reversedSql, const Params& params)
{
    open(reversedSql, params, true);
}

void QueryModel::open(const QString& sql, const Params& params, bool fromEnd)
{
    // The rollback restores the flag even when the open throws.
    const QScopedValueRollback<bool> guard(fetching_, true);
    beginResetModel();
    // The previous cursor is closed before a new one opens in the same transaction.
    stopReading();
    rows_.clear();
    sql_ = sql;
    try {
        Query& query = statements_(transaction_, sql);
        query.bind(params);
        query.open();
        setShownColumns(query.columnNames());
        // Set only after the open succeeded, so readBatch never reads a cursor that failed to
        // open.
        query_ = &query;
        rows_ = readBatch();
        // Example: with a batch size of 50 and a statement ordered newest first, the 50 newest
        // rows arrive newest first and are reversed to read oldest to newest, with no later
        // fetches.
        if (fromEnd) {
            // Only the last rows were asked for: the cursor stops here and they read in order.
            stopReading();
            std::reverse(rows_.begin(), rows_.end());
        }
    } catch (...) {
        stopReading();
        rows_.clear();
        setShownColumns({});
        endResetModel();
        throw;
    }
    endResetModel();
}

void QueryModel::clear()
{
    const QScopedValueRollback<bool> guard(fetching_, true);
    beginResetModel();
    stopReading();
    rows_.clear();
    sql_.clear();
    setShownColumns({});
    endResetModel();
}

void QueryModel::setShownColumns(const QStringList& statementColumns)
{
    statementColumns_ = statementColumns;
    shown_ = columns_;
    if (shown_.empty()) {
        for (const QString& name : statementColumns)
            shown_.push_back(GridColumn{name, name, {}, {}});
    }
}

std::vector<Row> QueryModel::readBatch()
{
    std::vector<Row> batch;
    while (query_ && int(batch.size()) < batchSize_) {
        if (query_->next())
            batch.push_back(query_->row());
        else
            query_ = nullptr; // the last row has been read
    }
    return batch;
}

int QueryModel::find(const QString& column, const Value& value) const
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].contains(column) && rows_[i][column] == value)
            return int(i);
    return -1;
}

int QueryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int QueryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return shown_.at(size_t(index.column())).textOf(rows_.at(size_t(index.row())));
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return shown_.at(size_t(section)).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool QueryModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && query_ != nullptr;
}

void QueryModel::fetchMore(const QModelIndex& parent)
{
    // Views and testers may ask while a batch or a new statement is being announced.
    if (!canFetchMore(parent) || fetching_)
        return;
    const QScopedValueRollback<bool> guard(fetching_, true);
    std::vector<Row> batch;
    try {
        batch = readBatch();
    } catch (const Error& e) {
        stopReading();
        emit fetchFailed(e.text());
    }
    // Example: with 100 rows and batches of 50, the third request finds the end at once, clears
    // the cursor and brings nothing to insert.
    if (batch.empty())
        return;
    const int first = int(rows_.size());
    beginInsertRows({}, first, first + int(batch.size()) - 1);
    std::move(batch.begin(), batch.end(), std::back_inserter(rows_));
    endInsertRows();
}

} // namespace db
