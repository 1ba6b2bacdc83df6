#pragma once

#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/db/values/FieldTypes.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class Database;

enum TDataSetState {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsCalcFields, // inside onCalcFields
    dsFilter, // inside onFilterRecord
};

// What an onPostError / onDeleteError / onEditError handler wants done with the error.
enum TDataAction {
    daFail, // raise the error (default)
    daAbort, // end silently (EAbort)
    daRetry, // try the operation again
};

enum TLocateOption : unsigned {
    loCaseInsensitive = 1u << 0,
    loPartialKey = 1u << 1,
};
using TLocateOptions = unsigned;

enum TLockType {
    ltReadLock,
    ltWriteLock, // other sessions may read the table but not change it
};

using TBookmark = qint64; // the row id; -1 for none

// A cursor on one table of a database: the dataset of the program's table components.
//
// The rows it shows (its view: order, range, filter, master link) are computed once as an
// ordered list of row ids; rows are read lazily. Several Table objects on one table are
// independent cursors. Rows another cursor of this program posted or deleted are seen by
// first(), last(), findKey(), findNearest(), locate(), lookup() (also of lookup fields),
// recordCount(), isEmpty() and bookmarks that the view lacks; next(), prior(), moveBy() and the
// grid rows keep the rows a scan began with, and a cursor in edit or insert state keeps its view.
// Rows of other programs are seen after refresh(); a detail's also when its master's row is read
// again (its refresh, a locate onto it).
//
// Errors are EDatabaseError with a German text; EAbort thrown by an event handler cancels the
// operation silently (it leaves the table as it was before the operation and propagates).
class Table : public QObject
{
    Q_OBJECT
public:
    using Notify = std::function<void(Table&)>;
    using ErrorNotify = std::function<void(Table&, const EDatabaseError&, TDataAction&)>;
    using FilterRecord = std::function<void(Table&, bool& accept)>;
    using WriteNotify = std::function<void(Table&, bool deleting)>;

    explicit Table(QObject* parent = nullptr);
    Table(const QString& databaseName, const QString& tableName, QObject* parent = nullptr);
    ~Table() override;

    // ---- Setup (database and table names can only change while closed) ----
    QString databaseName() const;
    void setDatabaseName(const QString& aliasOrFolder);
    QString tableName() const;
    void setTableName(const QString& name);
    std::shared_ptr<Database> database() const; // null while closed
    QVector<TFieldDef> fieldDefs() const; // of the table in the file; works while closed
    QVector<TIndexDef> indexDefs() const;
    bool exists() const;

    // Order: an index by name ("" = primary index) or a ';'-list of fields. Setting one
    // clears the other, like the old engine. Changing the order keeps the current row.
    QString indexName() const;
    void setIndexName(const QString& name);
    QString indexFieldNames() const;
    void setIndexFieldNames(const QString& fields);
    QStringList indexFieldList() const; // fields of the current order
    // Adds an index to the table in the file (the table may be open).
    void addIndex(const TIndexDef& index);
    void deleteIndex(const QString& name);

    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    bool isExclusive() const;
    void setExclusive(bool exclusive);
    int tag() const;
    void setTag(int tag);

    // ---- Open and close ----
    void open();
    void close();
    bool isActive() const;
    void setActive(bool active);
    TDataSetState state() const;
    void refresh(); // re-reads the view and the current row; keeps the current row
    // Takes in the rows other cursors of this process posted or deleted since the view was read,
    // in browse state (layoutChanged when the rows changed); the current row stays. For lists
    // that offer every row of the table, before they are shown.
    void catchUp();
    void lockTable(TLockType type); // table write lock of this session
    void unlockTable(TLockType type);
    void flush(); // rows are written at post; kept for callers that flush before a refresh
    void emptyTable(); // deletes every row of the table (not only the view's)

