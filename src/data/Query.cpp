/*
 * Wraps one Firebird statement whose text is parsed for named parameters when set. It is prepared
 * lazily and again whenever the connection's generation changes, then run once by execute or
 * through a cursor with open, next and close. Input messages follow the types of the bound values
 * rather than the declared ones, and are rebuilt only when a value's kind or text capacity
 * changes. Output rows are decoded from the engine's message buffer into Values that share one
 * list of column names. release frees cursor, metadata and statement, and runs on destruction and
 * on each new text.
 */
#include "data/Query.h"

#include "data/FirebirdApi.h"

#include <cstring>

using namespace Firebird;

namespace db {

namespace {

// The character set given to every text parameter; the bytes written into it always come from
// toUtf8.
constexpr unsigned CharSetUtf8 = 4;

// Bytes a character takes at most in a Firebird character set, as parameters are described in it.
unsigned bytesPerCharacter(unsigned charSet)
{
    // Only the low byte of the number is looked at.
    switch (charSet & 0xFF) {
    case 3: return 3; // UNICODE_FSS
    case CharSetUtf8: return 4;
    case 5:           // SJIS_0208
    case 6: return 2; // EUCJ_0208
    default: return 1;
    }
}

// Characters of a text as Firebird counts them; trailing blanks may be cut without loss.
qsizetype significantCharacters(const QString& text)
{
    // Trailing blanks are ignored and a surrogate pair counts once: "ab" plus one emoji plus two
    // blanks is six UTF-16 units, end 4, count 3.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    qsizetype count = 0;
    for (qsizetype i = 0; i < end; ++i)
        if (!text.at(i).isLowSurrogate())
            ++count;
    return count;
}

unsigned textCapacity(unsigned needed, unsigned floor)
{
    // Starts at the larger of 32 and the previous capacity and doubles until the text fits: 70
    // bytes from 0 gives 32, 64, 128; with a floor of 128 it stays 128. A capacity that rarely
    // changes lets buildInput reuse its metadata.
    unsigned capacity = std::max(32u, floor);
    while (capacity < needed)
        capacity *= 2;
    return capacity;
}

template <typename T>
T readAs(const unsigned char* p)
{
    // Copied byte by byte because message offsets need not suit the alignment of T.
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void writeAs(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

} // namespace

Query::Query(Connection& connection, const QString& sql)
    : Query(connection, connection.transaction(), sql)
{
}

Query::Query(Connection& connection, Transaction& transaction, const QString& sql)
    : connection_(&connection)
    , transaction_(&transaction)
{
    setSql(sql);
}

Query::~Query()
{
    release();
}

void Query::setTransaction(Transaction& transaction)
{
    // A cursor belongs to its transaction, so switching to another one closes any open cursor
    // first.
    if (&transaction.connection() != connection_)
        throw Error(QStringLiteral("the transaction belongs to another database"));
    if (&transaction != transaction_)
        close();
    transaction_ = &transaction;
}

void Query::setSql(const QString& sql)
{
    release();
    sql_ = sql;
    parsed_ = NamedParameters::parse(sql);
    // Every distinct name starts out NULL after new text.
    values_.assign(size_t(parsed_.names.size()), Value());
}

bool Query::hasParameter(const QString& name) const
{
    return parsed_.names.contains(name.toUpper());
}

void Query::bind(const QString& name, const Value& value)
{
    const qsizetype i = parsed_.names.indexOf(name.toUpper());
    if (i < 0)
        throw Error(QStringLiteral("Parameter not found: %1").arg(name));
    values_[size_t(i)] = value;
}

void Query::bind(const Params& params)
{
    for (const auto& [name, value] : params)
        bind(name, value);
}

Params Query::boundParameters() const
{
    Params result;
    for (int i = 0; i < parsed_.names.size(); ++i)
        result.emplace_back(parsed_.names.at(i), values_[size_t(i)]);
    return result;
}

void Query::prepare()
{
    // The generation ties the prepared handle to one attachment of the connection; after it
    // changes the old handle is dropped and the text prepared again.
    if (statement_ && preparedGeneration_ == connection_->generation())
        return;
    release();
    if (!connection_->isOpen())
        throw Error(QStringLiteral("database is not connected"));
    const QByteArray text = parsed_.sql.toUtf8();
    ITransaction* tra = transaction_->handle();
    fbapi::guarded([&](auto* st) {
        statement_ = connection_->handle()->prepare(st, tra, 0, text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
        preparedGeneration_ = connection_->generation();

        IMessageMetadata* in = statement_->getInputMetadata(st);
        const unsigned count = in->getCount(st);
        declared_.resize(count);
        for (unsigned i = 0; i < count; ++i)
            declared_[i] = Slot{in->getType(st, i) & ~1u, unsigned(in->getSubType(st, i)), in->getLength(st, i),
                                in->getScale(st, i), in->getCharSet(st, i)};
        in->release();

        IMessageMetadata* out = statement_->getOutputMetadata(st);
        const unsigned columns = out->getCount(st);
        // With no columns outputMeta_ stays null: open refuses the statement and execute passes no
        // output buffer.
        if (columns == 0) {
            out->release();
        } else {
            outputMeta_ = out;
            outputBuffer_.assign(out->getMessageLength(st), 0);
            QStringList names;
            outputFields_.resize(columns);
            for (unsigned i = 0; i < columns; ++i) {
                QString alias = QString::fromUtf8(out->getAlias(st, i));
                names << (alias.isEmpty() ? QString::fromUtf8(out->getField(st, i)) : alias);
                outputFields_[i] = Field{out->getType(st, i) & ~1u, out->getLength(st, i), out->getScale(st, i),
                                         out->getOffset(st, i), out->getNullOffset(st, i)};
            }
            columns_ = std::make_shared<const Columns>(names);
        }
    });
    // Input i is filled from values_[placeholders[i]], so the engine's count and the parser's
    // count of "?" must agree.
    if (declared_.size() != parsed_.placeholders.size())
        throw Error(QStringLiteral("parameter count mismatch in: %1").arg(sql_));
}

void Query::release()
{
    // A close or free that fails still ends in release, so the handle is dropped either way; the
    // cursor goes before its statement.
    if (cursor_) {
        try {
            fbapi::guarded([&](auto* st) { cursor_->close(st); });
        } catch (const Error&) {
            cursor_->release();
        }
        cursor_ = nullptr;
    }
    if (inputMeta_)
        inputMeta_->release();
    if (outputMeta_)
        outputMeta_->release();
    inputMeta_ = nullptr;
    outputMeta_ = nullptr;
    inputSlots_.clear();
    inputFields_.clear();
    outputFields_.clear();
    columns_.reset();
    if (statement_) {
        try {
            fbapi::guarded([&](auto* st) { statement_->free(st); });
        } catch (const Error&) {
            statement_->release();
        }
        statement_ = nullptr;
    }
}

Query::Slot Query::slotFor(const Value& value, const Slot& previous) const
{
    // A NULL keeps the previous slot so it never forces new metadata. A Decimal takes the column's
    // own scale when negative, else -2: a NUMERIC(15,4) parameter is sent at scale -4.
    switch (value.type()) {
    case Value::Type::Null:
        return previous;
    case Value::Type::Text: {
        const unsigned bytes = unsigned(value.toString().toUtf8().size());
        const bool wasText = previous.type == SQL_VARYING || previous.type == SQL_TEXT;
        // Text keeps at least its previous capacity: "José" is 5 bytes, so against a declared
        // length of 400 the slot stays 400.
        return Slot{SQL_VARYING, 0, textCapacity(bytes, wasText ? previous.length : 0), 0, CharSetUtf8};
    }
    case Value::Type::Integer:
        return Slot{SQL_INT64, 0, 8, 0, 0};
    case Value::Type::Decimal:
        // Sent at the column's own scale when it has one, so the database never rounds it again.
        return Slot{SQL_INT64, 0, 8, previous.scale < 0 ? previous.scale : -2, 0};
    case Value::Type::Double:
        return Slot{SQL_DOUBLE, 0, 8, 0, 0};
    case Value::Type::Date:
        return Slot{SQL_TYPE_DATE, 0, 4, 0, 0};
    case Value::Type::Time:
        return Slot{SQL_TYPE_TIME, 0, 4, 0, 0};
    case Value::Type::Timestamp:
        return Slot{SQL_TIMESTAMP, 0, 8, 0, 0};
    }
    return previous;
}

void Query::buildInput()
{
    const size_t count = declared_.size();
    if (count == 0)
        return;
    std::vector<Slot> wanted(count);
    for (size_t i = 0; i < count; ++i) {
        const Value& v = values_[size_t(parsed_.placeholders[i])];
        // The declared types are the starting point only on the first build; afterwards the slots
        // last sent are.
        const Slot& previous = inputSlots_.empty() ? declared_[i] : inputSlots_[i];
        wanted[i] = slotFor(v, previous);
    }
    fbapi::guarded([&](auto* st) {
        // Metadata and buffer are rebuilt only when a wanted slot differs from the last run;
        // otherwise only the values are rewritten.
        if (!inputMeta_ || wanted != inputSlots_) {
            IMetadataBuilder* builder = fbapi::master()->getMetadataBuilder(st, unsigned(count));
            for (unsigned i = 0; i < count; ++i) {
                // Plus one sets the nullable flag, so every parameter can carry NULL.
                builder->setType(st, i, wanted[i].type + 1);
                builder->setSubType(st, i, int(wanted[i].subType));
                builder->setLength(st, i, wanted[i].length);
                builder->setScale(st, i, wanted[i].scale);
                builder->setCharSet(st, i, wanted[i].charSet);
            }
            IMessageMetadata* meta = builder->getMetadata(st);
            builder->release();
            if (inputMeta_)
                inputMeta_->release();
            inputMeta_ = meta;
            inputSlots_ = wanted;
            inputBuffer_.assign(meta->getMessageLength(st), 0);
            inputFields_.resize(count);
            for (unsigned i = 0; i < count; ++i)
                inputFields_[i] = Field{wanted[i].type, wanted[i].length, wanted[i].scale, meta->getOffset(st, i),
                                        meta->getNullOffset(st, i)};
        }
        for (unsigned i = 0; i < count; ++i) {
            const Value& v = values_[size_t(parsed_.placeholders[i])];
            unsigned char* data = inputBuffer_.data() + inputFields_[i].offset;
            // Written for every slot on every run, because the buffer keeps the previous run's
            // contents.
            writeAs<short>(inputBuffer_.data() + inputFields_[i].nullOffset, v.isNull() ? -1 : 0);
            switch (v.type()) {
            case Value::Type::Null:
                break;
            case Value::Type::Text: {
                const QByteArray bytes = v.toString().toUtf8();
                // A varying value is a two-byte length followed by its bytes; the slot's capacity
                // is at least that size.
                writeAs<unsigned short>(data, static_cast<unsigned short>(bytes.size()));
                std::memcpy(data + 2, bytes.constData(), size_t(bytes.size()));
                break;
            }
            case Value::Type::Integer:
                writeAs<qint64>(data, v.toInt());
                break;
            case Value::Type::Decimal:
                // The integer units of the value at the slot's scale, matching the scaled INT64
                // the slot declares.
                writeAs<qint64>(data, v.toDecimal(-wanted[i].scale).units);
                break;
            case Value::Type::Double:
                writeAs<double>(data, v.toDouble());
                break;
            case Value::Type::Date: {
                const QDate d = v.toDate();
                writeAs<ISC_DATE>(data, fbapi::util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day())));
                break;
            }
            case Value::Type::Time: {
                const QTime t = v.toTime();
                writeAs<ISC_TIME>(data, fbapi::util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()),
                                                                  unsigned(t.msec()) * 10));
                break;
            }
            case Value::Type::Timestamp: {
                const QDateTime dt = v.toDateTime();
                ISC_TIMESTAMP ts;
                ts.timestamp_date = fbapi::util()->encodeDate(unsigned(dt.date().year()), unsigned(dt.date().month()),
                                                              unsigned(dt.date().day()));
                ts.timestamp_time = fbapi::util()->encodeTime(unsigned(dt.time().hour()), unsigned(dt.time().minute()),
                                                              unsigned(dt.time().second()), unsigned(dt.time().msec()) * 10);
                writeAs<ISC_TIMESTAMP>(data, ts);
                break;
            }
            }
        }
    });
}

