/*
 * Runs a table cursor from open to close: it binds Field objects to column slots, computes the
 * view as a list of row ids and reads values on demand. open() takes the table locks first, then
 * binds fields and builds the view, and emits its signals once all that has succeeded;
 * closeSilently() tears it down and is shared by close(), the destructor and the database's
 * closing. Field reads go through the record that `active` points at, so handlers can be shown a
 * row other than the cursor's own. Writes pass through setFieldValue(), which checks, converts,
 * validates, marks and announces them. Grid reads come from a row cache that is valid for one
 * serial of the store.
 */
#include "platform/db/table/Table.h"

#include "platform/db/locks/LockManager.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/TablePrivate.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/PassOnRefusal.h"
#include "platform/db/values/StoredValue.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace
{

// `what` becomes the subject of the message. It is read as Latin-1, so pass plain ASCII: a UTF-8
// umlaut in it would come out garbled.
void checkClosed(const Table* t, const char* what)
{
    if (t->isActive())
        throw EDatabaseError(QStringLiteral("%1 kann bei einer geöffneten Datenmenge nicht geändert werden.")
                                 .arg(QLatin1String(what)),
            DbErrorCode::General);
}

} // namespace

Table::Table(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this))
{
}

Table::Table(const QString& databaseName, const QString& tableName, QObject* parent)
    : Table(parent)
{
    d->databaseName = databaseName;
    d->tableName = tableName;
}

Table::~Table()
{
    // Closing here fires no events and emits no signals, unlike close(). An unposted edit is
    // dropped.
    d->disconnectMaster();
    d->closeSilently();
}

// ---- Setup ----

QString Table::databaseName() const
{
    return d->databaseName;
}

void Table::setDatabaseName(const QString& aliasOrFolder)
{
    // Setting the name it already has is accepted even while open, because this test comes before
    // the check.
    if (d->databaseName == aliasOrFolder)
        return;
    checkClosed(this, "Der Datenbankname");
    d->databaseName = aliasOrFolder;
}

QString Table::tableName() const
{
    return d->tableName;
}

void Table::setTableName(const QString& name)
{
    if (d->tableName == name)
        return;
    checkClosed(this, "Der Tabellenname");
    // Names with the same table key keep their bound fields. Otherwise the old Field objects are
    // only unbound and stay in `owned`, so pointers held elsewhere remain valid; they then read as
    // null and refuse writes.
    if (Database::tableKey(d->tableName) != Database::tableKey(name)) {
        // Data fields belong to the old table; lookup and calculated fields stay.
        for (Field* f : std::as_const(d->dataFields))
            f->bound_ = false;
        d->dataFields.clear();
        d->fields = d->extraFields;
        d->fieldByNameCache.clear();
    }
    d->tableName = name;
}

std::shared_ptr<Database> Table::database() const
{
    return d->db;
}

// Unopened, the definition an open would take: a lookup by key values asks for it per row.
TTableDef Table::Private::definition() const
{
    if (store)
        return store->def;
    const std::shared_ptr<Database> database = Session::instance().database(databaseName);
    // A store the database already holds is asked before tableDef(), which is the fallback when
    // there is none.
    if (const auto known = database->store(tableName))
        return known->def;
    return database->tableDef(tableName);
}

QVector<TFieldDef> Table::fieldDefs() const
{
    return d->definition().fields;
}

QVector<TIndexDef> Table::indexDefs() const
{
    return d->definition().indexes;
}

bool Table::exists() const
{
    return Session::instance().database(d->databaseName)->tableExists(d->tableName);
}

QString Table::indexName() const
{
    return d->indexName;
}

QString Table::indexFieldNames() const
{
    return d->indexFieldNames;
}

bool Table::isReadOnly() const
{
    return d->readOnly;
}

void Table::setReadOnly(bool readOnly)
{
    // The pending edit is cancelled, not posted, so its unposted values are lost. This happens
    // before the flag changes.
    if (readOnly && (d->state == dsEdit || d->state == dsInsert))
        cancel();
    d->readOnly = readOnly;
}

bool Table::isExclusive() const
{
    return d->exclusive;
}

