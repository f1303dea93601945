#pragma once

#include "data/DbError.h"
#include "data/Row.h"

#include <QString>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
}

namespace db {

class Connection;

using Params = std::vector<std::pair<QString, Value>>;

// How long an attempt to reach a server may take before it fails.
constexpr int ConnectTimeoutSeconds = 15;

struct ConnectionParams
{
    QString database; // "path" (embedded engine or local server) or "server:path"
    QString user;
    QString password;
};

// A transaction with the program's one set of parameters: read committed, record version, no wait
// (a lock conflict fails at once instead of waiting). A read-only one suits long-open cursors such
// as those of the lookup grids: the server never has to keep old record versions for it. A bulk one
// is the one transaction of a run over many rows (a verification, an import, a generation): its
// rollback marks it dead at once instead of undoing row by row (the engine collects the rows it left
// later), so a stopped run ends in a moment whatever it had done.
class Transaction
{
public:
    enum class Access { ReadWrite, ReadOnly, Bulk };

    explicit Transaction(Connection& connection, Access access = Access::ReadWrite);
    ~Transaction(); // rolls back when still active
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Connection& connection() const { return *connection_; }
    bool isActive() const { return handle_ != nullptr; }
    void start();
    void ensureStarted();
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();

    Firebird::ITransaction* handle(); // starts the transaction when needed

    // Runs `work` in this transaction (started when needed) and commits keeping the context, so
    // the open copies and cursors of a window stay usable. Any failure, not only a database one,
    // rolls back keeping the context and is rethrown: half a save is never committed later.
    template <typename Work>
    auto runRetaining(Work&& work)
    {
        try {
            ensureStarted();
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                commitRetaining();
            } else {
                auto result = work();
                commitRetaining();
                return result;
            }
        } catch (...) {
            undoRetaining();
            throw;
        }
    }

private:
    friend class Connection;
    void forget();  // the attachment went away under it
    void abandon(); // the process is ending without its attachment
    void undoRetaining() noexcept;

    Connection* connection_;
    Access access_;
    Firebird::ITransaction* handle_ = nullptr;
};

// An attachment to one database, with its default transaction.
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void open(const ConnectionParams& params);
    void close();
    bool isOpen() const { return attachment_ != nullptr; }
    // Open and answering: false once the server or the network went away, or the attachment was
    // shut down.
    bool alive();
    const ConnectionParams& params() const { return params_; }

    // Creates an empty database file; the connection is left closed.
    static void createDatabase(const ConnectionParams& params, int pageSize, const QString& defaultCharset);
    // Switches the file's forced (synchronous) writes on or off; every later attachment follows
    // the setting. Off suits a bulk load that is made again from nothing when it fails.
    static void setForcedWrites(const ConnectionParams& params, bool on);

    Transaction& transaction() { return *transaction_; }

    // Shortcuts on the default transaction, which they start when it is not active (they never
    // commit it).
    std::vector<Row> select(const QString& sql, const Params& params = {});
    std::optional<Row> selectOne(const QString& sql, const Params& params = {});
    Value selectValue(const QString& sql, const Params& params = {}); // first column of first row
    qint64 execute(const QString& sql, const Params& params = {});
    // Data definition runs in a transaction of its own, committed at once.
    void executeDefinition(const QString& sql);

    bool tableExists(const QString& table);

    // Measures again the selectivity of the table's indexes (those in `skip` excepted), so that the
    // optimizer chooses by what the table holds now. For after a bulk load.
    void refreshStatistics(const QString& table, const QStringList& skip = {});

    Firebird::IAttachment* handle() const { return attachment_; }
    // Changes on every open, so prepared statements know they belong to an older attachment.
    int generation() const { return generation_; }

private:
    friend class Transaction;
    void registerTransaction(Transaction* t);
    void unregisterTransaction(Transaction* t);

    ConnectionParams params_;
    Firebird::IAttachment* attachment_ = nullptr;
    int generation_ = 0;
    std::vector<Transaction*> transactions_; // before transaction_, which registers itself here
    std::unique_ptr<Transaction> transaction_;
};

} // namespace db
