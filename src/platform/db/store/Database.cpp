/*
 * Keeps the tables of one database file behind a storage backend and tells the open Table objects
 * when what they show has changed. A table name becomes a lower-case key, which leads to a cached
 * TableStore with the definition; a structure change marks that store invalid and the next use
 * reads the catalogue again. Writes run in a Transaction, where level 1 is the file's own
 * transaction and deeper levels are savepoints. Each level collects the keys it touched, so a
 * rollback knows which tables to read again. Table locks of the separate lock store are taken
 * before the transaction they protect and released after it.
 */
#include "platform/db/store/Database.h"

#include "platform/db/locks/LockManager.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/EngineLog.h"
#include "platform/db/store/SqliteBackend.h"
#include "platform/db/store/SqliteReason.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/table/TableChanges.h"
#include "platform/db/table/TableStore.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/StoredValue.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <utility>

namespace
{

[[noreturn]] void tableNotFound(const QString& name)
{
    throw EDatabaseError(QStringLiteral("Tabelle %1 existiert nicht.").arg(name), DbErrorCode::TableNotFound);
}

[[noreturn]] void badDefinition(const QString& table, const QString& why)
{
    throw EDatabaseError(
        QStringLiteral("Ungültige Definition der Tabelle %1: %2").arg(table, why), DbErrorCode::General);
}

// Trims the name and cuts one trailing ".db" in either case: " Kunden.DB" becomes "Kunden". The
// spelling is kept here; tableKey() lowers it for lookups.
QString sqlNameOf(const QString& name)
{
    QString n = name.trimmed();
    if (n.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        n.chop(3);
    return n;
}

// Holds a lock of a table for one operation: the exclusive one for a structure change, so no
// other program has it open; the write lock for a statement that writes many rows at once.
class TableLockScope
{
public:
    TableLockScope(const QString& folder, const QString& key, bool exclusive = true)
        : folder_(folder)
        , key_(key)
        , exclusive_(exclusive)
    {
        // When this throws, the object was not constructed and its destructor does not run, so a
        // lock that was refused is not unlocked either.
        LockManager::instance().lockTable(folder_, key_, exclusive_);
    }
    ~TableLockScope()
    {
        // The destructor also runs while an exception unwinds, and one escaping from here would
        // end the program. A failed unlock is therefore swallowed.
        try {
            LockManager::instance().unlockTable(folder_, key_, exclusive_);
        } catch (...) {
        }
    }
    // A copy would release the same lock a second time.
    TableLockScope(const TableLockScope&) = delete;
    TableLockScope& operator=(const TableLockScope&) = delete;

private:
    QString folder_;
    QString key_;
    bool exclusive_;
};

void logFailedStatement(NamedStatement statement, const QString& folder, const QString& why)
{
    // Logs the statement's name and text with the reason; the parameter values are not handed in
    // here.
    WriteEngineLog(QStringLiteral("Anweisung %1 in %2 fehlgeschlagen (%3) bei: %4")
                       .arg(StatementName(statement), folder, why, StatementText(statement)));
}

} // namespace

Database::Database(const QString& folder)
    : folder_(folder)
    , backend_(std::make_unique<SqliteBackend>())
{
}

Database::~Database()
{
    if (backend_)
        backend_->close();
}

void Database::open()
{
    backend_->open(filePath());
}

QString Database::filePath() const
{
    return QDir(folder_).filePath(QLatin1String(kFileName));
}

bool Database::isOpen() const
{
    return backend_ && backend_->isOpen();
}

// The file left its name either way; only a file at the name again was put there by a restore.
bool Database::fileReplaced() const
{
    return backend_ && backend_->fileReplaced() && QFileInfo::exists(filePath());
}

// Tells two cases apart for the user: no file at the path any more (Io, also logged) and another
// file in its place (Replaced). It runs before the outermost begin and again before its commit, so
// a file swapped during a long transaction is noticed before the commit reports success.
void Database::refuseReplacedFile() const
{
    if (!backend_ || !backend_->fileReplaced())
        return;
    if (!QFileInfo::exists(filePath())) {
        WriteEngineLog(QStringLiteral("%1 ist nicht mehr vorhanden").arg(filePath()));
        throw EDatabaseError(DatabaseGoneText(), DbErrorCode::Io);
    }
    throw EDatabaseError(QStringLiteral("Die Datenbank wurde an einem anderen Arbeitsplatz durch "
                                        "wiederhergestellte Daten ersetzt.\nÄnderungen werden nicht "
                                        "mehr gespeichert."),
        DbErrorCode::Replaced);
}

void Database::close()
{
    // The loop runs over a copy, so a table may unregister itself while it is being told.
    const auto tables = tables_;
    for (Table* t : tables)
        t->databaseClosing();
    // Stores are shared pointers that others may still hold. Clearing the map would not reach
    // them; the flag does.
    for (auto& s : stores_)
        s->valid = false;
    stores_.clear();
    // With depth 0 a transaction object that ends later does no harm: rollbackTransaction(1) finds
    // its level above the depth and returns without touching the backend.
    txDepth_ = 0;
    txRows_.clear();
    txStructure_.clear();
    backend_->close();
}

// The way to the backend for nearly all work here: using a closed database ends in a clear error
// instead of a call on a closed connection.
SqlBackend& Database::backend() const
{
    if (!backend_->isOpen())
        throw EDatabaseError(QStringLiteral("Die Datenbank ist geschlossen."), DbErrorCode::General);
    return *backend_;
}

QString Database::tableKey(const QString& name)
{
    return sqlNameOf(name).toLower();
}

// Returns the cached store while it is valid, else builds one from the catalogue. A missing table
// gives nullptr, and that answer is not cached, so a table created later is found on the next
// call.
std::shared_ptr<TableStore> Database::store(const QString& tableName)
{
    // Rules ask for their table by name once per row.
    auto known = storeKeys_.constFind(tableName);
    // The map from spelling to key needs no clearing after a structure change, as the key depends
    // on the spelling alone.
    if (known == storeKeys_.constEnd())
        known = storeKeys_.insert(tableName, tableKey(tableName));
    const QString key = *known;
    auto it = stores_.constFind(key);
    if (it != stores_.constEnd() && it.value()->valid)
        return it.value();
    auto stored = backend().table(key);
    if (!stored)
        return nullptr;
    auto s = std::make_shared<TableStore>();
    s->key = key;
    s->name = stored->name;
    s->def = stored->def;
    // The change record belongs to the key, not to this store: a store built anew after a
    // structure change goes on with the same record, and whoever holds it still sees later
    // changes.
    s->changes = changesOf(key);
    s->shape.sqlName = stored->sqlName;
    s->build();
    s->shape.sqlName = stored->sqlName;
    stores_.insert(key, s);
    return s;
}

std::shared_ptr<TableStore> Database::existingStore(const QString& tableName)
{
    auto s = store(tableName);
    if (!s)
        tableNotFound(tableName);
    return s;
}

// Common frame of the index changes: table lock, transaction, the index work, then the new
// definitions in the same transaction, so indexes and catalogue change together. The cached
// definition follows after the commit; a failure before that leaves it as the file has it. The
// callbacks may read s.def.indexes as the old list for the same reason.
void Database::writeIndexes(TableStore& s, const QVector<TIndexDef>& defs, const std::function<void()>& write)
{
    TableLockScope lock(folder_, s.key);
    Transaction tx(*this);
    write();
    backend().setIndexDefs(s.key, defs);
    tx.commit();
    s.def.indexes = defs;
    tableChanged(s.key, true);
}

// Holders of the old store see valid turn false, and the next store() call reads the catalogue
// again.
void Database::structureChanged(const QString& key)
{
    auto it = stores_.find(key);
    if (it != stores_.end()) {
        it.value()->valid = false;
        stores_.erase(it);
    }
    tableChanged(key, true);
}

// Creates the record on first request. It stays in changes_ when the store is dropped and also
// through close().
std::shared_ptr<TableChanges> Database::changesOf(const QString& key)
{
    auto& c = changes_[key];
    if (!c)
        c = std::make_shared<TableChanges>();
    return c;
}

// Notes the key at the innermost open level. Callers that run their own Transaction come here
// after its commit, when the depth is already that of the surrounding level, so the key is kept
// where a later rollback would undo the work. Without a surrounding level nothing can be undone
// and nothing is noted.
void Database::touched(const QString& key, bool structure)
{
    if (txDepth_ == 0 || txRows_.isEmpty())
        return;
    // A structure change is entered in both sets, so afterRollback() also has the rows of such a
    // table read again.
    txRows_.last().insert(key);
    if (structure)
        txStructure_.last().insert(key);
}

void Database::tableChanged(const QString& key, bool structure)
{
    // Used where the single row ids are not known or too many to list; the record then stands for
    // the whole table.
    changesOf(key)->wholeTable();
    touched(key, structure);
}

void Database::rowInserted(TableStore& store, qint64 rowId)
{
    store.changes->rowInserted(rowId);
    touched(store.key, false);
}

void Database::rowUpdated(TableStore& store, qint64 rowId, const QVector<int>& columns)
{
    store.changes->rowUpdated(rowId, columns);
    touched(store.key, false);
}

void Database::rowDeleted(TableStore& store, qint64 rowId)
{
    store.changes->rowDeleted(rowId);
    touched(store.key, false);
}

// Notes the whole table instead of each id and has the open tables on it read again. An empty list
// returns early and spares them that reading.
void Database::rowsDeleted(TableStore& store, const QVector<qint64>& rowIds)
{
    if (rowIds.isEmpty())
        return;
    tableChanged(store.key);
    // A table may register or unregister while it reads again, so the loop runs over a copy.
    const auto tables = tables_;
    for (Table* t : tables) {
        if (t->isActive() && tableKey(t->tableName()) == store.key)
            t->rowsRolledBack();
    }
}

void Database::rowsUpdated(TableStore& store, const QVector<qint64>& rowIds)
{
    // The views may change order or rows: read again as after a deletion.
    rowsDeleted(store, rowIds);
}

// The list holds plain pointers and does not own the tables. A table has to unregister before it
// is destroyed, or the loops over tables_ would call into freed memory. A second registration
// changes nothing.
void Database::registerTable(Table* table)
{
    if (!tables_.contains(table))
        tables_ << table;
}

void Database::unregisterTable(Table* table)
{
    tables_.removeAll(table);
}

bool Database::tableExists(const QString& name) const
{
    return backend().hasTable(tableKey(name));
}

QStringList Database::tableNames() const
{
    QStringList names;
    for (const auto& t : backend().tables())
        names << t.name;
    return names;
}

// Asks the catalogue directly and leaves the cached stores alone.
TTableDef Database::tableDef(const QString& name) const
{
    auto t = backend().table(tableKey(name));
    if (!t)
        tableNotFound(name);
    return t->def;
}

// The definition is checked completely before a lock is taken or anything is written, so a bad one
// fails without a trace in the file.
void Database::createTable(const TTableDef& def)
{
    const QString key = tableKey(def.name);
    const QString sqlName = sqlNameOf(def.name);
    if (key.isEmpty())
        badDefinition(def.name, QStringLiteral("kein Tabellenname"));
    if (key.startsWith(QLatin1String("__")) || sqlName.contains(QLatin1Char('$')))
        badDefinition(def.name, QStringLiteral("unzulässiger Tabellenname"));
    // Names are compared trimmed and in lower case: "Name" and "name " count as the same field and
    // are refused.
    QSet<QString> names;
    for (const auto& f : def.fields) {
        const QString n = f.name.trimmed().toLower();
        if (n.isEmpty() || n.startsWith(QLatin1String("__")))
            badDefinition(def.name, QStringLiteral("unzulässiger Feldname '%1'").arg(f.name));
        if (names.contains(n))
            badDefinition(def.name, QStringLiteral("Feld '%1' doppelt").arg(f.name));
        if (f.type == ftUnknown)
            badDefinition(def.name, QStringLiteral("Feld '%1' ohne Typ").arg(f.name));
        names.insert(n);
    }
    // This covers tables open in this program; the exclusive table lock further down covers the
    // other programs.
    for (Table* t : std::as_const(tables_)) {
        if (t->isActive() && tableKey(t->tableName()) == key)
            throw EDatabaseError(
                QStringLiteral("Die Tabelle %1 ist geöffnet und kann nicht neu angelegt werden.")
                    .arg(def.name),
                DbErrorCode::TableLocked);
    }
    // The table is not in the catalogue yet, so store() cannot supply a TableStore. This temporary
    // one serves to turn the index definitions into the backend's form and is not cached.
    TableStore probe;
    probe.key = key;
    probe.def = def;
    probe.build();
    probe.shape.sqlName = sqlName;
    QVector<StoreIndex> indexes;
    QSet<QString> indexNames;
    for (const auto& idx : def.indexes) {
        if (TableStore::splitFields(idx.fields).isEmpty())
            badDefinition(def.name, QStringLiteral("Index '%1' ohne Felder").arg(idx.name));
        // The primary index goes by the empty name, whatever name its definition carries. Two
        // primary indexes therefore collide in the duplicate check, and so would a primary one and
        // a nameless other.
        const QString n = (idx.options & ixPrimary) ? QString() : idx.name.toLower();
        if (indexNames.contains(n))
            badDefinition(def.name, QStringLiteral("Index '%1' doppelt").arg(idx.name));
        indexNames.insert(n);
        indexes << probe.storeIndex(idx);
    }
    // Declared before the transaction and so destroyed after it: the table stays locked until the
    // transaction has ended, also when an exception leaves the method.
    TableLockScope lock(folder_, key);
    Transaction tx(*this);
    backend().createTable(key, def.name.trimmed(), sqlName, def, indexes);
    tx.commit();
    structureChanged(key);
}

void Database::dropTable(const QString& name)
{
    const QString key = tableKey(name);
    for (Table* t : std::as_const(tables_)) {
        if (t->isActive() && tableKey(t->tableName()) == key)
            throw EDatabaseError(
                QStringLiteral("Die Tabelle %1 ist geöffnet und kann nicht gelöscht werden.").arg(name),
                DbErrorCode::TableLocked);
    }
    TableLockScope lock(folder_, key);
    Transaction tx(*this);
    backend().dropTable(key);
    tx.commit();
    // Comes after the commit, so a drop that failed leaves the cached definition in use.
    structureChanged(key);
}

void Database::emptyTable(const QString& name)
{
    auto s = existingStore(name);
    // The file's write lock first: no other program can lock the table between check and write.
    Transaction tx(*this);
    checkWritable({name});
    backend().deleteAllRows(s->shape);
    // nextFreeId() takes the larger of the highest stored number and the reservation. Left in
    // place, the old reservation would carry the numbering on although the rows are gone.
    backend().clearReservedIds(s->key);
    tx.commit();
    tableChanged(s->key);
    // The open tables still show the deleted rows until they read again.
    for (Table* t : std::as_const(tables_)) {
        if (t->isActive() && tableKey(t->tableName()) == s->key)
            t->rowsRolledBack();
    }
}

void Database::addIndex(const QString& table, const TIndexDef& index)
{
    auto s = existingStore(table);
    const bool primary = (index.options & ixPrimary) != 0;
    // A table can have one primary index, whatever its name. Other indexes are compared by name
    // without regard to case, and a primary one is not compared with them by name.
    for (const auto& existing : s->def.indexes) {
        const bool samePrimary = primary && (existing.options & ixPrimary);
        if (samePrimary
            || (!primary && !(existing.options & ixPrimary)
                && existing.name.compare(index.name, Qt::CaseInsensitive) == 0))
            throw EDatabaseError(
                QStringLiteral("Index '%1' existiert bereits.").arg(index.name), DbErrorCode::General);
    }
    if (TableStore::splitFields(index.fields).isEmpty())
        badDefinition(table, QStringLiteral("Index '%1' ohne Felder").arg(index.name));
    const StoreIndex si = s->storeIndex(index);
    QVector<TIndexDef> defs = s->def.indexes;
    // The primary index goes to the front of the list, the others to its end in the order they
    // were added.
    if (primary)
        defs.prepend(index);
    else
        defs << index;
    writeIndexes(*s, defs, [&] { backend().createIndex(s->shape, si); });
}

void Database::dropIndex(const QString& table, const QString& indexName)
{
    auto s = existingStore(table);
    const TIndexDef* idx = s->findIndex(indexName);
    if (!idx)
        throw EDatabaseError(
            QStringLiteral("Index '%1' existiert nicht.").arg(indexName), DbErrorCode::IndexNotFound);
    const QString storeName = (idx->options & ixPrimary) ? QString() : idx->name;
    QVector<TIndexDef> defs = s->def.indexes;
    // idx points into s->def.indexes, so its distance from the start is its position: the second
    // index gives 1. Removing it detaches the copy in defs and leaves the cached list as it is
    // until the commit.
    defs.removeAt(int(idx - s->def.indexes.constData()));
    writeIndexes(*s, defs, [&] { backend().dropStoreIndex(s->shape, storeName); });
}

void Database::dropIndexes(const QString& table)
{
    auto s = existingStore(table);
    writeIndexes(*s, {}, [&] {
        // As in dropIndex(), the primary index is addressed by the empty name.
        for (const auto& idx : std::as_const(s->def.indexes))
            backend().dropStoreIndex(s->shape, (idx.options & ixPrimary) ? QString() : idx.name);
    });
}

void Database::rebuildIndexes(const QString& table)
{
    auto s = existingStore(table);
    // Passes the definitions unchanged: each index is dropped and created again inside one
    // transaction, so a failure halfway brings the old indexes back.
    writeIndexes(*s, s->def.indexes, [&] {
        for (const auto& idx : std::as_const(s->def.indexes)) {
            backend().dropStoreIndex(s->shape, (idx.options & ixPrimary) ? QString() : idx.name);
            backend().createIndex(s->shape, s->storeIndex(idx));
        }
    });
}

void Database::pack()
{
    // SQLite refuses VACUUM inside a transaction; the check gives the caller a readable reason
    // beforehand.
    if (inTransaction())
        throw EDatabaseError(
            QStringLiteral("Die Datenbank kann während einer Transaktion nicht verdichtet werden."),
            DbErrorCode::General);
    backend().vacuum();
}

qint64 Database::rowCount(const QString& table) const
{
    auto t = backend().table(tableKey(table));
    if (!t)
        tableNotFound(table);
    // Counting needs just the table's SQL name, so no TableStore is built.
    TableShape shape;
    shape.sqlName = t->sqlName;
    return backend().countRows(shape);
}

// Copies rows between tables whose fields may differ. The columns are matched first; then the
// backend tries to copy in one go, and where it cannot, the rows are converted one by one.
// Path::Bulk turns that second way into an error, Path::RowByRow skips the first. Returns the
// number of rows copied.
qint64 Database::copyRows(
    Database& srcDb, const QString& srcTable, const QString& dstTable, const CopyRowsOptions& options)
{
    auto src = srcDb.existingStore(srcTable);
    auto dst = existingStore(dstTable);
    if (&srcDb == this && src->key == dst->key)
        throw EDatabaseError(
            QStringLiteral("Eine Tabelle kann nicht in sich selbst kopiert werden."), DbErrorCode::General);

    const auto& dstFields = dst->def.fields;
    // For each target field the source column, or -1 when it gets a fixed value, a new number or
    // nothing.
    QVector<int> sourceOf(dstFields.size(), -1);
    QVector<int> autoInc;
    QVector<QVariant> fixed(dstFields.size()); // stored values for fields the source lacks
    QHash<QString, QString> renames;
    // The key is the target field in lower case, the value the source field. A rename applies when
    // the source has no field of the target's own name.
    for (auto it = options.renames.constBegin(); it != options.renames.constEnd(); ++it)
        renames.insert(it.key().toLower(), it.value());
    QHash<QString, QVariant> fixedValues;
    for (auto it = options.fixedValues.constBegin(); it != options.fixedValues.constEnd(); ++it)
        fixedValues.insert(it.key().trimmed().toLower(), it.value());
    for (int i = 0; i < dstFields.size(); ++i) {
        const TFieldDef& f = dstFields[i];
        // Without keepAutoInc the source's numbers are ignored, even where the source has a field
        // of that name; both ways of copying then draw new ones.
        if (f.type == ftAutoInc && !options.keepAutoInc) {
            autoInc << i;
            continue;
        }
        const QString name = f.name.toLower();
        int c = src->columnOf(f.name);
        if (c < 0 && renames.contains(name))
            c = src->columnOf(renames.value(name));
        sourceOf[i] = c;
        // A source column wins over a fixed value. The value is converted once here to the
        // target's stored form, so a value that does not fit fails before the first row is
        // written.
        if (c < 0 && fixedValues.contains(name))
            fixed[i] = ToStored(f.type, ToFieldValue(f.type, f.size, fixedValues.value(name), f.name));
    }

    if (options.path != CopyRowsOptions::Path::RowByRow) {
        RowCopy bulk;
        bulk.source = &src->shape;
        bulk.dest = &dst->shape;
        bulk.progress = options.progress;
        for (int i = 0; i < dstFields.size(); ++i) {
            CopyColumn column;
            column.column = i;
            column.type = dstFields[i].type;
            column.size = dstFields[i].size;
            column.newNumber = autoInc.contains(i);
            column.source = sourceOf[i];
            if (column.source >= 0)
                column.sourceType = src->def.fields[column.source].type;
            column.fixed = fixed[i];
            // Fields with no number to draw, no source and no value are left out of the bulk copy.
            if (column.newNumber || column.source >= 0 || !column.fixed.isNull())
                bulk.columns << column;
        }
        Transaction tx(*this);
        checkWritable({dstTable});
        // An empty result means the backend cannot copy these tables this way. A count of 0 is a
        // result too: an empty source is copied successfully and does not fall through to the row
        // loop.
        if (const auto copied = backend().copyRowsFrom(srcDb.backend(), bulk)) {
            tx.commit();
            tableChanged(dst->key);
            if (options.progress)
                options.progress(*copied);
            return *copied;
        }
        // Takes back whatever the attempt wrote, so the row loop below starts from the same target
        // rows.
        tx.rollback();
        if (options.path == CopyRowsOptions::Path::Bulk)
            throw EDatabaseError(
                QStringLiteral("Die Datensätze der Tabelle %1 können nicht in einem Zug kopiert werden.")
                    .arg(srcTable),
                DbErrorCode::General);
    }

    qint64 copied = 0;
    // One buffer serves all rows. Numbered fields have source -1 and a null value here;
    // insertRow() learns from autoInc which ones to number.
    QVector<QVariant> values(dstFields.size());
    Transaction tx(*this);
    checkWritable({dstTable});
    srcDb.backend().forEachRow(src->shape, [&](qint64, const QVector<QVariant>& row) {
        for (int i = 0; i < dstFields.size(); ++i) {
            const int c = sourceOf[i];
            if (c < 0) {
                values[i] = fixed[i];
                continue;
            }
            // The value goes from the source's stored form to a field value, then by the target's
            // type and size back to a stored one. Copying the raw value would be wrong where the
            // two field types store differently.
            const QVariant v = FromStored(src->def.fields[c].type, row[c]);
            values[i] = ToStored(
                dstFields[i].type, ToFieldValue(dstFields[i].type, dstFields[i].size, v, dstFields[i].name));
        }
        backend().insertRow(dst->shape, values, autoInc);
        ++copied;
        // With 1200 rows the caller hears 500 and 1000 here and 1200 after the commit.
        if (options.progress && copied % 500 == 0)
            options.progress(copied);
    });
    tx.commit();
    tableChanged(dst->key);
    if (options.progress)
        options.progress(copied);
    return copied;
}

qint64 Database::copyTable(Database& srcDb, const QString& srcTable, const QString& dstTable)
{
    TTableDef def = srcDb.tableDef(srcTable);
    // An empty target name keeps the source's name, which works for a copy into another database;
    // within the same one the check below refuses it.
    if (!dstTable.isEmpty())
        def.name = dstTable;
    if (&srcDb == this && tableKey(def.name) == tableKey(srcTable))
        throw EDatabaseError(
            QStringLiteral("Eine Tabelle kann nicht in sich selbst kopiert werden."), DbErrorCode::General);
    createTable(def);
    CopyRowsOptions options;
    // The new table has no numbers of its own yet, and keeping the old ones leaves references to
    // these rows valid.
    options.keepAutoInc = true;
    return copyRows(srcDb, srcTable, def.name, options);
}

// Draws the next number of a field: one above the larger of the highest stored value and the
// reservation. With 17 stored and 20 reserved it gives 21 and reserves 21, so another session
// drawing before the row is saved gets 22.
qint64 Database::nextFreeId(const QString& table, const QString& field)
{
    auto s = existingStore(table);
    const int col = s->columnOf(field);
    if (col < 0)
        ThrowFieldNotFound(field);
    const QString fieldName = s->def.fields[col].name;
    const QString drawnKey = s->key + QLatin1Char('|') + fieldName.toLower();
    if (txDepth_ > 0) {
        const auto drawn = drawn_.find(drawnKey);
        // The serial tells this transaction's draws from entries an earlier one left behind; those
        // must not be continued, as other sessions may have drawn since.
        if (drawn != drawn_.end() && drawn->txSerial == txSerial_) {
            // Later ids of a transaction: it holds the file, so no one else draws before it ends;
            // its own rows are in the store. The reservation is written once, at its commit.
            const QVariant max = backend().maxValue(s->shape, col);
            const qint64 stored = max.isNull() ? 0 : qint64(max.toDouble());
            drawn->last = qMax(stored, drawn->last) + 1;
            lastDrawn_.insert(drawnKey, drawn->last);
            return drawn->last;
        }
    }
    Transaction tx(*this);
    const QVariant max = backend().maxValue(s->shape, col);
    const qint64 stored = max.isNull() ? 0 : qint64(max.toDouble());
    const qint64 reserved = backend().reservedId(s->key, fieldName);
    const qint64 next = qMax(stored, reserved) + 1;
    backend().setReservedId(s->key, fieldName, next);
    tx.commit();
    // The depth counts after the commit above, so this is true inside a surrounding transaction.
    // The entry survives the rollback of a savepoint, which takes back the reservation just
    // written; writeDrawnIds() writes it again at the outer commit.
    if (txDepth_ > 0)
        drawn_.insert(drawnKey, {txSerial_, next, s->key, fieldName});
    lastDrawn_.insert(drawnKey, next);
    return next;
}

// The last number this object drew for the field, 0 if none. The key is built as in nextFreeId():
// table key, "|", field in lower case.
qint64 Database::lastDrawnId(const QString& table, const QString& field) const
{
    return lastDrawn_.value(tableKey(table) + QLatin1Char('|') + field.toLower(), 0);
}

// Takes back numbers drawn for a row that is being dropped; held gives the row's value of a field.
// With 21 drawn, 21 reserved and 17 stored, the reservation goes to 20 and the next draw gives 21
// again.
void Database::giveBackDrawnIds(
    const QString& table, const std::function<QVariant(const QString& field)>& held)
{
    // Inside a transaction the numbers stay drawn; nextFreeId() continues from drawn_ there, not
    // from the reservation.
    if (txDepth_ > 0 || lastDrawn_.isEmpty())
        return;
    const QString prefix = tableKey(table) + QLatin1Char('|');
    for (auto it = lastDrawn_.begin(); it != lastDrawn_.end();) {
        if (!it.key().startsWith(prefix)) {
            ++it;
            continue;
        }
        const qint64 id = it.value();
        const QVariant value = held(it.key().mid(prefix.size()));
        // The row holds another number or none, so the drawn one does not belong to it and its
        // entry stays.
        if (value.isNull() || value.toLongLong() != id) {
            ++it;
            continue;
        }
        try {
            auto s = existingStore(table);
            const int col = s->columnOf(it.key().mid(prefix.size()));
            if (col >= 0) {
                // The file's write lock keeps every other session from drawing meanwhile.
                Transaction tx(*this);
                const QString fieldName = s->def.fields[col].name;
                const QVariant max = backend().maxValue(s->shape, col);
                const qint64 stored = max.isNull() ? 0 : qint64(max.toDouble());
                // Both conditions matter. A reservation above id means someone drew after us, and
                // lowering it would hand out their number twice; a stored value of id or more
                // means the number is in use.
                if (backend().reservedId(s->key, fieldName) == id && stored < id)
                    backend().setReservedId(s->key, fieldName, id - 1);
                tx.commit();
            }
        } catch (const EDatabaseError& e) {
            // Another workstation holding the file is told as every wait for it is told.
            if (e.code() == DbErrorCode::Busy || e.code() == DbErrorCode::TableLocked)
                throw;
            // Dropping the row must not need a write: a number the file refuses to take back (a
            // full drive, a lost session) stays drawn, a gap in the numbers.
            WriteEngineLog(QStringLiteral("Nummer %1 von %2 nicht zurückgegeben: %3")
                               .arg(id)
                               .arg(it.key(), e.message()));
        }
        // Reached after success and after a logged error, so a number is offered back once. The
        // rethrow for a held file skips it, and a later call can try again.
        it = lastDrawn_.erase(it);
    }
}

void Database::checkWritable(const QStringList& tables)
{
    // Inside one transaction the file's own write lock keeps others out once we were let in: a
    // table found free is not asked for again before the transaction ends.
    const bool inTx = txDepth_ > 0;
    // The names found free belong to one transaction; a new serial means the locks have to be
    // asked for again.
    if (inTx && writeCheckedTx_ != txSerial_) {
        writeChecked_.clear();
        writeCheckedTx_ = txSerial_;
    }
    QStringList asked;
    for (const QString& table : tables)
        if (!inTx || !writeChecked_.contains(tableKey(table)))
            asked.append(table);
    if (asked.isEmpty())
        return;
    // One question for all remaining tables, which spares a trip to the lock store for each.
    const QString locked = LockManager::instance().firstTableLockedByOther(folder_, asked);
    if (!locked.isEmpty())
        throw EDatabaseError(
            QStringLiteral(
                "Die Daten sind gerade von einem anderen Benutzer gesperrt. Bitte versuchen Sie es "
                "später erneut."),
            DbErrorCode::TableLocked);
    // Remembered after the check has passed; a refused table is asked for again on the next try.
    if (inTx)
        for (const QString& table : std::as_const(asked))
            writeChecked_.insert(tableKey(table));
}

// Writes the highest number drawn per field just before the outermost commit, so it reaches the
// file together with the rows. drawn_ is emptied first. A table dropped within the transaction is
// skipped, as its numbering has gone with it.
void Database::writeDrawnIds()
{
    const auto drawn = std::exchange(drawn_, {});
    for (const DrawnIds& d : drawn)
        if (d.txSerial == txSerial_ && backend().hasTable(d.table))
            backend().setReservedId(d.table, d.field, d.last);
}

// Adds by to a stored counter and returns the value before it. An empty field counts as 0: with by
// = 1 it returns 0 and stores 1. Reading and writing share one transaction, so no other session
// changes the counter in between.
qint64 Database::incrementCounter(const QString& table, const QString& field, qint64 rowId, qint64 by)
{
    auto s = existingStore(table);
    const int col = s->columnOf(field);
    if (col < 0)
        ThrowFieldNotFound(field);
    const TFieldDef& f = s->def.fields[col];
    Transaction tx(*this);
    QVector<QVariant> values;
    // No row under this id: it was deleted since the caller read it.
    if (!backend().readColumns(s->shape, {col}, rowId, values))
        throw EDatabaseError(
            QStringLiteral("Der Datensatz wurde inzwischen gelöscht."), DbErrorCode::RecordDeleted);
    const qint64 old = values[0].isNull() ? 0 : qint64(values[0].toDouble());
    const QVariant next = ToStored(f.type, ToFieldValue(f.type, f.size, QVariant(old + by), f.name));
    backend().updateRow(s->shape, rowId, {col}, {next});
    tx.commit();
    rowUpdated(*s, rowId, {col});
    return old;
}

std::shared_ptr<TableStore> Database::statementStore(const NamedStatementDef& def, bool writes)
{
    // Keeps the two entry points apart: a writing statement run as a query would bypass the table
    // lock, the transaction and the change record of executeStatement().
    if (def.writes != writes)
        throw EDatabaseError(QStringLiteral("Die Anweisung %1 %2.")
                                 .arg(QLatin1String(def.name),
                                     def.writes ? QStringLiteral("ändert Daten und liefert keine Zeilen")
                                                : QStringLiteral("liest nur")),
            DbErrorCode::General);
    const QString table = QString::fromLatin1(def.table);
    auto s = existingStore(table);
    return s;
}

// Brings the parameters into the stored form of the fields they stand for, in the order of
// StatementParamFields(). A value compared in another form could miss rows that hold it.
QVariantList Database::statementValues(
    NamedStatement statement, const TableStore& store, const QVariantList& params)
{
    const QStringList fields = StatementParamFields(statement);
    if (fields.size() != params.size())
        throw EDatabaseError(QStringLiteral("Die Anweisung %1 erwartet %2 Werte, erhalten %3.")
                                 .arg(StatementName(statement))
                                 .arg(fields.size())
                                 .arg(params.size()),
            DbErrorCode::General);
    QVariantList values;
    for (int i = 0; i < fields.size(); ++i) {
        const int c = store.columnOf(fields[i]);
        if (c < 0)
            ThrowFieldNotFound(fields[i]);
        const TFieldDef& f = store.def.fields[c];
        values << ToStored(f.type, ToFieldValue(f.type, f.size, params[i], f.name));
    }
    return values;
}

qint64 Database::executeStatement(NamedStatement statement, const QVariantList& params)
{
    try {
        const NamedStatementDef& def = StatementDef(statement);
        auto s = statementStore(def, true);
        // Done before the lock, so wrong parameters do not hold up other sessions.
        const QVariantList values = statementValues(statement, *s, params);
        // The table's write lock first: other sessions neither write the table nor edit a row of
        // it meanwhile, and a row they are editing keeps the statement out.
        TableLockScope lock(folder_, s->name, false);
        Transaction tx(*this);
        const qint64 changed = backend().executeStatement(StatementText(statement), values);
        tx.commit();
        // The statement reports how many rows it changed, not which, so the whole table is noted.
        tableChanged(s->key);
        return changed;
    } catch (const EDatabaseError& e) {
        logFailedStatement(statement, folder_, e.message());
        // A bare throw passes on the same exception with its code, on which callers may decide.
        throw;
    }
}

StatementRows Database::selectStatement(NamedStatement statement, const QVariantList& params)
{
    try {
        const NamedStatementDef& def = StatementDef(statement);
        auto s = statementStore(def, false);
        StatementRows result
            = backend().selectStatement(StatementText(statement), statementValues(statement, *s, params));
        // Result columns named like a field of the table take that field's type and are converted
        // from the stored form. Others, such as a count, stay ftUnknown and are handed on as the
        // backend gave them.
        result.types.clear();
        for (const QString& column : std::as_const(result.columns)) {
            const int c = s->columnOf(column);
            result.types << (c >= 0 ? s->def.fields[c].type : ftUnknown);
        }
        for (auto& row : result.rows) {
            for (int i = 0; i < row.size(); ++i) {
                if (result.types[i] != ftUnknown)
                    row[i] = FromStored(result.types[i], row[i]);
            }
        }
        return result;
    } catch (const EDatabaseError& e) {
        logFailedStatement(statement, folder_, e.message());
        throw;
    }
}

void Database::backupTo(const QString& filePath)
{
    backend().backupTo(filePath);
}

// Returns the level, which the caller hands back to commit or rollback. The first call opens the
// file's transaction, the second makes savepoint 2, and so on. The depth rises after the backend
// call, so a begin that fails leaves it as it was.
int Database::beginTransaction()
{
    if (txDepth_ == 0) {
        refuseReplacedFile();
        backend().begin();
        // Marks the outermost transaction, not the savepoints; drawn_ and writeChecked_ use it to
        // recognise their own transaction.
        ++txSerial_;
        txRows_.clear();
        txStructure_.clear();
    } else
        backend().savepoint(txDepth_ + 1);
    txRows_.append(QSet<QString>());
    txStructure_.append(QSet<QString>());
    return ++txDepth_;
}

void Database::commitTransaction(int level)
{
    // Just the innermost level may commit. Ending an outer one first would leave inner levels
    // without their savepoints.
    if (level != txDepth_)
        throw EDatabaseError(
            QStringLiteral("Transaktionen wurden nicht in der richtigen Reihenfolge beendet."),
            DbErrorCode::General);
    // Whatever may refuse the commit comes before backend().commit(). An exception there leaves
    // the depth at 1, so the caller can still roll back.
    if (level == 1) {
        // Locks the writes relied on are gone when another program dropped this session.
        SessionRegistry::instance().ensureAlive();
        refuseReplacedFile();
        writeDrawnIds();
        // Rows still locked go to the lock store while the file's write lock keeps others out.
        LockManager::instance().writeTransactionEnds(folder_, true);
        backend().commit();
        // Locks whose end waited for the commit end now: what they guarded is in the file.
        LockManager::instance().writeTransactionEnded(folder_);
    } else {
        backend().release(level);
    }
    --txDepth_;
    // What a committed savepoint wrote is undone with the level around it.
    if (!txRows_.isEmpty()) {
        // The keys of the finished level move to the one around it. If level 2 wrote "kunden" and
        // level 1 is rolled back later, that table is still read again. At level 1 the lists are
        // empty afterwards and the keys are dropped.
        const QSet<QString> rows = txRows_.takeLast();
        const QSet<QString> structure = txStructure_.takeLast();
        if (!txRows_.isEmpty()) {
            txRows_.last().unite(rows);
            txStructure_.last().unite(structure);
        }
    }
}

// Undoes the given level and those inside it. With depth 3, rolling back level 2 leaves depth 1
// and gathers the keys of levels 3 and 2.
void Database::rollbackTransaction(int level)
{
    // A level that has already ended, for instance through close() or an outer rollback, is
    // ignored, so a late call does no harm.
    if (level > txDepth_ || level < 1)
        return;
    // Inner levels still open are undone with this one.
    if (level == 1) {
        // The reservations go with the rollback, so the numbers noted for the commit must not be
        // written by a later one.
        drawn_.clear();
        backend().rollback();
        // The lock store hears of the end here too, with false for not committed; otherwise locks
        // waiting for the end of the transaction would stay.
        LockManager::instance().writeTransactionEnds(folder_, false);
        LockManager::instance().writeTransactionEnded(folder_);
    } else
        backend().rollbackTo(level);
    // Set before the tables read again, so they work at the depth that remains.
    txDepth_ = level - 1;
    QSet<QString> rows;
    QSet<QString> structure;
    while (txRows_.size() > txDepth_) {
        rows.unite(txRows_.takeLast());
        structure.unite(txStructure_.takeLast());
    }
    afterRollback(rows, structure);
}

// Only the tables the undone levels wrote are read again; the others kept their rows.
void Database::afterRollback(const QSet<QString>& rows, const QSet<QString>& structure)
{
    // Definitions go first: a table reading its rows again below must not use a structure that was
    // just undone.
    for (const QString& key : structure) {
        // The file's catalogue is as before; the cached definition is read again on next use.
        auto it = stores_.find(key);
        if (it != stores_.end()) {
            it.value()->valid = false;
            stores_.erase(it);
        }
    }
    // The rows have changed back, so what the record noted meanwhile no longer describes them; the
    // whole table counts as changed.
    for (const QString& key : rows)
        changesOf(key)->wholeTable();
    const auto tables = tables_;
    for (Table* t : tables) {
        if (t->isActive() && rows.contains(tableKey(t->tableName())))
            t->rowsRolledBack();
    }
}