void Table::setExclusive(bool exclusive)
{
    if (d->exclusive == exclusive)
        return;
    checkClosed(this, "Der exklusive Zugriff");
    d->exclusive = exclusive;
}

int Table::tag() const
{
    return d->tag;
}

void Table::setTag(int tag)
{
    d->tag = tag;
}

void Table::addIndex(const TIndexDef& index)
{
    // `d->db` is null while the table is closed; the session then supplies the database by its
    // name.
    auto db = d->db ? d->db : Session::instance().database(d->databaseName);
    db->addIndex(d->tableName, index);
}

void Table::deleteIndex(const QString& name)
{
    auto db = d->db ? d->db : Session::instance().database(d->databaseName);
    if (isActive() && d->store) {
        // Only an open cursor that selected the index by name refuses here. The comparison ignores
        // case.
        const TIndexDef* idx = d->store->findIndex(name);
        if (idx && d->indexName.compare(name, Qt::CaseInsensitive) == 0)
            throw EDatabaseError(
                QStringLiteral("Der aktuelle Index '%1' kann nicht gelöscht werden.").arg(name),
                DbErrorCode::General);
    }
    db->dropIndex(d->tableName, name);
}

// ---- Open and close ----

void Table::open()
{
    if (isActive())
        return;
    // Nothing has been taken yet, so an exception from beforeOpen leaves the table closed with
    // nothing to undo.
    d->fire(beforeOpen);
    auto db = Session::instance().database(d->databaseName);
    auto store = db->store(d->tableName);
    if (!store)
        throw EDatabaseError(
            QStringLiteral("Tabelle %1 existiert nicht.").arg(d->tableName), DbErrorCode::TableNotFound);
    const QString key = store->key;
    auto& locks = LockManager::instance();
    locks.useTable(db->folder(), key);
    // Each lock flag is set only after its lock call has returned, so releaseLocks() gives back
    // what was really obtained. `db` and `store` must be set before the try block, because
    // releaseLocks() does nothing without them.
    d->openRegistered = true;
    d->db = db;
    d->store = store;
    try {
        if (d->exclusive) {
            locks.lockTable(db->folder(), key, true);
            d->exclusiveLocked = true;
        }
        d->bindFields();
        d->resolveOrder();
        if (d->filtered)
            d->parseFilter(d->filterText);
        db->registerTable(this);
        // The state is set directly, without a signal, because recordValue() returns null for
        // every field while the state is dsInactive. Listeners hear of it further down, once the
        // view and the current row exist.
        d->state = dsBrowse;
        d->connectMaster();
        d->computeView();
    } catch (...) {
        // This also runs when the failure came before registerTable(), for example in
        // bindFields(). The locks must be released before `db` and `store` are reset, since both
        // are needed to name the table to the lock manager.
        db->unregisterTable(this);
        d->state = dsInactive;
        d->releaseLocks();
        d->db.reset();
        d->store.reset();
        throw;
    }
    d->pos = d->rids.empty() ? -1 : 0;
    d->loadCurrent();
    d->bof = true;
    d->eof = d->rids.empty();
    emit activeChanged(true);
    // The state already is dsBrowse, so setState() would see no change and stay silent. Setting
    // pendState forces the signal, or leaves it pending until enableControls() when controls are
    // disabled.
    d->pendState = true;
    d->setState(dsBrowse);
    d->emitLayout();
    d->emitCurrent();
    d->emitData();
    d->fire(afterOpen);
    if (!d->rids.empty())
        d->fire(afterScroll);
}

void Table::close()
{
    if (!isActive())
        return;
    // An exception from beforeClose leaves the table open. A pending edit is not posted by
    // closing; a handler that wants to keep it must post it here.
    d->fire(beforeClose);
    d->closeSilently();
    emit activeChanged(false);
    // closeSilently() has already set dsInactive, so the pending flag is needed for stateChanged
    // to be emitted at all, as in open().
    d->pendState = true;
    d->setState(dsInactive);
    d->emitLayout();
    d->emitCurrent();
    d->emitData();
    d->fire(afterClose);
}

