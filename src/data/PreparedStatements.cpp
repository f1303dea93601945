/*
 * Keeps one Query per distinct SQL text, created on first request and afterwards only moved to the
 * requested transaction. first and exists bind the given values and read one row. Generator checks
 * its name before splicing it into a GEN_ID statement prepared once, then binds only the increment
 * per call.
 */
#include "data/PreparedStatements.h"

namespace db {

Query& PreparedStatements::operator()(const QString& sql)
{
    return (*this)(connection_.transaction(), sql);
}

Query& PreparedStatements::operator()(Transaction& transaction, const QString& sql)
{
    // operator[] inserts an empty pointer for an unseen text, which is how a new Query is made and
    // cached.
    std::shared_ptr<Query>& query = queries_[sql];
    if (!query)
        query = std::make_shared<Query>(connection_, transaction, sql);
    else
        query->setTransaction(transaction);
    return *query;
}

std::optional<Row> PreparedStatements::first(const QString& sql, const Params& params)
{
    Query& query = (*this)(sql);
    // Only the named values change; any other parameter keeps its value from the previous run.
    query.bind(params);
    return query.fetchOne();
}

namespace {

QString checkedGeneratorName(const QString& generator)
{
    if (!isPlainIdentifier(generator))
        throw Error(QStringLiteral("invalid generator name: %1").arg(generator));
    return generator;
}

} // namespace

Generator::Generator(Connection& connection, const QString& name)
    : name_(checkedGeneratorName(name))
    , query_(connection, QStringLiteral("SELECT GEN_ID(%1, CAST(:INCREMENTO AS BIGINT)) FROM RDB$DATABASE").arg(name_))
{
}

qint64 Generator::next(qint64 increment)
{
    query_.bind(QStringLiteral("INCREMENTO"), increment);
    const std::optional<Row> row = query_.fetchOne();
    if (!row)
        throw Error(QStringLiteral("generator %1 gave no value").arg(name_));
    return row->at(0).toInt();
}

void Generator::set(qint64 value)
{
    query_.connection().executeDefinition(QStringLiteral("SET GENERATOR %1 TO %2").arg(name_).arg(value));
}

} // namespace db
