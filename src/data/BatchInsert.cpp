/*
 * Turns one parameterised INSERT into cached EXECUTE BLOCK statements that each insert several
 * buffered rows. The constructor parses the INSERT, add() buffers rows and sends a block when one
 * fills, and flush() sends the rest. A failed block is replayed row by row through the single-row
 * statement to find the failing tag. Rows still buffered are never sent unless flush() runs before
 * the transaction commits.
 */
#include "data/BatchInsert.h"

#include <QRegularExpression>

namespace db {

namespace {

// Splits the list at commas, trims each name and uppercases it. With `parameters` set, each name
// must start with a colon, which is dropped, so ":a, :B" gives A, B; a name refused by
// isPlainIdentifier throws.
QStringList names(const QString& list, bool parameters)
{
    QStringList result;
    for (QString n : list.split(u',')) {
        n = n.trimmed();
        if (parameters) {
            if (!n.startsWith(u':'))
                throw Error(QStringLiteral("a bulk insert takes parameters only: %1").arg(n));
            n = n.mid(1);
        }
        if (!isPlainIdentifier(n))
            throw Error(QStringLiteral("invalid name in a bulk insert: %1").arg(n));
        result << n.toUpper();
    }
    return result;
}

} // namespace

BatchInsert::BatchInsert(Connection& connection, Transaction& transaction, const QString& insertSql)
    : connection_(connection)
    , transaction_(transaction)
    , single_(connection, transaction, insertSql)
{
    // No parenthesis may appear inside either list, so a function call or expression in VALUES
    // fails this match.
    static const QRegularExpression form(QStringLiteral("^\\s*INSERT\\s+INTO\\s+(\\w+)\\s*\\(([^)]*)\\)\\s*VALUES\\s*\\(([^)]*)\\)\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(insertSql);
    if (!m.hasMatch())
        throw Error(QStringLiteral("not a plain INSERT ... VALUES: %1").arg(insertSql));
    table_ = m.captured(1).toUpper();
    if (!isPlainIdentifier(table_))
        throw Error(QStringLiteral("invalid table name: %1").arg(table_));
    columns_ = names(m.captured(2), false);
    parameters_ = names(m.captured(3), true);
    if (columns_.size() != parameters_.size())
        throw Error(QStringLiteral("columns and values do not match: %1").arg(insertSql));
    // A few hundred values a block keep its message well within what the server accepts.
    rowsPerBlock_ = std::clamp(300 / int(columns_.size()), 1, 100);
}

BatchInsert::~BatchInsert() = default;

// Builds one EXECUTE BLOCK per row count, declaring input variables R<row>_<column> typed from the
// target columns. For two rows into T (A, B) it declares R0_0, R0_1, R1_0 and R1_1 and runs two
// INSERTs. Full blocks share one cached statement; a shorter final block gets its own.
Query& BatchInsert::blockFor(int rows)
{
    std::unique_ptr<Query>& block = blocks_[rows];
    if (!block) {
        QStringList declarations;
        QStringList inserts;
        for (int r = 0; r < rows; ++r) {
            QStringList variables;
            for (int c = 0; c < columns_.size(); ++c) {
                const QString v = QStringLiteral("R%1_%2").arg(r).arg(c);
                declarations << QStringLiteral("%1 TYPE OF COLUMN %2.%3 = :%1").arg(v, table_, columns_[c]);
                variables << u':' + v;
            }
            inserts << QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);")
                           .arg(table_, columns_.join(QStringLiteral(", ")), variables.join(QStringLiteral(", ")));
        }
        block = std::make_unique<Query>(connection_, transaction_,
                                        QStringLiteral("EXECUTE BLOCK (%1) AS BEGIN %2 END")
                                            .arg(declarations.join(QStringLiteral(", ")), inserts.join(u' ')));
    }
    return *block;
}

void BatchInsert::add(qint64 tag, const Params& row)
{
    // Each value starts default-constructed, so a parameter the row omits is bound as that
    // default; a name given twice keeps its last value.
    std::vector<Value> values(size_t(parameters_.size()));
    for (const auto& [name, value] : row) {
        const qsizetype i = parameters_.indexOf(name.toUpper());
        if (i < 0)
            throw Error(QStringLiteral("Parameter not found: %1").arg(name));
        values[size_t(i)] = value;
    }
    pending_.push_back({tag, std::move(values)});
    if (int(pending_.size()) >= rowsPerBlock_)
        send();
}

void BatchInsert::flush()
{
    if (!pending_.empty())
        send();
}

void BatchInsert::send()
{
    // Swapping first leaves the buffer empty even when sending throws, so a later add or flush
    // never resends these rows.
    std::vector<Pending> rows;
    rows.swap(pending_);
    Query& block = blockFor(int(rows.size()));
    // The block names its values row by row, column by column, in that order.
    int position = 0;
    for (const Pending& row : rows)
        for (const Value& value : row.values)
            block.bind(position++, value);
    try {
        block.execute();
        return;
    } catch (const Error&) {
        // The block left nothing behind; alone, the row at fault fails again and is named.
    }
    // The rows before the faulty one stay inserted in the transaction and the rows after it are
    // not tried. The faulty row's tag is kept for failedTag before its error propagates. If every
    // row succeeds alone, send returns normally.
    for (const Pending& p : rows) {
        for (int c = 0; c < parameters_.size(); ++c)
            single_.bind(parameters_[c], p.values[size_t(c)]);
        try {
            single_.execute();
        } catch (...) {
            failedTag_ = p.tag;
            throw;
        }
    }
}

} // namespace db