// Leaves the cursor as if never opened but keeps the Field objects for the next open(). Record and
// table locks are given up while `db` and `store` are still set, so the two resets have to stay
// last. A second call returns at once.
void Table::Private::closeSilently()
{
    if (state == dsInactive)
        return;
    unlockRecord();
    if (db)
        db->unregisterTable(q);
    releaseLocks();
    state = dsInactive;
    rids.clear();
    viewValid = false;
    pos = -1;
    eof = bof = true;
    insertRow = -1;
    modified = false;
    emptyRecord(cur);
    // `active` may have been pointed at another row's record; it goes back to the cursor's own,
    // now empty, one.
    active = &cur;
    invalidateCaches();
    ahead.clear();
    db.reset();
    store.reset();
}

// Gives the locks back in the reverse order of taking them. No exception leaves this method,
// because open() calls it while handling another one and the destructor reaches it too. With the
// flags cleared, a repeated call unlocks nothing.
void Table::Private::releaseLocks()
{
    if (!db || !store)
        return;
    auto& locks = LockManager::instance();
    const QString f = db->folder();
    const QString key = store->key;
    try {
        if (writeLocked)
            locks.unlockTable(f, key, false);
        if (exclusiveLocked)
            locks.unlockTable(f, key, true);
        if (openRegistered)
            locks.leaveTable(f, key);
    } catch (...) {
        // Locks of a session end with it anyway.
    }
    writeLocked = exclusiveLocked = openRegistered = false;
}

bool Table::isActive() const
{
    return d->state != dsInactive;
}

void Table::setActive(bool active)
{
    if (active)
        open();
    else
        close();
}

TDataSetState Table::state() const
{
    return d->state;
}

void Table::lockTable(TLockType type)
{
    d->checkActive();
    // A read lock request does nothing beyond the check for an open table. Write locks are not
    // counted: after two calls, a single unlockTable() releases the lock.
    if (type != ltWriteLock || d->writeLocked)
        return;
    LockManager::instance().lockTable(d->folder(), d->store->key, false);
    d->writeLocked = true;
}

void Table::unlockTable(TLockType type)
{
    if (type != ltWriteLock || !d->writeLocked || !isActive())
        return;
    LockManager::instance().unlockTable(d->folder(), d->store->key, false);
    d->writeLocked = false;
}

void Table::flush()
{
    d->checkActive();
}

void Table::emptyTable()
{
    d->checkActive();
    d->checkCanModify();
    // This posts a pending edit first. If that post throws, the table is not emptied.
    checkBrowseMode();
    d->db->emptyTable(d->tableName);
}

void Table::databaseClosing()
{
    try {
        close();
    } catch (...) {
        // Reached when an event handler or a slot threw. If the exception came after the teardown,
        // as from afterClose, the state is already dsInactive and this returns immediately.
        d->closeSilently();
    }
}

// ---- Fields ----

Field* Table::Private::makeField(const QString& name, TFieldType type, int size, TFieldKind kind)
{
    owned.push_back(std::unique_ptr<Field>(new Field(q, name, type, size, kind)));
    return owned.back().get();
}

// Matches the stored columns to existing data fields by name, ignoring case, and reuses those
// Field objects, so pointers and handlers attached to them survive a close and open. Type, size
// and position are taken anew from the definition. Fields whose column has vanished are unbound,
// not deleted.
void Table::Private::bindFields()
{
    const auto& defs = store->def.fields;
    QVector<Field*> bound;
    bound.reserve(defs.size());
    for (int i = 0; i < defs.size(); ++i) {
        Field* f = nullptr;
        for (Field* existing : std::as_const(dataFields)) {
            if (existing->name_.compare(defs[i].name, Qt::CaseInsensitive) == 0) {
                f = existing;
                break;
            }
        }
        if (!f)
            f = makeField(defs[i].name, defs[i].type, defs[i].size, fkData);
        f->type_ = defs[i].type;
        f->size_ = defs[i].size;
        f->fieldNo_ = i + 1;
        f->slot_ = i;
        f->bound_ = true;
        bound << f;
    }
    for (Field* f : std::as_const(dataFields)) {
        if (!bound.contains(f))
            f->bound_ = false;
    }
    dataFields = bound;
    columnCount = int(defs.size());
    fields.clear();
    fieldByNameCache.clear();
    for (Field* f : std::as_const(dataFields))
        fields << f;
    // Slots index the values of a record: data fields first, then calculated ones, while lookup
    // fields get -1 because they are worked out on each read. With three columns, one lookup and
    // one calculated field, the data fields take 0 to 2, the calculated field takes 3 and
    // slotCount becomes 4. Elsewhere slotCount > columnCount therefore means that calculated
    // fields exist.
    int slot = columnCount;
    for (Field* f : std::as_const(extraFields)) {
        f->slot_ = f->kind_ == fkCalculated ? slot++ : -1;
        fields << f;
    }
    slotCount = slot;
    emptyRecord(cur);
}

