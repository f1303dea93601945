#pragma once

#include "data/Connection.h"
#include "data/PreparedStatements.h"
#include "data/Row.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {

// How a column is shown and typed while its stored value stays as it is.
struct FieldText
{
    std::function<QString(const Value&)> show;
    std::function<Value(const QString& typed, const Value& stored)> typed;
};

// An in-memory copy of the rows of a query over one table, which a register window edits and then
// writes back in one step.
//
// The statement is the caller's (a base statement with " WHERE " and " ORDER BY " appended, values
// as ":NAME" parameters) and can be replaced at any time; opening reads every row. One row is
// current; edit()/append() give it an edit buffer, post() moves the buffer into the copy (after the
// before-post hook), cancel() drops it, remove() deletes the current row. Posted changes wait in a
// change log until apply() writes them in the caller's transaction: by the key columns, or with
// every value read in the condition when the copy has no key (so a row changed elsewhere since it
// was read cannot be overwritten). An UPDATE or DELETE that touches no row fails with
// RegistroAlterado; so does the save of a row edited without a change that is no longer there. A failed apply leaves the copy as it was, so the window can roll back, put the
// row back in edit mode and let the user try again; a successful one empties the log.
//
// A copy can own detail copies, linked by columns that hold the master's key. A detail shows the
// rows of the master's current row, takes the link values from it when a row is posted, and
// follows the master's deletions and renumberings as the database's cascading foreign key does.
// A master applies its details' changes after its own.
class EditCopy : public QObject
{
    Q_OBJECT

public:
    enum class State { Browse, Edit, Insert };

    // `keyColumns` empty: rows are written back with all read values in the condition.
    EditCopy(Connection& connection, const QString& table, const QStringList& keyColumns, QObject* parent = nullptr);
    ~EditCopy() override;

    const QString& table() const { return table_; }
    const QStringList& keyColumns() const { return keyColumns_; }

    void setStatement(const QString& sql, const Params& params = {});
    const QString& statement() const { return sql_; }
    const Params& parameters() const { return params_; }
    // Reads every row of the statement; pending changes and orderings are dropped.
    void open();
    void close();
    bool isOpen() const { return columns_ != nullptr; }

    QStringList columnNames() const;
    int rowCount() const { return int(visible_.size()); }
    const Row& row(int i) const; // the current row shows its edit buffer
    QString text(int i, const QString& column) const;

    int currentRow() const;                 // -1 when there is no row
    void setCurrentRow(int i);              // posts a pending edit first
    bool locate(const QString& column, const Value& value); // first row holding the value

    State state() const { return state_; }
    bool isEditing() const { return state_ != State::Browse; }
    Value value(const QString& column) const; // of the current row
    QString text(const QString& column) const;
    void setValue(const QString& column, const Value& value); // starts editing when needed
    void setText(const QString& column, const QString& text);
    void setFieldText(const QString& column, FieldText fieldText);

    void edit();
    void append(); // a new empty row at the end
    void post();
    void cancel();
    void remove();
    // Runs on the edit buffer just before it is posted.
    void setBeforePost(std::function<void(Row&)> hook) { beforePost_ = std::move(hook); }

    int changeCount() const; // rows inserted, changed or deleted and not yet applied, details included
    void apply(Transaction& transaction);
    // The save of a register window: applies in `transaction` (started when needed) and commits
    // keeping its context, so open copies stay usable; on failure rolls back keeping the context
    // and rethrows the database's error for the window to classify.
    void applyRetaining(Transaction& transaction);
    void cancelUpdates(); // drops every pending change, the details' too

    // Named orderings, each named after its column. The natural order is that of the statement.
    void defineOrdering(const QString& column, bool descending);
    bool hasOrdering(const QString& column) const;
    bool isDescending(const QString& column) const;
    bool hasOrderings() const { return !orderings_.empty(); }
    void useOrdering(const QString& column); // empty: the natural order
    const QString& currentOrdering() const { return ordering_; }
    void clearOrderings();

    EditCopy& addDetail(std::unique_ptr<EditCopy> detail, const QStringList& linkColumns);
    EditCopy& detail(const QString& table) const;
    EditCopy* master() const { return master_; }

signals:
    void aboutToReset();
    void wasReset(); // rows, their order or the columns changed
    void rowChanged(int row);
    void currentChanged(int row);

private:
    // Confirmed: posted from an edit without a change. Its save still proves that the row is there
    // as it was read, so that saving a row someone else deleted or changed meanwhile is no success.
    enum class Status { Unchanged, Confirmed, Modified, Inserted, Deleted };
    struct Record
    {
        Row original;
        Row values;
        Status status = Status::Unchanged;
    };
    struct Write
    {
        QString sql;
        Params params;
        bool mustTouch; // an UPDATE or DELETE that finds no row means someone else changed it
    };
    class ResetScope;
    using Key = std::vector<Value>;

    int columnIndex(const QString& column) const;
    std::shared_ptr<const Columns> checkedColumns(const QStringList& names) const;
    void requireOpen() const;
    void requireCurrent() const;
    Record* makeRecord(std::vector<Value> values);
    void rebuild();
    void restoreCurrent(Record* preferred, int fallback);
    void eraseRecord(Record* record);
    static void settle(Record& record);
    void announceCurrent() { emit currentChanged(currentRow()); }

    void postAll();
    void collectWrites(std::vector<Write>& writes) const;
    QString condition(const Record& record, Params& params) const;
    QString writableName(int column) const;
    int touchColumn() const;
    void acceptChanges();

    Key keyOf(const Row& row, const QStringList& columns) const;
    bool isShown(const Record& record) const;
    void followMaster();
    void forgetRows();
    void masterRenumbered(const Key& from, const Key& to, bool inDatabase);
    void masterRemoved(const Key& key);

    Connection& connection_;
    // Its reads and its INSERT/UPDATE/DELETE, each prepared once for the life of the copy: a search
    // typed key by key or a master row moved through prepares nothing again.
    PreparedStatements statements_{connection_};
    QString table_;
    QStringList keyColumns_;
    QString sql_;
    Params params_;

    std::shared_ptr<const Columns> columns_;
    std::vector<std::unique_ptr<Record>> records_; // natural order, deleted rows included
    std::vector<Record*> visible_;
    Record* current_ = nullptr;
    State state_ = State::Browse;
    Row buffer_;
    std::function<void(Row&)> beforePost_;
    QHash<QString, FieldText> fieldTexts_;

    QHash<QString, bool> orderings_; // column (upper case) -> descending
    QString ordering_;

    EditCopy* master_ = nullptr;
    QStringList linkColumns_;
    std::vector<Key> loadedKeys_; // master keys whose rows have been read
    std::optional<Key> shownKey_;
    std::vector<std::unique_ptr<EditCopy>> details_;

    int resetDepth_ = 0;
};

} // namespace db