qint64 Query::execute()
{
    // Any open cursor is closed first. A statement with output fills row_ from its single result,
    // and the return is the engine's count of affected records.
    fbapi::throwIfCancelled();
    close();
    prepare();
    buildInput();
    ITransaction* tra = transaction_->handle();
    return fbapi::guarded([&](auto* st) {
        statement_->execute(st, tra, inputMeta_, inputBuffer_.empty() ? nullptr : inputBuffer_.data(), outputMeta_,
                            outputMeta_ ? outputBuffer_.data() : nullptr);
        if (outputMeta_)
            row_ = readRow(outputBuffer_.data());
        return qint64(statement_->getAffectedRecords(st));
    });
}

// Only text values against CHAR or VARCHAR parameters of known length are checked. A VARCHAR(10)
// in UTF8 declares 40 bytes, 40 / 4 gives 10 characters, so a 12-character value does not fit.
bool Query::valuesFit()
{
    prepare();
    for (size_t i = 0; i < declared_.size(); ++i) {
        const Slot& column = declared_[i];
        const Value& v = values_[size_t(parsed_.placeholders[i])];
        if (v.type() != Value::Type::Text || (column.type != SQL_TEXT && column.type != SQL_VARYING) || column.length == 0)
            continue;
        if (significantCharacters(v.toString()) > qsizetype(column.length / bytesPerCharacter(column.charSet)))
            return false;
    }
    return true;
}