const QList<Field*>& Table::fields() const
{
    return d->fields;
}

int Table::fieldCount() const
{
    return int(d->fields.size());
}

Field* Table::field(int index) const
{
    return d->fields.value(index);
}

Field* Table::findField(const QString& name) const
{
    // Callers ask for the same few names row after row; the scan runs once per spelling.
    if (const auto it = d->fieldByNameCache.constFind(name); it != d->fieldByNameCache.cend())
        return it.value();
    const QString n = name.trimmed();
    Field* found = nullptr;
    for (Field* f : std::as_const(d->fields)) {
        if (f->name_.compare(n, Qt::CaseInsensitive) == 0) {
            found = f;
            break;
        }
    }
    // A miss is cached as nullptr too, under the exact spelling asked for. Every change to
    // `fields` must therefore clear this cache, or a field added later would stay unfound.
    d->fieldByNameCache.insert(name, found);
    return found;
}

Field* Table::fieldByName(const QString& name) const
{
    Field* f = findField(name);
    if (!f)
        ThrowFieldNotFound(name);
    return f;
}

Field* Table::addLookupField(const QString& name, TFieldType type, int size, const QString& keyFields,
    Table* lookupTable, const QString& lookupKeyFields, const QString& lookupResultField)
{
    if (findField(name))
        throw EDatabaseError(QStringLiteral("Feld '%1' existiert bereits").arg(name), DbErrorCode::General);
    Field* f = d->makeField(name, type, size, fkLookup);
    f->keyFields_ = keyFields;
    f->lookupTable_ = lookupTable;
    f->lookupKeyFields_ = lookupKeyFields;
    f->lookupResultField_ = lookupResultField;
    d->extraFields << f;
    d->fields << f;
    // Needed even for a new name: the findField() check above has just cached nullptr for it.
    d->fieldByNameCache.clear();
    return f;
}

Field* Table::addCalculatedField(const QString& name, TFieldType type, int size)
{
    if (findField(name))
        throw EDatabaseError(QStringLiteral("Feld '%1' existiert bereits").arg(name), DbErrorCode::General);
    Field* f = d->makeField(name, type, size, fkCalculated);
    d->extraFields << f;
    d->fields << f;
    d->fieldByNameCache.clear();
    // On a closed table bindFields() assigns the slot at the next open. On an open one the field
    // takes the next free slot: with slotCount 4 it gets slot 4 and slotCount becomes 5. Rows
    // cached or read ahead were built with the old width, so they are dropped.
    if (isActive()) {
        f->slot_ = d->slotCount++;
        d->cur.values.resize(d->slotCount);
        d->invalidateCaches();
        d->ahead.clear();
    }
    return f;
}

QVariant Table::Private::recordValue(const Field* field, const TableRecord& rec) const
{
    if (!field->bound_ || state == dsInactive)
        return {};
    if (field->kind_ == fkLookup)
        return lookupValue(field, rec);
    // A record with too few values, such as the one rowRecord() returns for a row outside the
    // view, reads as null.
    if (field->slot_ < 0 || field->slot_ >= rec.values.size())
        return {};
    return rec.values[field->slot_];
}