    // ---- Fields ----
    const QList<Field*>& fields() const;
    int fieldCount() const;
    Field* field(int index) const;
    Field* fieldByName(const QString& name) const; // throws EDatabaseError(FieldNotFound)
    Field* findField(const QString& name) const; // nullptr when missing
    // Persistent lookup and calculated fields; define them before or after open, they stay
    // across close and open.
    Field* addLookupField(const QString& name, TFieldType type, int size, const QString& keyFields,
        Table* lookupTable, const QString& lookupKeyFields, const QString& lookupResultField);
    Field* addCalculatedField(const QString& name, TFieldType type, int size = 0);

    // ---- Navigation ----
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance); // returns the distance moved
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    int recNo() const; // 1-based position in the view; -1 when empty or inserting
    void setRecNo(int recNo);
    int recordCount() const; // also catches up with rows other cursors posted
    TBookmark getBookmark() const;
    bool gotoBookmark(TBookmark bookmark); // false (and no move) when the row left the view
    bool bookmarkValid(TBookmark bookmark) const;
    qint64 rowId() const; // engine id of the current row; -1 when none
    // The current row was not found when it was read: another program deleted it. Its fields hold
    // what this cursor read of it before, if anything.
    bool currentGone() const;

    // ---- Editing ----
    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    void appendRecord(const QVariantList& values);
    void checkBrowseMode(); // posts a pending edit or insert
    bool isModified() const;
    // The data fields in which the last edit() found the row stored by another program with other
    // values than this cursor had shown: the record holds the stored ones now.
    QList<Field*> changedElsewhere() const;
    // The data fields a post of the current row would write: of a new row those holding another
    // value than its defaults, of an edited row those set since edit() to another value than the
    // one read; none in browse state.
    QList<Field*> writtenFields() const;
    // A control wrote the field with what the worker typed or chose, not a pick, look-up,
    // calculation or rule of the program; forgotten with the edit or a later write of the field.
    void noteEntered(const Field* field);
    // The written fields a control wrote (see noteEntered): what the worker would lose.
    QList<Field*> enteredFields() const;
    // The row being typed, new or changed, as it stands: kept before a post that is one step of a
    // larger write, and given back by retype() when that write is undone after the row was written.
    struct TypedRow {
        TDataSetState state = dsBrowse;
        qint64 rowId = -1;
        int pos = -1;
        int insertRow = -1;
        bool eof = false;
        bool modified = false;
        QVector<QVariant> values;
        QVector<QVariant> started;
        QVector<bool> changed;
        QVector<bool> entered;
    };
    TypedRow typedRow() const;
    // In browse state after the undone write: the row is typed again as it was, a changed row on
    // its stored values under its record lock, without the insert and edit events (the row was
    // begun already). False, in browse state, when there is nothing to give back or the changed
    // row is gone; the lock's refusal is thrown.
    bool retype(const TypedRow& row);

    // ---- Searching on the current order ----
    bool findKey(const QVariantList& keyValues); // exact match of the first n order fields
    void findNearest(const QVariantList& keyValues); // first row at or after the key, else the last
    // Set while closed, the range is applied by open(), which then reads only its rows.
    void setRange(const QVariantList& startKeys, const QVariantList& endKeys);
    void cancelRange();
    bool hasRange() const;
    // Moves to the first row of the view whose fields (';'-list) hold the values.
    bool locate(const QString& keyFields, const QVariantList& values, TLocateOptions options = 0);
    bool locate(const QString& keyField, const QVariant& value, TLocateOptions options = 0);
    // The result field(s) of the first matching row of the view, without moving: a QVariant,
    // or a QVariantList for several ';'-separated result fields; null when none matches.
    QVariant lookup(const QString& keyFields, const QVariantList& keyValues, const QString& resultFields);

    // ---- Filter ----
    QString filter() const;
    void setFilter(const QString& text); // the old engine's filter syntax; checked when applied
    bool isFiltered() const;
    void setFiltered(bool filtered);
    FilterRecord onFilterRecord; // consulted while filtered

    // ---- Master-detail ----
    // The detail shows the rows whose first fields of its current order (index or field list)
    // equal the master's masterFields of its current row; a null master value shows no rows.
    Table* masterSource() const;
    void setMasterSource(Table* master);
    QString masterFields() const;
    void setMasterFields(const QString& fields);

    // ---- Controls ----
    void disableControls(); // nested; signals are held until the matching enableControls
    void enableControls();
    bool controlsDisabled() const;

    // ---- Row access for grids (read-only, never moves the cursor) ----
    // Rows are the view's rows plus, while inserting, the new row at currentRow(). The row being
    // edited or inserted shows its unposted values.
    int rowCount() const;
    int currentRow() const; // 0-based; -1 when none
    QVariant valueAt(int row, int fieldIndex) const;
    QString displayTextAt(int row, int fieldIndex) const;
    bool isNullAt(int row, int fieldIndex) const;
    void moveToRow(int row);

    // ---- Bulk reading (read-only, never moves the cursor) ----
    // The values of some data fields of the view's rows fromRow .. fromRow + count - 1, in view
    // order, read a few hundred rows per statement; a row deleted meanwhile is left out. For runs
    // over many rows that need only a few of their fields.
    std::vector<QVector<QVariant>> readRows(int fromRow, int count, const QVector<const Field*>& fields);
    // The engine ids of the view's rows fromRow .. fromRow + count - 1 (fewer at the end), for
    // runs that lock the rows ahead of their scan (RecordLockBatch).
    std::vector<qint64> rowIdsAt(int fromRow, int count);
    // For a run over many rows that holds their record locks (RecordLockBatch): the rows are read
    // together, a few hundred per statement, and the cursor takes each of them from here once,
    // inside a transaction, instead of reading it when it moves onto it or edits it. A row this
    // process writes meanwhile is read again, and so is every row once another program has
    // committed to the database since. Replaces the rows read ahead before; none ends it.
    void readAhead(const QVector<qint64>& rowIds);

    // ---- Events ----
    Notify onNewRecord, beforeInsert, afterInsert, beforeEdit, afterEdit, beforePost, afterPost;
    Notify beforeCancel, afterCancel, beforeDelete, afterDelete, beforeScroll, afterScroll;
    Notify beforeOpen, afterOpen, beforeClose, afterClose, beforeRefresh, afterRefresh;
    Notify onCalcFields;
    ErrorNotify onPostError, onDeleteError, onEditError;
    // Handlers inside the write transaction of every cursor on a table: TableWriteWatch.

