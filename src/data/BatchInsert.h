#pragma once

#include "data/Query.h"

#include <map>
#include <memory>

namespace db {

// The rows of one INSERT ("INSERT INTO T (A, B) VALUES (:A, :B)") sent many to a round trip: each
// block of rows travels as one EXECUTE BLOCK of the same INSERTs. Through a server a bulk load's time
// is its round trips; the rows and their order are those of the single INSERT. A block that fails is
// undone whole by the database, and its rows are tried again one at a time, so the caller learns
// which of its rows failed (failedTag()) with the database's own error.
class BatchInsert
{
public:
    BatchInsert(Connection& connection, Transaction& transaction, const QString& insertSql);
    ~BatchInsert();
    BatchInsert(const BatchInsert&) = delete;
    BatchInsert& operator=(const BatchInsert&) = delete;

    int rowsPerBlock() const { return rowsPerBlock_; }
    // Adds a row (its parameters by name) known to the caller by `tag`; sends a block when one is full.
    void add(qint64 tag, const Params& row);
    // Sends what is left.
    void flush();
    qint64 failedTag() const { return failedTag_; }

private:
    struct Pending
    {
        qint64 tag;
        std::vector<Value> values;
    };
    Query& blockFor(int rows);
    void send();

    Connection& connection_;
    Transaction& transaction_;
    QString table_;
    QStringList columns_;
    QStringList parameters_;
    int rowsPerBlock_ = 1;
    Query single_;
    std::map<int, std::unique_ptr<Query>> blocks_; // by rows
    std::vector<Pending> pending_;
    qint64 failedTag_ = -1;
};

} // namespace db