QVariant Table::Private::lookupValue(const Field* field, const TableRecord& rec) const
{
    Table* lt = field->lookupTable_;
    if (!lt || !lt->isActive())
        return {};
    QVariantList keys;
    QString cacheKey;
    for (const auto& name : TableStore::splitFields(field->keyFields_)) {
        const Field* kf = q->findField(name);
        if (!kf)
            return {};
        const QVariant v = recordValue(kf, rec);
        // One null key value makes the whole lookup null, without asking the lookup table.
        if (v.isNull())
            return {};
        keys << v;
        // The separator keeps key lists apart that would otherwise join to the same text: "1","23"
        // and "12","3" would both give "123".
        cacheKey += v.toString() + QChar(0x1f);
    }
    if (keys.isEmpty())
        return {};
    // Cached results hold only for one view and one serial of the lookup table. Generation 2 with
    // serial 5 gives 2000011; a new view makes it 3000014, a higher serial 2000012, and either
    // difference empties this field's cache.
    const quint64 stamp = lt->d->viewGeneration * 1000003ull + (lt->d->store ? lt->d->store->serial() : 0);
    auto& cache = lookupCache[field];
    if (lookupStamp.value(field) != stamp) {
        cache.clear();
        lookupStamp[field] = stamp;
    }
    auto it = cache.constFind(cacheKey);
    if (it != cache.constEnd())
        return it.value();
    QVariant v;
    try {
        v = lt->lookup(field->lookupKeyFields_, keys, field->lookupResultField_);
    } catch (const EDatabaseError&) {
        // A refused read is no empty look-up: it is neither kept nor shown as one.
        PassOnRefusal();
        // Any other database error shows as null, and that null is cached until the stamp changes.
        v = QVariant();
    }
    if (cache.size() > 5000)
        cache.clear();
    cache.insert(cacheKey, v);
    return v;
}

QVariant Table::fieldValue(const Field* field) const
{
    return d->recordValue(field, *d->active);
}

// While editing, a data field's old value is the one kept in `old`; while inserting there is none,
// so it is null. Lookup and calculated fields keep no old value and give their current one.
QVariant Table::fieldOldValue(const Field* field) const
{
    if (field->kind_ != fkData || !field->bound_)
        return fieldValue(field);
    if (d->state == dsEdit && field->slot_ < d->old.size())
        return d->old[field->slot_];
    if (d->state == dsInsert)
        return {};
    return fieldValue(field);
}

// Writes to the active record in a fixed order: checks, conversion, range, onValidate, change
// marks, onChange, recalculation, signal. An exception up to and including onValidate leaves the
// value and the marks as they were; one from onChange does not take the value back.
void Table::setFieldValue(Field* field, const QVariant& value)
{
    if (!field->bound_ || d->state == dsInactive)
        throw EDatabaseError(
            QStringLiteral("Diese Operation ist bei einer geschlossenen Datenmenge nicht möglich"),
            DbErrorCode::General);
    if (field->kind_ == fkLookup)
        throw EDatabaseError(
            QStringLiteral("Feld '%1' kann nicht geändert werden").arg(field->name_), DbErrorCode::ReadOnly);
    // Calculated fields may also be written in dsCalcFields, where onCalcFields fills them. Data
    // fields may not, so a calculation cannot alter stored columns.
    if (field->kind_ == fkCalculated) {
        if (d->state != dsCalcFields && d->state != dsEdit && d->state != dsInsert)
            throw EDatabaseError(
                QStringLiteral("Datenmenge befindet sich nicht im Editier- oder Einfügemodus"),
                DbErrorCode::NotEditing);
    } else {
        if (d->state != dsEdit && d->state != dsInsert)
            throw EDatabaseError(
                QStringLiteral("Datenmenge befindet sich nicht im Editier- oder Einfügemodus"),
                DbErrorCode::NotEditing);
        if (field->readOnly_)
            throw EDatabaseError(QStringLiteral("Feld '%1' kann nicht geändert werden").arg(field->name_),
                DbErrorCode::ReadOnly);
    }
    TableRecord& rec = *d->active;
    if (field->slot_ < 0 || field->slot_ >= rec.values.size())
        return;
    QVariant v = ToFieldValue(field->type_, field->size_, value, field->name_);
    // The limits work as a pair, and both at 0 mean no range. With 0 and 100, 150 is refused while
    // null passes. Setting only a minimum of 5 with the maximum at 0 would refuse every value.
    if (!v.isNull() && (field->minValue_ != 0 || field->maxValue_ != 0)) {
        const double x = v.toDouble();
        if (x < field->minValue_ || x > field->maxValue_)
            throw EDatabaseError(
                QStringLiteral(
                    "%1 ist kein gültiger Wert für das Feld '%2'. Der erlaubte Bereich ist %3 bis %4")
                    .arg(QString::number(x, 'g', 15), field->name_,
                        QString::number(field->minValue_, 'g', 15),
                        QString::number(field->maxValue_, 'g', 15)),
                DbErrorCode::OutOfRange);
    }
    const QVariant previous = rec.values[field->slot_];
    // The value is stored before onValidate runs so that the handler reads the new value through
    // the field; if it throws, the previous one is put back.
    rec.values[field->slot_] = v;
    if (field->onValidate) {
        try {
            field->onValidate(*field);
        } catch (...) {
            rec.values[field->slot_] = previous;
            throw;
        }
    }
    // Only a write to the cursor's own record counts as an edit. During a calculation for another
    // row, `active` is that row's record, and the marks of the current row must not change.
    if (field->kind_ == fkData && &rec == &d->cur) {
        d->changed[field->slot_] = true;
        d->modified = true;
        // What the worker typed is the worker's until the program writes over it.
        if (field->slot_ < d->entered.size())
            d->entered[field->slot_] = false;
    }
    if (field->onChange)
        field->onChange(*field);
    if (&rec == &d->cur) {
        // The depth test stops recursion: onCalcFields itself writes through this method. Fields
        // written during a calculation are collected once each instead of being signalled one by
        // one.
        if (field->kind_ == fkData && onCalcFields && d->calcDepth == 0 && d->slotCount > d->columnCount)
            d->calcRecord(d->cur);
        if (d->calcDepth == 0)
            d->emitField(field);
        else if (!d->calcWritten.contains(field))
            d->calcWritten << field;
    }
}

