#pragma once

#include "data/Query.h"

#include <QHash>
#include <memory>

namespace db {

// The statements of one owner (a rule set, a window, an import run), each prepared the first time
// it is asked for and kept until the owner goes: a question asked a hundred thousand times is
// prepared once. Going with the owner matters too: a prepared statement holds its tables, and data
// definition elsewhere (an upgrade, an index rebuild) must not wait on a window that closed long ago.
class PreparedStatements
{
public:
    explicit PreparedStatements(Connection& connection) : connection_(connection) {}
    PreparedStatements(const PreparedStatements&) = delete;
    PreparedStatements& operator=(const PreparedStatements&) = delete;

    Connection& connection() const { return connection_; }

    // The statement for `sql`, set to run in `transaction` (by default the connection's own). Bind
    // every parameter on each use: values stay from the previous run.
    Query& operator()(const QString& sql);
    Query& operator()(Transaction& transaction, const QString& sql);

    // The first row of a question, or none.
    std::optional<Row> first(const QString& sql, const Params& params);
    bool exists(const QString& sql, const Params& params) { return first(sql, params).has_value(); }

private:
    Connection& connection_;
    QHash<QString, std::shared_ptr<Query>> queries_;
};

// A generator read through one prepared statement. The name comes from the program's code and must
// be a plain SQL name.
class Generator
{
public:
    Generator(Connection& connection, const QString& name);
    const QString& name() const { return name_; }
    qint64 next(qint64 increment = 1);
    // Setting a generator is data definition: it takes effect when its own transaction commits, so
    // it never waits for (or is undone with) the work of the connection's transaction.
    void set(qint64 value);

private:
    QString name_;
    Query query_;
};

} // namespace db
