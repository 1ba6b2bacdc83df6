#pragma once

// Internals of Table, shared by its implementation files.

#include "platform/db/store/Database.h"
#include "platform/db/store/SqlBackend.h"
#include "platform/db/table/FilterParser.h"
#include "platform/db/table/Table.h"
#include "platform/db/table/TableStore.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

// One row as a cursor holds it: field values of the data fields (by column), then the values
// of the calculated fields.
struct TableRecord {
    qint64 rid = -1;
    QVector<QVariant> values;
    bool missing = false; // the row was not found in the store
    // When it was read: the database's transaction (0 outside one) and the table's change serial.
    quint64 readTx = 0;
    quint64 readSerial = 0;
};

struct Table::Private {
    explicit Private(Table* table)
        : q(table)
    {
    }

    Table* q;

    // Setup.
    QString databaseName;
    QString tableName;
    QString indexName;
    QString indexFieldNames;
    bool readOnly = false;
    bool exclusive = false;
    int tag = 0;

    // Open state.
    std::shared_ptr<Database> db;
    std::shared_ptr<TableStore> store;
    TDataSetState state = dsInactive;
    bool openRegistered = false;
    bool exclusiveLocked = false;
    bool writeLocked = false;

    // Fields.
    std::vector<std::unique_ptr<Field>> owned;
    QList<Field*> fields; // data fields in column order, then lookup and calculated fields
    QVector<Field*> dataFields; // by column
    QList<Field*> extraFields;
    // Names asked for (as written by the caller) and the field they found, or null; emptied
    // whenever `fields` changes.
    mutable QHash<QString, Field*> fieldByNameCache;
    int columnCount = 0;
    int slotCount = 0;

    // View.
    QVector<KeyTerm> order;
    ViewQuery query;
    bool masterBlocked = false;
    std::vector<qint64> rids;
    bool viewValid = false;
    quint64 viewGeneration = 0;
    quint64 viewSerial = 0; // change serial of the table the view is up to
    qint64 viewCommits = -1; // other programs' commits to the database when a detail's view was read
    QSet<int> viewColumns; // columns that decide membership or place of a row
    int pos = -1;
    bool eof = true;
    bool bof = true;

    // Current record.
    TableRecord cur;
    QVector<QVariant> old;
    QVector<bool> changed;
    QVector<bool> entered; // written by a control with what the worker typed or chose
    bool modified = false;
    QVector<QVariant> started; // a new row's values once its defaults are set
    TableRecord* active = &cur;
    int insertRow = -1;
    QVector<QVariant> insertValues; // what a post of a new row writes
    bool recordLocked = false;
    qint64 lockedRid = -1;
    // The row this cursor wrote last and the table's change serial after that write.
    qint64 postedRid = -1;
    quint64 postedSerial = 0;
    // The data fields the last edit() found stored by another program with other values than shown.
    QList<Field*> changedElsewhere;

    // Range, filter, master.
    bool hasRange = false;
    QVariantList rangeStart;
    QVariantList rangeEnd;
    QString filterText;
    bool filtered = false;
    ParsedFilter parsedFilter;
    QSet<int> filterColumns;
    QPointer<Table> master;
    QString masterFields;
    QList<QMetaObject::Connection> masterConnections;
    QVariantList appliedMasterValues;
    bool masterLinked = false;

    // Controls.
    int disabled = 0;
    bool pendLayout = false;
    bool pendCurrent = false;
    bool pendData = false;
    bool pendState = false;

    // Grid rows and lookups.
    mutable QHash<qint64, TableRecord> rowCache;
    mutable quint64 rowCacheStamp = 0;
    TableRecord uncalculated;
    mutable QHash<const Field*, QHash<QString, QVariant>> lookupCache;
    mutable QHash<const Field*, quint64> lookupStamp;
    int calcDepth = 0;
    // Fields of the current record the calculation wrote; told once the record is whole, so that
    // no listener reads rows while calculations are held back.
    QVector<Field*> calcWritten;
    // Rows read ahead (readAhead), the table's change serial they were caught up with, the count
    // of other programs' commits at the read, and the transaction in which it was seen unchanged.
    QHash<qint64, TableRecord> ahead;
    quint64 aheadSerial = 0;
    qint64 aheadCommits = 0;
    quint64 aheadCheckedTx = 0;
    // Key of the last row of the view, so rows appended in order need no read.
    qint64 lastKeyRid = -1;
    quint64 lastKeyStamp = 0;
    QVector<QVariant> lastKey;