// ---- Events and signals ----

void Table::Private::fire(const Notify& handler)
{
    // Exceptions pass through to the caller, which is how a handler fired ahead of a change can
    // stop it.
    if (handler)
        handler(*q);
}

void Table::Private::setState(TDataSetState s)
{
    // A held signal counts as a change. If the state goes from browse to edit and back while
    // controls are disabled, enabling them emits a single stateChanged with the final state.
    const bool change = state != s || pendState;
    state = s;
    if (!change)
        return;
    if (disabled > 0) {
        pendState = true;
        return;
    }
    pendState = false;
    emit q->stateChanged(int(s));
}

void Table::Private::emitLayout()
{
    if (disabled > 0) {
        pendLayout = true;
        return;
    }
    emit q->layoutChanged();
}

void Table::Private::emitCurrent()
{
    if (disabled > 0) {
        pendCurrent = true;
        return;
    }
    emit q->currentChanged(q->currentRow());
}

void Table::Private::emitData()
{
    if (disabled > 0) {
        pendData = true;
        return;
    }
    emit q->dataChanged();
}

void Table::Private::emitField(Field* field)
{
    if (disabled > 0) {
        // Held field changes are not remembered singly; they merge into one dataChanged when
        // controls are enabled.
        pendData = true;
        return;
    }
    emit q->fieldChanged(field);
}

void Table::disableControls()
{
    ++d->disabled;
}

void Table::enableControls()
{
    // An unmatched call is ignored, so the counter cannot go below zero. After two
    // disableControls() the first call here only lowers it to 1, and the second emits what is
    // pending. Each flag is cleared before its signal, so a slot that causes a new held signal
    // does not lose it.
    if (d->disabled == 0)
        return;
    if (--d->disabled > 0)
        return;
    if (d->pendState) {
        d->pendState = false;
        emit stateChanged(int(d->state));
    }
    if (d->pendLayout) {
        d->pendLayout = false;
        emit layoutChanged();
    }
    if (d->pendCurrent) {
        d->pendCurrent = false;
        emit currentChanged(currentRow());
    }
    if (d->pendData) {
        d->pendData = false;
        emit dataChanged();
    }
}

bool Table::controlsDisabled() const
{
    return d->disabled > 0;
}

// ---- Row access for grids ----

