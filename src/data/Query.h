#pragma once

#include "data/Connection.h"
#include "data/NamedParameters.h"

#include <optional>
#include <vector>

namespace Firebird {
class IStatement;
class IMessageMetadata;
class IResultSet;
}

namespace db {

// A statement with named parameters (":NAME"), prepared once and run as often as needed with new
// values. Every value reaches the database as a bound parameter.
class Query
{
public:
    Query(Connection& connection, const QString& sql); // on the connection's default transaction
    Query(Connection& connection, Transaction& transaction, const QString& sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Connection& connection() const { return *connection_; }
    const QString& sql() const { return sql_; }
    void setSql(const QString& sql);
    // The statement stays prepared: it can run in any transaction of its connection.
    void setTransaction(Transaction& transaction);
    Transaction& transaction() const { return *transaction_; }

    QStringList parameterNames() const { return parsed_.names; }
    bool hasParameter(const QString& name) const;
    // Binding a name the statement does not have is a program fault and throws.
    void bind(const QString& name, const Value& value);
    void bind(const Params& params);
    // By position among the distinct names, in order of first use: for statements with many
    // parameters bound in a loop.
    void bind(int position, const Value& value) { values_.at(size_t(position)) = value; }
    Params boundParameters() const;

    // Runs a statement that returns no rows; answers how many rows it changed.
    qint64 execute();

    // True when every bound text fits the parameter it is compared with or stored in (trailing
    // blanks aside). A query whose text cannot fit finds no row: no stored value could equal it.
    bool valuesFit();

    // Runs a query and walks its rows. A text too long for its parameter gives no row instead of
    // Firebird's truncation error.
    void open();
    bool next();
    bool isOpen() const { return cursor_ != nullptr; }
    void close();
    const Row& row() const { return row_; }
    const Value& value(const QString& column) const { return row_[column]; }
    std::vector<Row> fetchAll();
    std::optional<Row> fetchOne(); // the first row, the cursor closed again
    QStringList columnNames();
    // The optimizer's plan, as isql's SET PLAN shows it.
    QString plan();

private:
    struct Slot
    {
        unsigned type = 0;
        unsigned subType = 0;
        unsigned length = 0;
        int scale = 0;
        unsigned charSet = 0;
        friend bool operator==(const Slot&, const Slot&) = default;
    };
    // Where a value sits in a message buffer, read once from its metadata.
    struct Field
    {
        unsigned type = 0;
        unsigned length = 0;
        int scale = 0;
        unsigned offset = 0;
        unsigned nullOffset = 0;
    };

    void prepare();
    void release();
    void buildInput();
    Slot slotFor(const Value& value, const Slot& declared) const;
    Row readRow(const unsigned char* buffer);
    QString readBlob(const unsigned char* data);

    Connection* connection_;
    Transaction* transaction_;
    QString sql_;
    NamedParameters parsed_;
    std::vector<Value> values_;

    Firebird::IStatement* statement_ = nullptr;
    int preparedGeneration_ = -1;
    std::vector<Slot> declared_;
    std::vector<Slot> inputSlots_;
    Firebird::IMessageMetadata* inputMeta_ = nullptr;
    std::vector<Field> inputFields_;
    std::vector<unsigned char> inputBuffer_;
    Firebird::IMessageMetadata* outputMeta_ = nullptr;
    std::vector<Field> outputFields_;
    std::vector<unsigned char> outputBuffer_;
    std::shared_ptr<const Columns> columns_;
    Firebird::IResultSet* cursor_ = nullptr;
    Row row_;
};

} // namespace db