void Query::open()
{
    fbapi::throwIfCancelled();
    close();
    prepare();
    if (!outputMeta_)
        throw Error(QStringLiteral("statement returns no rows: %1").arg(sql_));
    // A value longer than its column is never sent; the query then simply yields no rows.
    if (!valuesFit())
        return; // no cursor: next() answers false at once
    buildInput();
    ITransaction* tra = transaction_->handle();
    cursor_ = fbapi::guarded([&](auto* st) {
        return statement_->openCursor(st, tra, inputMeta_, inputBuffer_.empty() ? nullptr : inputBuffer_.data(), outputMeta_, 0);
    });
}

bool Query::next()
{
    if (!cursor_)
        return false;
    fbapi::throwIfCancelled();
    // Any result but RESULT_OK ends the rows; the cursor is closed, so later calls answer false at
    // once.
    const bool fetched = fbapi::guarded([&](auto* st) { return cursor_->fetchNext(st, outputBuffer_.data()) == IStatus::RESULT_OK; });
    if (fetched)
        row_ = readRow(outputBuffer_.data());
    else
        close();
    return fetched;
}

void Query::close()
{
    if (!cursor_)
        return;
    IResultSet* cursor = cursor_;
    // Cleared before closing, so the Query never keeps a cursor whose close was tried.
    cursor_ = nullptr;
    try {
        fbapi::guarded([&](auto* st) { cursor->close(st); });
    } catch (const Error&) {
        cursor->release();
    }
}