int Table::rowCount() const
{
    if (!isActive())
        return 0;
    d->ensureView();
    return int(d->rids.size()) + (d->state == dsInsert ? 1 : 0);
}

int Table::currentRow() const
{
    if (!isActive())
        return -1;
    if (d->state == dsInsert)
        return d->insertRow;
    return d->pos;
}

// The reference may point into the cursor's record, the row cache or the shared `uncalculated`
// record, and a later read can overwrite or drop it. Callers that run handlers or lookups while
// using it must take a copy.
const TableRecord& Table::Private::rowRecord(int row) const
{
    static const TableRecord none;
    int r = row;
    // The new row is not in `rids`, so the grid rows after it are shifted by one. With insertRow
    // 2, grid row 1 is rids[1], row 2 is the new record and row 3 is rids[2].
    if (state == dsInsert) {
        if (row == insertRow)
            return cur;
        if (row > insertRow)
            --r;
    }
    if (r < 0 || r >= int(rids.size()))
        return none;
    const qint64 rid = rids[size_t(r)];
    // The current row comes from the cursor's own record so that unposted values show, not the
    // stored ones in the cache.
    if (rid == cur.rid && (r == pos || state == dsEdit))
        return cur;
    auto* self = const_cast<Private*>(this);
    if (calcDepth > 0 && q->onCalcFields && slotCount > columnCount) {
        // Read during a calculation, the row's own calculation is held back: it must not be kept.
        self->readRecord(rid, self->uncalculated);
        return uncalculated;
    }
    const quint64 stamp = store->serial();
    if (rowCacheStamp != stamp) {
        rowCache.clear();
        rowCacheStamp = stamp;
    }
    auto it = rowCache.find(rid);
    if (it != rowCache.end())
        return it.value();
    // Checked before a block of up to 50 rows is added, so the cache can grow to about 2050 rows
    // before it is emptied as a whole.
    if (rowCache.size() > 2000)
        rowCache.clear();
    const_cast<Private*>(this)->cacheRowsFrom(r);
    it = rowCache.find(rid);
    if (it != rowCache.end())
        return it.value();
    // An onCalcFields that wrote to the table emptied the cache meanwhile.
    TableRecord rec;
    self->readRecord(rid, rec);
    self->calcRecord(rec);
    return rowCache.insert(rid, rec).value();
}

void Table::Private::cacheRowsFrom(int r)
{
    // A grid asks for the rows of a screen one by one: they are read together, in one statement
    // and one shared lock of the file instead of one each.
    constexpr int kScreenRows = 50;
    // Near the end the block is shorter: from row 480 of 500, 20 rows are considered. Those
    // already cached are not read again.
    const int end = std::min(int(rids.size()), r + kScreenRows);
    QVector<qint64> wanted;
    wanted.reserve(end - r);
    for (int i = r; i < end; ++i) {
        const qint64 rid = rids[size_t(i)];
        if (!rowCache.contains(rid))
            wanted.append(rid);
    }
    // Asks for the columns 0, 1, 2 and so on, so that stored[i] belongs to field definition i.
    QVector<int> columns(columnCount);
    std::iota(columns.begin(), columns.end(), 0);
    QHash<qint64, TableRecord> read;
    read.reserve(wanted.size());
    backend().readColumnsOfRows(store->shape, columns, wanted.constData(), int(wanted.size()),
        [&](qint64 rid, const QVector<QVariant>& stored) {
            TableRecord& rec = read[rid];
            rec.rid = rid;
            rec.values.resize(slotCount);
            for (int i = 0; i < columnCount; ++i)
                rec.values[i] = FromStored(store->def.fields[i].type, stored[i]);
        });
    const quint64 stamp = store->serial();
    for (const qint64 rid : std::as_const(wanted)) {
        TableRecord& rec = read[rid];
        // A row the statement did not return gets a fresh record here, with a negative id. It is
        // cached as empty and marked missing, so it is not searched for again on each repaint.
        if (rec.rid < 0) {
            emptyRecord(rec);
            rec.rid = rid;
            rec.missing = true;
        }
        calcRecord(rec);
        // calcRecord() runs program code that may write to the table. The remaining rows were read
        // under the old serial, and keeping them would mix outdated values into the cache.
        if (rowCacheStamp != store->serial() || store->serial() != stamp)
            return; // written meanwhile: the rest is read again when asked for
        rowCache.insert(rid, rec);
    }
}