signals:
    void activeChanged(bool active);
    void stateChanged(int state); // a TDataSetState
    void currentChanged(int row); // the cursor moved to another row (0-based, -1 none)
    void dataChanged(); // the current record's values were (re)loaded or posted
    void fieldChanged(Field* field); // one field of the current record was written
    void layoutChanged(); // the rows changed (order, range, filter, insert, delete, refresh)
    // Emitted before a post: data-aware editors write their pending text into their field.
    void updateRecordRequested();

private:
    friend class Field;
    friend class Database;
    struct Private;
    std::unique_ptr<Private> d;

    // Used by Field.
    QVariant fieldValue(const Field* field) const;
    void setFieldValue(Field* field, const QVariant& value);
    QVariant fieldOldValue(const Field* field) const;
    // Used by Database.
    void databaseClosing();
    void rowsRolledBack();
    void rowDeletedElsewhere(qint64 rowId);
};

// After a larger write that took the row's post along was undone: the row typed again (true), or
// else the table read again. A refusal meanwhile leaves the table as it is: the undone write's
// refusal is the one to tell.
bool RetypeAfterUndo(Table& table, const Table::TypedRow& row);

// A row of the table is being edited or inserted; false without a table.
inline bool IsEditing(const Table* table)
{
    return table && (table->state() == dsEdit || table->state() == dsInsert);
}