std::vector<Row> Query::fetchAll()
{
    std::vector<Row> rows;
    open();
    while (next())
        rows.push_back(row_);
    return rows;
}

std::optional<Row> Query::fetchOne()
{
    open();
    if (!next())
        return std::nullopt;
    // Any rows after the first are left unread and the cursor is freed.
    close();
    return row_;
}

QString Query::plan()
{
    prepare();
    // false asks for the short form of the plan.
    return fbapi::guarded([&](auto* st) { return QString::fromUtf8(statement_->getPlan(st, false)).trimmed(); });
}

QStringList Query::columnNames()
{
    prepare();
    return columns_ ? columns_->names : QStringList();
}

QString Query::readBlob(const unsigned char* data)
{
    ISC_QUAD id = readAs<ISC_QUAD>(data);
    return fbapi::guarded([&](auto* st) {
        IBlob* blob = connection_->handle()->openBlob(st, transaction_->handle(), &id, 0, nullptr);
        QByteArray bytes;
        char chunk[8192];
        unsigned got = 0;
        for (;;) {
            // RESULT_SEGMENT marks a partial segment and reading goes on; any other result ends
            // the loop. The bytes are decoded as UTF-8 text.
            const int result = blob->getSegment(st, sizeof chunk, chunk, &got);
            if (result != IStatus::RESULT_OK && result != IStatus::RESULT_SEGMENT)
                break;
            bytes.append(chunk, int(got));
        }
        blob->close(st);
        return QString::fromUtf8(bytes);
    });
}