QVariant Table::valueAt(int row, int fieldIndex) const
{
    // An index out of range gives nullptr here, and so a null value instead of an error.
    const Field* f = d->fields.value(fieldIndex);
    if (!f || !isActive())
        return {};
    d->ensureView();
    if (f->kind_ != fkLookup)
        return d->recordValue(f, d->rowRecord(row));
    // A lookup may read rows of this very table: work on a copy of the cached row.
    const TableRecord rec = d->rowRecord(row);
    return d->recordValue(f, rec);
}

QString Table::displayTextAt(int row, int fieldIndex) const
{
    Field* f = d->fields.value(fieldIndex);
    if (!f || !isActive())
        return {};
    d->ensureView();
    // onGetText may ask for other rows; the copy stays valid meanwhile.
    TableRecord rec = d->rowRecord(row);
    // While this scope lives, fieldValue() reads from `rec`, so the one Field object can format
    // any row without moving the cursor.
    Private::ActiveScope scope(d.get(), &rec, d->state);
    return f->displayText();
}

bool Table::isNullAt(int row, int fieldIndex) const
{
    return valueAt(row, fieldIndex).isNull();
}

void Table::moveToRow(int row)
{
    if (!isActive() || row == currentRow())
        return;
    // Rows count from 0 and record numbers from 1: row 4 is record 5.
    setRecNo(row + 1);
}

// Reads from the store, not from the cursor's record: a row being edited comes with its stored
// values, and a row being inserted is not included.
std::vector<QVector<QVariant>> Table::readRows(int fromRow, int count, const QVector<const Field*>& fields)
{
    d->checkActive();
    d->ensureView();
    QVector<int> columns;
    QVector<TFieldType> types;
    for (const Field* f : fields) {
        if (!f || f->table_ != this || f->kind_ != fkData || f->slot_ < 0 || f->slot_ >= d->columnCount)
            throw EDatabaseError(QStringLiteral("Das Feld %1 ist kein Datenfeld der Tabelle %2.")
                                     .arg(f ? f->fieldName() : QString(), d->tableName),
                DbErrorCode::FieldNotFound);
        columns << f->slot_;
        types << d->store->def.fields[f->slot_].type;
    }
    // Out-of-range requests are cut down, not refused. With 1000 rows, 990 and a count of 50 give
    // the last 10; a start of 1200 gives none, and a negative start begins at 0.
    const int first = qBound(0, fromRow, int(d->rids.size()));
    const int n = qBound(0, count, int(d->rids.size()) - first);
    // Where each id stands in the view's rows; the store hands the rows back in its own order.
    std::vector<std::pair<qint64, int>> places;
    places.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        places.emplace_back(d->rids[size_t(first + i)], i);
    std::sort(places.begin(), places.end());
    std::vector<QVector<QVariant>> rows(static_cast<size_t>(n));
    std::vector<bool> found(static_cast<size_t>(n), false);
    d->backend().readColumnsOfRows(d->store->shape, columns, d->rids.data() + first, n,
        [&](qint64 rid, const QVector<QVariant>& stored) {
            // Places are never negative, so the pair (rid, 0) sorts at or before the entry of that
            // id and the search lands on it if it exists.
            const auto at = std::lower_bound(places.begin(), places.end(), std::make_pair(rid, 0));
            if (at == places.end() || at->first != rid)
                return;
            QVector<QVariant>& row = rows[size_t(at->second)];
            row.resize(columns.size());
            for (int i = 0; i < columns.size(); ++i)
                row[i] = FromStored(types[i], stored[i]);
            found[size_t(at->second)] = true;
        });
    // Closes the gaps of rows not found while keeping view order, so an index in the result need
    // not match the row number. If rows 0 to 4 are asked for and row 2 is gone, entry 2 holds row
    // 3.
    std::vector<QVector<QVariant>> kept;
    kept.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        if (found[size_t(i)])
            kept.push_back(std::move(rows[size_t(i)]));
    return kept;
}
