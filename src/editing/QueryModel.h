#pragma once

#include "data/Connection.h"
#include "editing/GridColumn.h"
#include "data/PreparedStatements.h"

#include <QAbstractTableModel>
#include <memory>

namespace db {

// A read-only grid over a statement whose rows are read in batches as the view scrolls, so a
// table of any size opens at once. It reads on a read-only transaction of its own. Filtering and
// ordering belong in the statement: to change them, run a new one. Each statement is prepared the
// first time it runs and kept, so typing in a search box prepares nothing.
class QueryModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    QueryModel(Connection& connection, int batchSize, QObject* parent = nullptr);
    ~QueryModel() override;

    // `columns` empty: every column of the statement under its own name.
    void setColumns(std::vector<GridColumn> columns);

    // Runs the statement (values as ":NAME" parameters) and reads the first batch. On failure the
    // grid is left empty and the error is thrown.
    void run(const QString& sql, const Params& params = {});
    // The last rows of a list, reached without reading the rest: `reversedSql` is the list's
    // statement in the reverse order; one batch of it is shown in the list's own order, and there
    // is nothing further to fetch until a statement is run again.
    void runFromEnd(const QString& reversedSql, const Params& params = {});
    void clear();
    const QString& statement() const { return sql_; }

    const Row& row(int r) const { return rows_.at(size_t(r)); }
    bool atEnd() const { return !query_; }
    // First row read so far whose column holds the value; -1 when none.
    int find(const QString& column, const Value& value) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // Reading a further batch failed (views ask for batches from their event handlers, where an
    // error cannot be thrown); the rows read so far stay.
    void fetchFailed(const QString& text);

private:
    void open(const QString& sql, const Params& params, bool fromEnd);
    std::vector<Row> readBatch();
    void stopReading();
    void setShownColumns(const QStringList& statementColumns);

    Connection& connection_;
    Transaction transaction_;
    int batchSize_;
    std::vector<GridColumn> columns_;
    std::vector<GridColumn> shown_;
    QStringList statementColumns_;
    QString sql_;
    PreparedStatements statements_{connection_}; // after the transaction they read in, so they go first
    Query* query_ = nullptr;                     // open while rows remain to be read
    std::vector<Row> rows_;
    bool fetching_ = false;
};

} // namespace db