Row Query::readRow(const unsigned char* buffer)
{
    std::vector<Value> values;
    values.reserve(outputFields_.size());
    for (const Field& field : outputFields_) {
        // A non-zero null indicator gives an empty Value.
        if (readAs<short>(buffer + field.nullOffset) != 0) {
            values.emplace_back();
            continue;
        }
        const unsigned char* data = buffer + field.offset;
        const unsigned type = field.type;
        const int scale = field.scale;
        // Scale 0 gives an integer, any other scale a Decimal: stored 1234 at scale -2 becomes
        // Decimal{1234, 2}.
        auto number = [&](qint64 n) { values.emplace_back(scale == 0 ? Value(n) : Value(Decimal{n, -scale})); };
        switch (type) {
        case SQL_TEXT: {
            // CHAR columns arrive blank-padded to their full width.
            QString s = QString::fromUtf8(reinterpret_cast<const char*>(data), field.length);
            qsizetype end = s.size();
            while (end > 0 && s.at(end - 1) == QLatin1Char(' '))
                --end;
            s.truncate(end);
            values.emplace_back(s);
            break;
        }
        case SQL_VARYING:
            // The two-byte prefix holds the byte count of the text that follows.
            values.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(data + 2), readAs<unsigned short>(data)));
            break;
        case SQL_SHORT:
            number(readAs<qint16>(data));
            break;
        case SQL_LONG:
            number(readAs<qint32>(data));
            break;
        case SQL_INT64:
            number(readAs<qint64>(data));
            break;
        case SQL_FLOAT:
            values.emplace_back(double(readAs<float>(data)));
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            values.emplace_back(readAs<double>(data));
            break;
        case SQL_BOOLEAN:
            values.emplace_back(int(readAs<unsigned char>(data)));
            break;
        case SQL_TYPE_DATE: {
            unsigned y, m, d;
            fbapi::util()->decodeDate(readAs<ISC_DATE>(data), &y, &m, &d);
            values.emplace_back(QDate(int(y), int(m), int(d)));
            break;
        }
        case SQL_TYPE_TIME: {
            unsigned h, mi, s, f;
            fbapi::util()->decodeTime(readAs<ISC_TIME>(data), &h, &mi, &s, &f);
            values.emplace_back(QTime(int(h), int(mi), int(s), int(f / 10)));
            break;
        }
        case SQL_TIMESTAMP: {
            const ISC_TIMESTAMP ts = readAs<ISC_TIMESTAMP>(data);
            unsigned y, m, d, h, mi, s, f;
            fbapi::util()->decodeDate(ts.timestamp_date, &y, &m, &d);
            fbapi::util()->decodeTime(ts.timestamp_time, &h, &mi, &s, &f);
            values.emplace_back(QDateTime(QDate(int(y), int(m), int(d)), QTime(int(h), int(mi), int(s), int(f / 10))));
            break;
        }
        case SQL_BLOB:
            values.emplace_back(readBlob(data));
            break;
        default:
            // Types with no case here arrive as NULL.
            values.emplace_back();
        }
    }
    // Every row shares the statement's column list rather than copying it.
    return Row(columns_, std::move(values));
}

} // namespace db
