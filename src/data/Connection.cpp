/*
 * Wraps Firebird attachments and transactions. Each Transaction registers with its Connection,
 * which rolls them back before detaching. A process-wide set of open attachments lets
 * cancelRunningOperations, from any thread, cancel engine work and make later starts and commits
 * fail at once. Once a service run is abandoned, close drops attachments without rolling back or
 * detaching. Connection's shortcuts run prepared queries on its default transaction.
 */
#include "data/Connection.h"

#include "data/FirebirdApi.h"
#include "data/NamedParameters.h"
#include "data/Query.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>

using namespace Firebird;

namespace db {

namespace {

// The attachments open in this process, so a signal can cancel what the engine is doing for them
// from another thread. A connection leaves the set before it detaches.
std::mutex openAttachmentsMutex;
// Read and changed only under openAttachmentsMutex.
std::set<IAttachment*> openAttachments;

void registerAttachment(IAttachment* attachment)
{
    const std::lock_guard lock(openAttachmentsMutex);
    openAttachments.insert(attachment);
}

void unregisterAttachment(IAttachment* attachment)
{
    const std::lock_guard lock(openAttachmentsMutex);
    openAttachments.erase(attachment);
}

} // namespace

namespace {
// Set only by cancelRunningOperations; once true, start, commit and commitRetaining throw before
// reaching the engine, while rollback still proceeds.
std::atomic<bool> cancelling{false};
std::atomic<bool> abandoned{false};
}

void abandonService()
{
    abandoned = true;
}

bool serviceAbandoned()
{
    return abandoned.load();
}

bool cancelRequested()
{
    return cancelling.load();
}

// The error carries isc_cancelled among its codes, so it is recognised as a cancellation and not
// as an ordinary failure.
void fbapi::throwIfCancelled()
{
    if (cancelling.load())
        throw Error(QStringLiteral("OPERAÇÃO INTERROMPIDA."), {isc_cancelled});
}

// The flag is set before the loop, so every attachment stops at its next call even when its cancel
// fails. The mutex keeps any attachment from leaving the set, and then detaching, while it is
// being cancelled.
void cancelRunningOperations()
{
    cancelling = true;
    const std::lock_guard lock(openAttachmentsMutex);
    for (IAttachment* attachment : openAttachments) {
        try {
            fbapi::guarded([&](auto* st) { attachment->cancelOperation(st, fb_cancel_raise); });
        } catch (const Error&) {
            // Nothing runs there now: its next call stops before it reaches the engine.
        }
    }
}

// Registering lets the connection roll this transaction back, or drop it, when it closes.
Transaction::Transaction(Connection& connection, Access access)
    : connection_(&connection)
    , access_(access)
{
    connection_->registerTransaction(this);
}

// The transaction always unregisters, even when the rollback fails.
Transaction::~Transaction()
{
    if (handle_) {
        try {
            rollback();
        } catch (const Error&) {
            // The attachment may already be gone; nothing more can be done here.
        }
    }
    connection_->unregisterTransaction(this);
}

// Fails if the transaction is already active. Parameters: read or write access, read committed,
// record versions, no wait; Bulk also disables automatic undo.
void Transaction::start()
{
    fbapi::throwIfCancelled();
    if (handle_)
        throw Error(QStringLiteral("transaction is already active"));
    if (!connection_->isOpen())
        throw Error(QStringLiteral("database is not connected"));
    fbapi::Xpb tpb(IXpbBuilder::TPB);
    tpb.tag(access_ == Access::ReadOnly ? isc_tpb_read : isc_tpb_write).tag(isc_tpb_read_committed).tag(isc_tpb_rec_version).tag(isc_tpb_nowait);
    if (access_ == Access::Bulk)
        tpb.tag(isc_tpb_no_auto_undo);
    handle_ = fbapi::guarded([&](auto* st) {
        return connection_->handle()->startTransaction(st, tpb.length(), tpb.buffer());
    });
}

void Transaction::ensureStarted()
{
    if (!handle_)
        start();
}

// The handle is cleared only after a successful commit, so after a failed commit the transaction
// stays active and its destructor rolls it back.
void Transaction::commit()
{
    if (!handle_)
        return;
    fbapi::throwIfCancelled();
    fbapi::guarded([&](auto* st) { handle_->commit(st); });
    handle_ = nullptr;
}

// The handle is kept, so the transaction stays active with the same context.
void Transaction::commitRetaining()
{
    if (!handle_)
        return;
    fbapi::throwIfCancelled();
    fbapi::guarded([&](auto* st) { handle_->commitRetaining(st); });
}

// No cancellation check here, so work can still be undone after cancelRunningOperations.
void Transaction::rollback()
{
    if (!handle_)
        return;
    fbapi::guarded([&](auto* st) { handle_->rollback(st); });
    handle_ = nullptr;
}

void Transaction::rollbackRetaining()
{
    if (handle_)
        fbapi::guarded([&](auto* st) { handle_->rollbackRetaining(st); });
}

void Transaction::undoRetaining() noexcept
{
    try {
        if (isActive())
            rollbackRetaining();
    } catch (const Error&) {
        // The connection itself failed: there is nothing left to undo.
    }
}

// Callers get a started transaction, never a null handle.
ITransaction* Transaction::handle()
{
    ensureStarted();
    return handle_;
}

// Drops the handle without releasing it or talking to the engine.
void Transaction::abandon()
{
    handle_ = nullptr;
}

// Releases the interface without rolling back, for when the rollback itself failed.
void Transaction::forget()
{
    if (handle_)
        handle_->release();
    handle_ = nullptr;
}

// transactions_ is constructed before transaction_, so the default transaction can register itself
// here.
Connection::Connection()
    : transaction_(std::make_unique<Transaction>(*this))
{
}

// Errors from close are swallowed. Resetting transaction_ explicitly lets its destructor
// unregister while transactions_ still exists.
Connection::~Connection()
{
    try {
        close();
    } catch (const Error&) {
    }
    transaction_.reset();
}

// Any previous attachment is closed first. If attaching fails, the connection stays closed and
// params_ and generation_ keep their old values.
void Connection::open(const ConnectionParams& params)
{
    close();
    fbapi::Xpb dpb(IXpbBuilder::DPB);
    // A server that does not answer is given up after a while instead of holding the window for
    // the operating system's minutes.
    dpb.text(isc_dpb_user_name, params.user)
        .text(isc_dpb_password, params.password)
        .text(isc_dpb_lc_ctype, QStringLiteral("UTF8"))
        .integer(isc_dpb_connect_timeout, ConnectTimeoutSeconds)
        .tag(isc_dpb_utf8_filename);
    const QByteArray path = params.database.toUtf8();
    attachment_ = fbapi::guarded([&](auto* st) {
        return fbapi::provider()->attachDatabase(st, path.constData(), dpb.length(), dpb.buffer());
    });
    registerAttachment(attachment_);
    params_ = params;
    ++generation_;
}

// Pings the server; any database error counts as not alive.
bool Connection::alive()
{
    if (!attachment_)
        return false;
    try {
        fbapi::guarded([&](auto* st) { attachment_->ping(st); });
        return true;
    } catch (const Error&) {
        return false;
    }
}

// Rolls back every registered transaction, unregisters the attachment, then detaches.
// Unregistering first keeps cancelRunningOperations away from a detached attachment. The
// connection counts as closed even when detach throws, since attachment_ is cleared beforehand.
void Connection::close()
{
    if (!attachment_)
        return;
    if (serviceAbandoned()) {
        // See abandonService: the process is ending, and lets go of the attachment with it.
        unregisterAttachment(attachment_);
        attachment_ = nullptr;
        for (Transaction* t : transactions_)
            t->abandon();
        return;
    }
    for (Transaction* t : transactions_) {
        try {
            t->rollback();
        } catch (const Error&) {
            t->forget();
        }
    }
    IAttachment* attachment = attachment_;
    attachment_ = nullptr;
    unregisterAttachment(attachment);
    try {
        fbapi::guarded([&](auto* st) { attachment->detach(st); });
    } catch (const Error&) {
        attachment->release();
        throw;
    }
}

// Creates the file with dialect 3, the given page size and default character set, then detaches
// the new attachment at once.
void Connection::createDatabase(const ConnectionParams& params, int pageSize, const QString& defaultCharset)
{
    fbapi::Xpb dpb(IXpbBuilder::DPB);
    dpb.text(isc_dpb_user_name, params.user)
        .text(isc_dpb_password, params.password)
        .text(isc_dpb_lc_ctype, QStringLiteral("UTF8"))
        .text(isc_dpb_set_db_charset, defaultCharset)
        .integer(isc_dpb_page_size, pageSize)
        .integer(isc_dpb_sql_dialect, 3)
        .tag(isc_dpb_utf8_filename);
    const QByteArray path = params.database.toUtf8();
    IAttachment* attachment = fbapi::guarded([&](auto* st) {
        return fbapi::provider()->createDatabase(st, path.constData(), dpb.length(), dpb.buffer());
    });
    fbapi::guarded([&](auto* st) { attachment->detach(st); });
}

// Uses a short-lived attachment of its own, which is never registered for cancellation.
void Connection::setForcedWrites(const ConnectionParams& params, bool on)
{
    fbapi::Xpb dpb(IXpbBuilder::DPB);
    dpb.text(isc_dpb_user_name, params.user)
        .text(isc_dpb_password, params.password)
        .integer(isc_dpb_force_write, on ? 1 : 0)
        .tag(isc_dpb_utf8_filename);
    const QByteArray path = params.database.toUtf8();
    IAttachment* attachment = fbapi::guarded([&](auto* st) {
        return fbapi::provider()->attachDatabase(st, path.constData(), dpb.length(), dpb.buffer());
    });
    fbapi::guarded([&](auto* st) { attachment->detach(st); });
}

std::vector<Row> Connection::select(const QString& sql, const Params& params)
{
    Query q(*this, sql);
    q.bind(params);
    return q.fetchAll();
}

std::optional<Row> Connection::selectOne(const QString& sql, const Params& params)
{
    Query q(*this, sql);
    q.bind(params);
    q.open();
    if (!q.next())
        return std::nullopt;
    return q.row();
}

Value Connection::selectValue(const QString& sql, const Params& params)
{
    const std::optional<Row> row = selectOne(sql, params);
    // Returns a default Value when there is no row or the row has no columns.
    return row && row->size() > 0 ? row->at(0) : Value();
}

qint64 Connection::execute(const QString& sql, const Params& params)
{
    Query q(*this, sql);
    q.bind(params);
    return q.execute();
}

// If execute throws, the destructor of `own` rolls the transaction back, so nothing is committed.
void Connection::executeDefinition(const QString& sql)
{
    Transaction own(*this);
    Query q(*this, own, sql);
    q.execute();
    own.commit();
}

// The name is compared exactly as passed; unlike refreshStatistics, it is not uppercased.
bool Connection::tableExists(const QString& table)
{
    return selectValue(QStringLiteral("SELECT COUNT(*) QTDE FROM RDB$RELATIONS WHERE RDB$FLAGS=1 AND RDB$RELATION_NAME=:NOME"),
               {{QStringLiteral("NOME"), table}})
               .toInt()
        > 0;
}

// Reads active indexes in the default transaction, then runs each SET STATISTICS in a transaction
// of its own. Quotes are doubled, so A"B becomes "A""B".
void Connection::refreshStatistics(const QString& table, const QStringList& skip)
{
    const std::vector<Row> indexes =
        select(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME = :TABELA"
                              " AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0"),
               {{QStringLiteral("TABELA"), table.toUpper()}});
    for (const Row& index : indexes) {
        const QString name = index.at(0).toString();
        // Names come from the system table; a quoted name keeps any spelling it may have.
        if (!skip.contains(name, Qt::CaseInsensitive))
            executeDefinition(QStringLiteral("SET STATISTICS INDEX \"%1\"").arg(QString(name).replace(u'"', QStringLiteral("\"\""))));
    }
}

void Connection::registerTransaction(Transaction* t)
{
    transactions_.push_back(t);
}

void Connection::unregisterTransaction(Transaction* t)
{
    // Erasing removes every occurrence; a transaction that is not in the list is ignored.
    transactions_.erase(std::remove(transactions_.begin(), transactions_.end(), t), transactions_.end());
}

} // namespace db
