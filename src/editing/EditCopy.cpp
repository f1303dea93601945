/*
 * An in-memory editable copy of a table's rows, written back in one go. Each Record holds the
 * values read (original), its current values and a Status; edits go through a buffer in Edit or
 * Insert state and reach the record on post. rebuild derives the visible list from the records by
 * status, master link and ordering, and current_ points into that list. A copy may own detail
 * copies linked by columns: each detail keeps the rows of every master row it has read and shows
 * those of the master's current row. apply writes the statements of the master and then its
 * details, and accepts the changes only after every write has run.
 */
#include "editing/EditCopy.h"

#include "rules/Convencoes.h"
#include "data/NamedParameters.h"
#include "data/Query.h"

#include <algorithm>

namespace db {

namespace {

// Key and link names are trimmed and upper-cased, the form in which Columns looks names up.
QStringList upper(const QStringList& names)
{
    QStringList result;
    for (const QString& n : names)
        result << n.trimmed().toUpper();
    return result;
}

template <typename T>
int threeWay(const T& a, const T& b)
{
    // Needs only operator<, and returns -1, 1 or 0 for less, greater or equal.
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool isNumber(Value::Type t)
{
    return t == Value::Type::Integer || t == Value::Type::Decimal || t == Value::Type::Double;
}

// Order of values in an ordering: NULL first, then by value.
int compareValues(const Value& a, const Value& b)
{
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    // Two integers compare exactly; a mix with Decimal or Double compares through double.
    if (a.type() == Value::Type::Integer && b.type() == Value::Type::Integer)
        return threeWay(a.toInt(), b.toInt());
    if (isNumber(a.type()) && isNumber(b.type()))
        return threeWay(a.toDouble(), b.toDouble());
    if (a.type() != b.type())
        return threeWay(int(a.type()), int(b.type()));
    switch (a.type()) {
    case Value::Type::Date:
        return threeWay(a.toDate(), b.toDate());
    case Value::Type::Time:
        return threeWay(a.toTime(), b.toTime());
    case Value::Type::Timestamp:
        return threeWay(a.toDateTime(), b.toDateTime());
    default:
        // Text compares case-sensitively.
        return QString::compare(a.toString(), b.toString());
    }
}

} // namespace

// Views hear of a change of rows once, however many steps it takes.
class EditCopy::ResetScope
{
public:
    explicit ResetScope(EditCopy& copy)
        : copy_(copy)
    {
        // Nested scopes share one depth counter on the copy: only the outermost sends aboutToReset
        // on entry and wasReset on leaving.
        if (copy_.resetDepth_++ == 0)
            emit copy_.aboutToReset();
    }
    ~ResetScope()
    {
        if (--copy_.resetDepth_ == 0)
            emit copy_.wasReset();
    }
    ResetScope(const ResetScope&) = delete;
    ResetScope& operator=(const ResetScope&) = delete;

private:
    EditCopy& copy_;
};

EditCopy::EditCopy(Connection& connection, const QString& table, const QStringList& keyColumns, QObject* parent)
    : QObject(parent)
    , connection_(connection)
    , table_(table.trimmed().toUpper())
    , keyColumns_(upper(keyColumns))
{
    // Table and key names go into SQL text unquoted, so each must pass isPlainIdentifier here or
    // construction throws.
    for (const QString& name : keyColumns_ + QStringList{table_})
        if (!isPlainIdentifier(name))
            throw Error(QStringLiteral("invalid table or column name: %1").arg(name));
}

EditCopy::~EditCopy() = default;

void EditCopy::setStatement(const QString& sql, const Params& params)
{
    sql_ = sql;
    params_ = params;
}

void EditCopy::open()
{
    // A detail does not read on its own: it drops its rows and reads those of the master's current
    // row.
    if (master_) {
        forgetRows();
        followMaster();
        return;
    }
    Query& query = statements_(sql_);
    query.bind(params_);
    // Rows and columns are read before the scope opens, so a failing statement or a missing key
    // column throws with the copy unchanged.
    const std::vector<Row> rows = query.fetchAll();
    auto columns = checkedColumns(query.columnNames());
    {
        ResetScope scope(*this);
        columns_ = std::move(columns);
        records_.clear();
        for (const Row& row : rows)
            makeRecord(row.values());
        state_ = State::Browse;
        buffer_ = Row();
        // Orderings belong to one reading: a reopen starts unsorted, in read order.
        orderings_.clear();
        ordering_.clear();
        rebuild();
        current_ = visible_.empty() ? nullptr : visible_.front();
    }
    // Details reload only after the master's own reset is announced, so they see its new current
    // row.
    for (auto& d : details_) {
        d->forgetRows();
        d->followMaster();
    }
    announceCurrent();
}

void EditCopy::close()
{
    {
        ResetScope scope(*this);
        columns_.reset();
        records_.clear();
        visible_.clear();
        current_ = nullptr;
        state_ = State::Browse;
        buffer_ = Row();
        orderings_.clear();
        ordering_.clear();
        loadedKeys_.clear();
        shownKey_.reset();
    }
    for (auto& d : details_)
        d->close();
}

QStringList EditCopy::columnNames() const
{
    return columns_ ? columns_->names : QStringList();
}

const Row& EditCopy::row(int i) const
{
    const Record* r = visible_.at(size_t(i));
    // The current row shows the edit buffer while editing, so views see values that are not yet
    // posted.
    return r == current_ && isEditing() ? buffer_ : r->values;
}

QString EditCopy::text(int i, const QString& column) const
{
    const Value& v = row(i)[column];
    const auto it = fieldTexts_.constFind(column.toUpper());
    return it != fieldTexts_.cend() && it->show ? it->show(v) : v.toString();
}

int EditCopy::currentRow() const
{
    const auto it = std::find(visible_.begin(), visible_.end(), current_);
    return it == visible_.end() ? -1 : int(it - visible_.begin());
}

void EditCopy::setCurrentRow(int i)
{
    requireOpen();
    // A pending edit is posted before the range check, so an index out of range still posts it and
    // then throws.
    if (isEditing())
        post();
    if (i < 0 || i >= rowCount())
        throw Error(QStringLiteral("row %1 out of range").arg(i));
    Record* r = visible_[size_t(i)];
    // Selecting the current row again neither reloads the details nor announces anything.
    if (r == current_)
        return;
    current_ = r;
    for (auto& d : details_)
        d->followMaster();
    announceCurrent();
}

bool EditCopy::locate(const QString& column, const Value& value)
{
    const int c = columnIndex(column);
    for (int i = 0; i < rowCount(); ++i) {
        // Equal Values need the same type as well as the same value: Integer 5 does not match
        // Decimal 5.00.
        if (row(i).at(c) == value) {
            setCurrentRow(i);
            return true;
        }
    }
    return false;
}

Value EditCopy::value(const QString& column) const
{
    if (!current_) {
        // Called only for its check, so an unknown column still throws when there is no current
        // row.
        columnIndex(column);
        return {};
    }
    return (isEditing() ? buffer_ : current_->values)[column];
}

QString EditCopy::text(const QString& column) const
{
    const int i = currentRow();
    return i < 0 ? QString() : text(i, column);
}

void EditCopy::setValue(const QString& column, const Value& value)
{
    requireCurrent();
    columnIndex(column);
    // The first change to a browsed row starts editing it, copying its values into the buffer.
    if (!isEditing())
        edit();
    buffer_[column] = value;
    emit rowChanged(currentRow());
}

void EditCopy::setText(const QString& column, const QString& text)
{
    const auto it = fieldTexts_.constFind(column.toUpper());
    if (it != fieldTexts_.cend() && it->typed)
        setValue(column, it->typed(text, value(column)));
    else
        setValue(column, text);
}

void EditCopy::setFieldText(const QString& column, FieldText fieldText)
{
    fieldTexts_.insert(column.toUpper(), std::move(fieldText));
}

void EditCopy::edit()
{
    requireCurrent();
    if (isEditing())
        return;
    // Editing works on a copy: the record keeps its values until post, so cancel only drops the
    // buffer.
    buffer_ = current_->values;
    state_ = State::Edit;
}

void EditCopy::append()
{
    requireOpen();
    if (isEditing())
        post();
    {
        ResetScope scope(*this);
        // A new record starts with NULL in every column, is appended after all the others and is
        // placed by rebuild under the active ordering.
        Record* r = makeRecord(std::vector<Value>(size_t(columns_->names.size())));
        r->status = Status::Inserted;
        current_ = r;
        state_ = State::Insert;
        buffer_ = r->values;
        rebuild();
    }
    // The details follow the new row; since it is Inserted, they read nothing from the database
    // for it.
    for (auto& d : details_)
        d->followMaster();
    announceCurrent();
}

void EditCopy::post()
{
    if (!isEditing())
        return;
    Row next = buffer_;
    if (master_) {
        // A detail row always takes its link values from the master's current row, overriding what
        // was typed; with no master row they become NULL.
        for (const QString& link : linkColumns_)
            next[link] = master_->current_ ? master_->current_->values[link] : Value();
    }
    // The hook sees, and may change, the row after the links are set and before it reaches the
    // record.
    if (beforePost_)
        beforePost_(next);

    Record* r = current_;
    const bool inDatabase = r->status != Status::Inserted;
    const bool edited = state_ == State::Edit;
    for (auto& d : details_) {
        // The old link key is read from the record before it is overwritten: if SQ_ATENDIMENTO
        // goes from 7 to 8, the detail rows keyed 7 move to 8.
        const Key from = keyOf(r->values, d->linkColumns_);
        const Key to = keyOf(next, d->linkColumns_);
        if (from != to)
            d->masterRenumbered(from, to, inDatabase);
    }
    {
        ResetScope scope(*this);
        r->values = next;
        settle(*r);
        // An edit that leaves every value as read becomes Confirmed, so apply still sends an
        // UPDATE for it; an inserted row stays Inserted.
        if (edited && r->status == Status::Unchanged)
            r->status = Status::Confirmed;
        state_ = State::Browse;
        buffer_ = Row();
        rebuild();
    }
    for (auto& d : details_)
        d->followMaster();
    announceCurrent();
}

void EditCopy::cancel()
{
    if (state_ == State::Edit) {
        state_ = State::Browse;
        buffer_ = Row();
        emit rowChanged(currentRow());
        return;
    }
    if (state_ != State::Insert)
        return;
    // A row that was never posted goes away, with whatever details were attached to it.
    const int index = currentRow();
    for (auto& d : details_)
        d->masterRemoved(keyOf(current_->values, d->linkColumns_));
    {
        ResetScope scope(*this);
        eraseRecord(current_);
        state_ = State::Browse;
        buffer_ = Row();
        rebuild();
        // With the row gone, the row now at its old index becomes current, or the last row if it
        // was at the end.
        restoreCurrent(nullptr, index);
    }
    for (auto& d : details_)
        d->followMaster();
    announceCurrent();
}

void EditCopy::remove()
{
    requireCurrent();
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    state_ = State::Browse;
    buffer_ = Row();
    const int index = currentRow();
    Record* r = current_;
    for (auto& d : details_)
        d->masterRemoved(keyOf(r->values, d->linkColumns_));
    {
        ResetScope scope(*this);
        // A row that was inserted and already posted is simply forgotten, because the database
        // never had it; a stored row stays as Deleted until apply.
        if (r->status == Status::Inserted)
            eraseRecord(r);
        else
            r->status = Status::Deleted;
        rebuild();
        // Removing the row at index 4, the last of 5, leaves 4 rows, and the index is clamped to
        // 3, the new last row.
        restoreCurrent(nullptr, index);
    }
    for (auto& d : details_)
        d->followMaster();
    announceCurrent();
}

int EditCopy::changeCount() const
{
    int count = 0;
    for (const auto& r : records_)
        if (r->status != Status::Unchanged && !(state_ == State::Insert && r.get() == current_))
            ++count;
    for (const auto& d : details_)
        count += d->changeCount();
    return count;
}

void EditCopy::applyRetaining(Transaction& transaction)
{
    transaction.runRetaining([&] { apply(transaction); });
}

void EditCopy::apply(Transaction& transaction)
{
    requireOpen();
    // The comparison is by address, so the transaction's connection must be this very Connection
    // object.
    if (&transaction.connection() != &connection_)
        throw Error(QStringLiteral("the transaction belongs to another database"));
    // Pending edits of the master and of every detail are posted first, so their buffers are
    // written too.
    postAll();
    std::vector<Write> writes;
    collectWrites(writes);
    for (const Write& w : writes) {
        Query& query = statements_(transaction, w.sql);
        query.bind(w.params);
        // A DELETE or UPDATE that changes no row means the row is no longer stored as it was read,
        // and the apply throws; inserts are not checked.
        if (query.execute() == 0 && w.mustTouch)
            throw Error(RegistroAlterado);
    }
    // Statuses and originals are accepted only after every statement has run; a throw above leaves
    // every pending change in the copy.
    acceptChanges();
}

void EditCopy::cancelUpdates()
{
    {
        ResetScope scope(*this);
        Record* keep = current_;
        const int index = currentRow();
        // A row being inserted is discarded below, so it cannot stay current.
        if (state_ == State::Insert)
            keep = nullptr;
        state_ = State::Browse;
        buffer_ = Row();
        std::erase_if(records_, [&](const std::unique_ptr<Record>& r) {
            if (r->status != Status::Inserted)
                return false;
            if (r.get() == keep)
                keep = nullptr;
            return true;
        });
        for (auto& r : records_) {
            // Edited and deleted rows return to the values read and become Unchanged.
            r->values = r->original;
            r->status = Status::Unchanged;
        }
        rebuild();
        restoreCurrent(keep, index);
    }
    // Details are read again: the database holds what they had before the pending changes.
    for (auto& d : details_) {
        d->forgetRows();
        d->followMaster();
    }
    announceCurrent();
}

void EditCopy::defineOrdering(const QString& column, bool descending)
{
    columnIndex(column);
    const QString name = column.toUpper();
    orderings_.insert(name, descending);
    // Redefining the active ordering re-sorts at once and keeps the current row; any other
    // definition waits for useOrdering.
    if (ordering_ == name) {
        ResetScope scope(*this);
        Record* keep = current_;
        rebuild();
        restoreCurrent(keep, 0);
    }
}

bool EditCopy::hasOrdering(const QString& column) const
{
    return orderings_.contains(column.toUpper());
}

bool EditCopy::isDescending(const QString& column) const
{
    return orderings_.value(column.toUpper(), false);
}

void EditCopy::useOrdering(const QString& column)
{
    const QString name = column.toUpper();
    // An empty name is allowed and turns sorting off, leaving the rows in record order.
    if (!name.isEmpty() && !orderings_.contains(name))
        throw Error(QStringLiteral("no ordering named %1").arg(name));
    ResetScope scope(*this);
    ordering_ = name;
    Record* keep = current_;
    rebuild();
    restoreCurrent(keep, 0);
}

void EditCopy::clearOrderings()
{
    ResetScope scope(*this);
    orderings_.clear();
    ordering_.clear();
    Record* keep = current_;
    rebuild();
    restoreCurrent(keep, 0);
}

EditCopy& EditCopy::addDetail(std::unique_ptr<EditCopy> detail, const QStringList& linkColumns)
{
    if (&detail->connection_ != &connection_)
        throw Error(QStringLiteral("a detail copy must read the master's database"));
    detail->master_ = this;
    detail->linkColumns_ = upper(linkColumns);
    details_.push_back(std::move(detail));
    EditCopy& added = *details_.back();
    // A detail added to an open master reads the rows of the master's current row at once.
    if (isOpen())
        added.followMaster();
    return added;
}

EditCopy& EditCopy::detail(const QString& table) const
{
    for (const auto& d : details_)
        if (d->table_ == table.toUpper())
            return *d;
    throw Error(QStringLiteral("no detail copy of %1").arg(table));
}

int EditCopy::columnIndex(const QString& column) const
{
    requireOpen();
    const int i = columns_->indexOf(column);
    if (i < 0)
        throw Error(QStringLiteral("Column not found: %1").arg(column));
    return i;
}

std::shared_ptr<const Columns> EditCopy::checkedColumns(const QStringList& names) const
{
    auto columns = std::make_shared<const Columns>(names);
    // Key and link columns are needed to write rows back and to match them to a master, so a
    // statement that does not read one throws here.
    for (const QString& needed : keyColumns_ + linkColumns_)
        if (columns->indexOf(needed) < 0)
            throw Error(QStringLiteral("column %1 is not read by: %2").arg(needed, sql_));
    return columns;
}

void EditCopy::requireOpen() const
{
    if (!isOpen())
        throw Error(QStringLiteral("the copy of %1 is not open").arg(table_));
}

void EditCopy::requireCurrent() const
{
    requireOpen();
    if (!current_)
        throw Error(QStringLiteral("the copy of %1 has no current row").arg(table_));
}

EditCopy::Record* EditCopy::makeRecord(std::vector<Value> values)
{
    auto record = std::make_unique<Record>();
    record->values = Row(columns_, std::move(values));
    // original keeps the values as read: it decides whether a row is Modified and supplies the
    // WHERE values.
    record->original = record->values;
    records_.push_back(std::move(record));
    return records_.back().get();
}

void EditCopy::rebuild()
{
    visible_.clear();
    // Deleted rows, and in a detail the rows of other master rows, stay in records_ but are
    // hidden.
    for (const auto& r : records_)
        if (r->status != Status::Deleted && isShown(*r))
            visible_.push_back(r.get());
    if (ordering_.isEmpty())
        return;
    const int c = columns_->indexOf(ordering_);
    const bool descending = orderings_.value(ordering_);
    // stable_sort keeps rows with equal values in record order, which is read order followed by
    // appended rows.
    std::stable_sort(visible_.begin(), visible_.end(), [&](const Record* a, const Record* b) {
        const int cmp = compareValues(a->values.at(c), b->values.at(c));
        return descending ? cmp > 0 : cmp < 0;
    });
}

void EditCopy::restoreCurrent(Record* preferred, int fallback)
{
    // The preferred row is kept while it is still visible; otherwise fallback is clamped into
    // range, and an empty view leaves no current row.
    if (preferred && std::find(visible_.begin(), visible_.end(), preferred) != visible_.end())
        current_ = preferred;
    else if (visible_.empty())
        current_ = nullptr;
    else
        current_ = visible_[size_t(std::clamp(fallback, 0, rowCount() - 1))];
}

void EditCopy::eraseRecord(Record* record)
{
    if (current_ == record)
        current_ = nullptr;
    std::erase_if(records_, [&](const std::unique_ptr<Record>& r) { return r.get() == record; });
}

void EditCopy::settle(Record& record)
{
    // Only rows that were read are settled; Inserted and Deleted keep their status. Values that
    // differ from original give Modified, and values equal again return to Unchanged unless the
    // row was Confirmed.
    if (record.status == Status::Unchanged || record.status == Status::Confirmed || record.status == Status::Modified)
        record.status = record.values != record.original ? Status::Modified
                        : record.status == Status::Confirmed ? Status::Confirmed
                                                             : Status::Unchanged;
}

void EditCopy::postAll()
{
    post();
    for (auto& d : details_)
        d->postAll();
}

// Deletions first, so a key freed by one can be taken by a new row; the details after their master.
void EditCopy::collectWrites(std::vector<Write>& writes) const
{
    const int count = int(columns_->names.size());
    for (const auto& r : records_) {
        if (r->status != Status::Deleted)
            continue;
        Params params;
        const QString where = condition(*r, params);
        writes.push_back({QStringLiteral("DELETE FROM %1 WHERE %2").arg(table_, where), params, true});
    }
    // A row saved unchanged is touched without a change: the UPDATE locks it and proves it is there.
    for (const auto& r : records_) {
        if (r->status != Status::Confirmed)
            continue;
        Params params;
        const QString where = condition(*r, params);
        const QString column = writableName(touchColumn());
        // The column is set to itself, as in "UPDATE T SET NOME = NOME WHERE ID = :O0".
        writes.push_back({QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %3").arg(table_, column, where), params, true});
    }
    for (const auto& r : records_) {
        if (r->status != Status::Modified)
            continue;
        Params params;
        QStringList set;
        for (int i = 0; i < count; ++i) {
            // Only changed columns are set, each bound as N plus its position, while the WHERE
            // binds originals as O plus position, so names never clash: "SET NOME = :N2 WHERE ID =
            // :O0".
            if (r->values.at(i) == r->original.at(i))
                continue;
            set << QStringLiteral("%1 = :N%2").arg(writableName(i)).arg(i);
            params.emplace_back(QStringLiteral("N%1").arg(i), r->values.at(i));
        }
        const QString where = condition(*r, params);
        writes.push_back({QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table_, set.join(QStringLiteral(", ")), where), params, true});
    }
    for (const auto& r : records_) {
        if (r->status != Status::Inserted)
            continue;
        Params params;
        QStringList names, placeholders;
        // An insert sets every column read, NULLs included, and its row count is not checked.
        for (int i = 0; i < count; ++i) {
            names << writableName(i);
            placeholders << QStringLiteral(":N%1").arg(i);
            params.emplace_back(QStringLiteral("N%1").arg(i), r->values.at(i));
        }
        writes.push_back({QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(table_, names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))),
                          params, false});
    }
    // Each detail's writes follow all of its master's writes, so new master rows exist before
    // their details are inserted.
    for (const auto& d : details_)
        d->collectWrites(writes);
}

// A column that is no part of the key, where there is one: setting it to itself changes nothing
// another table could follow.
int EditCopy::touchColumn() const
{
    for (int i = 0; i < columns_->names.size(); ++i)
        if (!keyColumns_.contains(columns_->names.at(i).toUpper()))
            return i;
    // When every column is part of the key, column 0 is touched.
    return 0;
}

// The row as it was read: by its key, or by every value (NULL-safe) when the copy has no key.
QString EditCopy::condition(const Record& record, Params& params) const
{
    QStringList parts;
    const auto compare = [&](int i, const QString& op) {
        parts << QStringLiteral("%1 %2 :O%3").arg(writableName(i), op).arg(i);
        params.emplace_back(QStringLiteral("O%1").arg(i), record.original.at(i));
    };
    if (keyColumns_.isEmpty()) {
        // IS NOT DISTINCT FROM lets a NULL read match a NULL stored, which = never does.
        for (int i = 0; i < columns_->names.size(); ++i)
            compare(i, QStringLiteral("IS NOT DISTINCT FROM"));
    } else {
        for (const QString& key : keyColumns_)
            compare(columns_->indexOf(key), QStringLiteral("="));
    }
    return parts.join(QStringLiteral(" AND "));
}

QString EditCopy::writableName(int column) const
{
    const QString& name = columns_->names.at(column);
    // Column names come from the statement and go into SQL text unquoted, so a name that
    // isPlainIdentifier refuses cannot be written.
    if (!isPlainIdentifier(name))
        throw Error(QStringLiteral("column %1 of %2 cannot be written back").arg(name, table_));
    return name;
}

void EditCopy::acceptChanges()
{
    // After a successful apply, deleted rows leave the copy and the values of every remaining row
    // become its new original.
    std::erase_if(records_, [](const std::unique_ptr<Record>& r) { return r->status == Status::Deleted; });
    for (auto& r : records_) {
        r->original = r->values;
        r->status = Status::Unchanged;
    }
    for (auto& d : details_)
        d->acceptChanges();
}

EditCopy::Key EditCopy::keyOf(const Row& row, const QStringList& columns) const
{
    Key key;
    for (const QString& c : columns)
        key.push_back(row[c]);
    return key;
}

bool EditCopy::isShown(const Record& record) const
{
    if (!master_)
        return true;
    // A detail shows nothing until a master key is shown: with no current master row, shownKey_
    // stays empty.
    return shownKey_ && keyOf(record.values, linkColumns_) == *shownKey_;
}

// Shows the rows of the master's current row, reading them the first time that row is shown.
void EditCopy::followMaster()
{
    if (!master_)
        return;
    if (!master_->isOpen()) {
        close();
        return;
    }
    if (isEditing())
        post();
    // The columns are set once from the statement's column names, so a detail has them even when
    // it reads no row.
    if (!columns_)
        columns_ = checkedColumns(statements_(sql_).columnNames());

    std::optional<Key> key;
    if (const Record* m = master_->current_)
        key = keyOf(m->values, linkColumns_);
    std::vector<Row> rows;
    // Rows read for a master key stay with their changes; loadedKeys_ keeps them from being read
    // again when that master row is shown later.
    const bool unseen = key && std::find(loadedKeys_.begin(), loadedKeys_.end(), *key) == loadedKeys_.end();
    // A master row that is not in the database yet has no detail rows there.
    if (unseen && master_->current_->status != Status::Inserted) {
        Query& query = statements_(sql_);
        query.bind(params_);
        for (int i = 0; i < linkColumns_.size(); ++i)
            if (query.hasParameter(linkColumns_[i]))
                query.bind(linkColumns_[i], (*key)[size_t(i)]);
        rows = query.fetchAll();
    }
    {
        ResetScope scope(*this);
        if (unseen)
            loadedKeys_.push_back(*key);
        for (const Row& row : rows)
            makeRecord(row.values());
        // Staying on the same master row keeps the current detail row; moving to another master
        // row starts at the first.
        const bool sameRows = shownKey_ == key;
        shownKey_ = key;
        Record* keep = sameRows ? current_ : nullptr;
        rebuild();
        restoreCurrent(keep, 0);
    }
    for (auto& d : details_)
        d->followMaster();
    announceCurrent();
}

void EditCopy::forgetRows()
{
    {
        ResetScope scope(*this);
        records_.clear();
        visible_.clear();
        current_ = nullptr;
        state_ = State::Browse;
        buffer_ = Row();
        loadedKeys_.clear();
        shownKey_.reset();
        orderings_.clear();
        ordering_.clear();
    }
    for (auto& d : details_)
        d->forgetRows();
}

// The database renumbers the detail rows with their master (cascading update), so rows already
// stored follow in the copy without becoming changes of their own.
void EditCopy::masterRenumbered(const Key& from, const Key& to, bool inDatabase)
{
    for (auto& r : records_) {
        if (keyOf(r->values, linkColumns_) != from)
            continue;
        for (int i = 0; i < linkColumns_.size(); ++i) {
            r->values[linkColumns_[i]] = to[size_t(i)];
            // Stored rows of a master that is already in the database take the new key in original
            // too, so they stay Unchanged; other rows differ from original and settle makes them
            // Modified.
            if (inDatabase && r->status != Status::Inserted)
                r->original[linkColumns_[i]] = to[size_t(i)];
        }
        settle(*r);
    }
    // Erasing any entry for the new key before renaming the old one leaves the new key listed
    // once: with loaded [7, 8] and 7 renamed to 8, erase gives [7] and replace gives [8].
    std::erase(loadedKeys_, to);
    std::replace(loadedKeys_.begin(), loadedKeys_.end(), from, to);
}

// The database deletes the detail rows with their master (cascading delete), so they leave the
// copy without a deletion of their own.
void EditCopy::masterRemoved(const Key& key)
{
    ResetScope scope(*this);
    // Editing stops only when the current row is one of those going away.
    if (current_ && keyOf(current_->values, linkColumns_) == key) {
        state_ = State::Browse;
        buffer_ = Row();
    }
    // These rows leave records_ entirely rather than becoming Deleted, so apply writes no DELETE
    // for them.
    std::erase_if(records_, [&](const std::unique_ptr<Record>& r) {
        if (keyOf(r->values, linkColumns_) != key)
            return false;
        if (r.get() == current_)
            current_ = nullptr;
        return true;
    });
    rebuild();
    // current_ is null here when it was removed, and then the first visible row becomes current.
    restoreCurrent(current_, 0);
}

} // namespace db