    // ---- helpers (TableView.cpp) ----
    void checkActive() const;
    SqlBackend& backend() const { return db->backend(); }
    QString folder() const { return db->folder(); }
    void resolveOrder();
    void changeOrder(const QString& name, const QString& fields);
    void buildQuery();
    void computeView();
    void ensureView();
    bool viewStale() const { return viewValid && store && viewSerial != store->serial(); }
    void syncView();
    void rebuildView();
    void reposition(qint64 rid, const TableRecord* keySource);
    void readRecord(qint64 rid, TableRecord& rec);
    // Takes the row from the rows read ahead while they still hold it as stored.
    bool takeAhead(qint64 rid, TableRecord& rec);
    // The record holds the row as stored now: read in the running transaction, no write since.
    bool readInRunningTx(const TableRecord& rec) const;
    // The data fields in which the current record, read anew under its lock, holds another value
    // than `shown` (what this cursor had read or written of the row); none when a cursor of this
    // program wrote the row since, for only another program's changes are news.
    QList<Field*> changedByOtherProgram(const TableRecord& shown) const;
    void calcRecord(TableRecord& rec);
    // Reads the view's rows from r on (a screen's worth) that are not cached into the cache.
    void cacheRowsFrom(int r);
    void loadCurrent();
    // Moves to a row of the view (-1: none) with the scroll events around the move.
    void scrollTo(int row, bool atBof, bool atEof);
    void emptyRecord(TableRecord& rec) const;
    QVector<QVariant> keyOfRow(qint64 rid) const;
    bool multiUser() const;
    QVector<QVariant> keyOfRecord(const TableRecord& rec) const;
    int compareKeys(const QVector<QVariant>& a, const QVector<QVariant>& b, int count, bool coarse) const;
    int lowerBound(const QVector<QVariant>& key, int count, bool coarse, qint64 ridTie) const;
    // rec, when given, holds the row's values as stored.
    bool passesView(qint64 rid, TableRecord* rec);
    std::optional<bool> keysAdmit(const TableRecord& rec) const;
    bool acceptByFilterRecord(TableRecord& rec);
    int indexOfRid(qint64 rid) const;
    QVariant storedKeyValue(int column, const QVariant& value) const;
    QVector<QVariant> searchKey(const QVariantList& values) const;
    // With `live` the rows are those the view's conditions select now, not the view's list.
    std::optional<qint64> locateRid(
        const QString& keyFields, const QVariantList& values, TLocateOptions options, bool live = false);
    QVariantList currentMasterValues(bool& blocked) const;
    void masterChanged();
    // A detail's rows of an unchanged master row that other programs may have stored since its view.
    bool othersStoredSinceView();
    void connectMaster();
    void disconnectMaster();
    void invalidateCaches();
    void parseFilter(const QString& text);

    // ---- helpers (TableEdit.cpp) ----
    void checkCanModify() const;
    void checkWriteLock();
    void doPost();
    void placeRow(qint64 rid, bool inserted, const QVector<int>& changedColumns);
    void unlockRecord();
    void operation(const std::function<void()>& op, const ErrorNotify& handler);
    void removeRid(qint64 rid);

    // ---- helpers (Table.cpp) ----
    TTableDef definition() const;
    void bindFields();
    Field* makeField(const QString& name, TFieldType type, int size, TFieldKind kind);
    const TableRecord& rowRecord(int row) const;
    QVariant recordValue(const Field* field, const TableRecord& rec) const;
    QVariant lookupValue(const Field* field, const TableRecord& rec) const;
    void fire(const Notify& handler);
    void startNewRecord(int row, bool atEnd);
    void setState(TDataSetState s);
    void emitLayout();
    void emitCurrent();
    void emitData();
    void emitField(Field* field);
    void releaseLocks();
    void closeSilently();

    // Points `active` (and the state) at another record for a while.
    class ActiveScope
    {
    public:
        ActiveScope(Private* d, TableRecord* rec, TDataSetState state)
            : d_(d)
            , prev_(d->active)
            , prevState_(d->state)
        {
            d->active = rec;
            d->state = state;
        }
        ~ActiveScope()
        {
            d_->active = prev_;
            d_->state = prevState_;
        }
        ActiveScope(const ActiveScope&) = delete;
        ActiveScope& operator=(const ActiveScope&) = delete;

    private:
        Private* d_;
        TableRecord* prev_;
        TDataSetState prevState_;
    };
};
