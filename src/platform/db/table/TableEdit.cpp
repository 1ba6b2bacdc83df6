// Editing a Table: insert, edit, post, cancel, delete, with record locks and events.
#include "platform/db/locks/LockManager.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/TableChanges.h"
#include "platform/db/table/TablePrivate.h"
#include "platform/db/table/TableWriteWatch.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/StoredValue.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace
{

[[noreturn]] void readOnlyError()
{
    throw EDatabaseError(QStringLiteral("Eine schreibgeschützte Datenmenge kann nicht geändert werden"),
        DbErrorCode::ReadOnly);
}

bool SameStored(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull() && a.typeId() == b.typeId();
    return a.typeId() == b.typeId() && a == b;
}

[[noreturn]] void deletedError()
{
    throw EDatabaseError(
        QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer gelöscht."),
        DbErrorCode::RecordDeleted);
}

} // namespace

void Table::Private::checkCanModify() const
{
    checkActive();
    if (readOnly)
        readOnlyError();
}

bool Table::Private::multiUser() const
{
    return SessionRegistry::instance().isStarted();
}

void Table::Private::checkWriteLock()
{
    if (multiUser() && !db->writeCheckedInTransaction(store->key))
        db->checkWritable({tableName});
}

void Table::Private::operation(const std::function<void()>& op, const ErrorNotify& handler)
{
    for (;;) {
        try {
            op();
            return;
        } catch (const EDatabaseError& e) {
            TDataAction action = daFail;
            if (handler)
                handler(*q, e, action);
            if (action == daFail)
                throw;
            if (action == daAbort)
                throw EAbort();
        }
    }
}

bool Table::Private::readInRunningTx(const TableRecord& rec) const
{
    return rec.readTx != 0 && !rec.missing && db->inTransaction() && rec.readTx == db->transactionSerial()
        && rec.readSerial == store->serial();
}

QList<Field*> Table::Private::changedByOtherProgram(const TableRecord& shown) const
{
    QList<Field*> differ;
    if (shown.rid != cur.rid || shown.missing || cur.missing)
        return differ;
    const auto& defs = store->def.fields;
    for (int i = 0; i < columnCount; ++i) {
        const auto stored
            = [&](const QVariant& v) { return v.isValid() ? ToStored(defs[i].type, v) : QVariant(); };
        if (!SameStored(stored(shown.values.value(i)), stored(cur.values.value(i))))
            differ << dataFields[i];
    }
    if (differ.isEmpty())
        return differ;
    const quint64 knownAt
        = postedRid == cur.rid ? std::max(shown.readSerial, postedSerial) : shown.readSerial;
    std::vector<const TableChanges::Change*> since;
    const bool ownWrite = !store->changes->changesSince(knownAt, since)
        || std::any_of(
            since.begin(), since.end(), [&](const TableChanges::Change* c) { return c->rid == cur.rid; });
    return ownWrite ? QList<Field*>() : differ;
}

void Table::Private::unlockRecord()
{
    if (!recordLocked)
        return;
    recordLocked = false;
    try {
        if (db && store)
            LockManager::instance().unlockRecord(folder(), store->key, lockedRid);
    } catch (...) {
        // The lock ends with the session at the latest.
    }
    lockedRid = -1;
}

void Table::Private::removeRid(qint64 rid)
{
    const int i = indexOfRid(rid);
    if (i >= 0)
        rids.erase(rids.begin() + i);
}

QList<Field*> Table::changedElsewhere() const
{
    return d->changedElsewhere;
}

bool Table::isModified() const
{
    // A new row is changed once a value differs from its defaults: a write of the value it holds
    // (a proposal equal to the default) leaves it untouched, so it is dropped, not posted.
    if (d->modified && d->state == dsInsert)
        return d->cur.values.mid(0, d->columnCount) != d->started;
    return d->modified;
}

QList<Field*> Table::writtenFields() const
{
    QList<Field*> written;
    if (d->state != dsEdit && d->state != dsInsert)
        return written;
    const auto& defs = d->store->def.fields;
    for (int i = 0; i < d->columnCount; ++i) {
        const auto stored
            = [&](const QVariant& v) { return v.isValid() ? ToStored(defs[i].type, v) : QVariant(); };
        const QVariant now = stored(d->cur.values.value(i));
        if (d->state == dsInsert ? !SameStored(now, stored(d->started.value(i)))
                                 : d->changed.value(i) && !SameStored(now, stored(d->old.value(i))))
            written << d->dataFields[i];
    }
    return written;
}

void Table::noteEntered(const Field* field)
{
    if ((d->state != dsEdit && d->state != dsInsert) || !field || field->dataSet() != this
        || field->fieldKind() != fkData)
        return;
    const int i = int(d->dataFields.indexOf(const_cast<Field*>(field)));
    if (i >= 0 && i < d->entered.size())
        d->entered[i] = true;
}

QList<Field*> Table::enteredFields() const
{
    QList<Field*> entered;
    for (Field* f : writtenFields()) {
        const int i = int(d->dataFields.indexOf(f));
        if (d->entered.value(i))
            entered << f;
    }
    return entered;
}

void Table::checkBrowseMode()
{
    d->checkActive();
    if (d->state != dsEdit && d->state != dsInsert)
        return;
    emit updateRecordRequested();
    if (isModified())
        post();
    else
        cancel();
}

void Table::append()
{
    d->checkCanModify();
    checkBrowseMode();
    d->ensureView();
    d->fire(beforeInsert);
    d->fire(beforeScroll);
    d->startNewRecord(int(d->rids.size()), true);
}

void Table::insert()
{
    d->checkCanModify();
    checkBrowseMode();
    d->ensureView();
    d->fire(beforeInsert);
    d->fire(beforeScroll);
    d->startNewRecord(d->pos < 0 ? 0 : d->pos, false);
}

// An empty record at insertRow in insert state, with the master's key and the new-record defaults;
// when OnNewRecord refuses, the cursor is back on its row in browse state.
void Table::Private::startNewRecord(int row, bool atEnd)
{
    const int oldPos = pos;
    insertRow = row;
    emptyRecord(cur);
    old.clear();
    changed.fill(false, columnCount);
    entered.fill(false, columnCount);
    modified = false;
    eof = atEnd;
    bof = false;
    setState(dsInsert);
    try {
        // A detail row belongs to the master's current row.
        if (masterLinked && !masterBlocked) {
            for (int i = 0; i < appliedMasterValues.size() && i < order.size(); ++i)
                dataFields[order[i].column]->setValue(appliedMasterValues[i]);
        }
        fire(q->onNewRecord);
    } catch (...) {
        pos = oldPos;
        insertRow = -1;
        modified = false;
        setState(dsBrowse);
        loadCurrent();
        emitCurrent();
        emitData();
        throw;
    }
    modified = false;
    started = cur.values.mid(0, columnCount);
    emitLayout();
    emitCurrent();
    emitData();
    fire(q->afterInsert);
    fire(q->afterScroll);
}

void Table::appendRecord(const QVariantList& values)
{
    append();
    try {
        for (int i = 0; i < values.size() && i < d->dataFields.size(); ++i)
            d->dataFields[i]->setValue(values[i]);
        post();
    } catch (...) {
        if (d->state == dsInsert)
            cancel();
        throw;
    }
}

void Table::edit()
{
    d->checkActive();
    if (d->state == dsEdit || d->state == dsInsert)
        return;
    d->checkCanModify();
    d->ensureView();
    if (d->rids.empty()) {
        insert();
        return;
    }
    d->fire(beforeEdit);
    const qint64 rid = d->cur.rid;
    d->changedElsewhere.clear();
    d->operation(
        [&] {
            LockManager::instance().lockRecord(d->folder(), d->store->key, rid);
            d->recordLocked = true;
            d->lockedRid = rid;
            // The row as stored now, not as this cursor read it earlier; unless it was read in the
            // running transaction (whose file lock keeps other programs out) and nothing of this
            // process wrote the table since.
            if (!d->readInRunningTx(d->cur)) {
                const TableRecord shown = d->cur;
                d->readRecord(rid, d->cur);
                d->changedElsewhere = d->changedByOtherProgram(shown);
            }
            if (d->cur.missing) {
                d->unlockRecord();
                d->removeRid(rid);
                d->loadCurrent();
                d->emitLayout();
                d->emitCurrent();
                d->emitData();
                deletedError();
            }
            d->calcRecord(d->cur);
        },
        onEditError);
    d->old = d->cur.values;
    d->changed.fill(false, d->columnCount);
    d->entered.fill(false, d->columnCount);
    d->modified = false;
    d->setState(dsEdit);
    d->emitData();
    d->fire(afterEdit);
}

void Table::Private::doPost()
{
    for (Field* f : std::as_const(dataFields)) {
        if (f->required_ && cur.values.value(f->slot_).isNull())
            throw EDatabaseError(
                QStringLiteral("Feld '%1' muss einen Wert haben").arg(f->name_), DbErrorCode::General);
    }
    // Lock check and write are one step: the file's write lock is taken first, so no other
    // program can lock the table in between.
    // A handler inside the write gets a savepoint of its own, so a refused write takes its
    // writes back.
    const bool watched = TableWriteWatched(*db, store->key);
    std::optional<Transaction> own;
    if (!db->inTransaction() || watched)
        own.emplace(*db);
    checkWriteLock();
    if (watched)
        RunTableWriteWatches(*db, store->key, *q, false);
    const auto& defs = store->def.fields;
    // A view that was up to date stays so: the posted row is placed in it right here.
    const bool fresh = viewValid && viewSerial == store->serial();
    // So does the remembered key of the view's last row, unless that row is the one written.
    const bool lastKeyFresh = lastKeyRid >= 0 && lastKeyStamp == store->serial();
    if (state == dsInsert) {
        // The buffer serves one row after the other, so a run of appends allocates none.
        QVector<QVariant>& values = insertValues;
        values.resize(columnCount);
        QVector<int> autoInc;
        for (int i = 0; i < columnCount; ++i) {
            if (defs[i].type == ftAutoInc) {
                autoInc << i;
                values[i] = QVariant();
            } else {
                const QVariant& v = cur.values[i];
                values[i] = v.isValid() ? ToStored(defs[i].type, v) : QVariant();
            }
        }
        const qint64 rid = backend().insertRow(store->shape, values, autoInc);
        db->rowInserted(*store, rid);
        if (lastKeyFresh)
            lastKeyStamp = store->serial();
        // The buffer holds what was written; only the engine's numbers are read back.
        QVector<QVariant> filled;
        const bool numbered = !autoInc.isEmpty() && backend().readColumns(store->shape, autoInc, rid, filled);
        if (own)
            own->commit();
        cur.rid = rid;
        cur.missing = false;
        postedRid = rid;
        postedSerial = store->serial();
        if (numbered) {
            for (int i = 0; i < autoInc.size(); ++i)
                cur.values[autoInc[i]] = FromStored(defs[autoInc[i]].type, filled[i]);
        }
        calcRecord(cur);
        placeRow(rid, true, {});
        if (fresh)
            viewSerial = store->serial();
        return;
    }
    QVector<int> cols;
    QVector<QVariant> values;
    bool anyChanged = false;
    for (int i = 0; i < columnCount; ++i) {
        if (!changed.value(i))
            continue;
        anyChanged = true;
        QVariant stored = ToStored(defs[i].type, cur.values[i]);
        // A value set to what the row holds already is not written, so its indexes stay as they are.
        if (i < old.size() && SameStored(stored, ToStored(defs[i].type, old[i])))
            continue;
        cols << i;
        values << std::move(stored);
    }
    const qint64 rid = cur.rid;
    if (cols.isEmpty() && anyChanged) {
        // Nothing to write, but a row deleted meanwhile is still reported.
        QVector<QVariant> probe;
        if (!backend().readColumns(store->shape, {0}, rid, probe))
            deletedError();
    }
    if (!cols.isEmpty()) {
        if (!backend().updateRow(store->shape, rid, cols, values))
            deletedError();
        db->rowUpdated(*store, rid, cols);
        if (lastKeyFresh && rid != lastKeyRid)
            lastKeyStamp = store->serial();
    }
    postedRid = rid;
    postedSerial = store->serial();
    if (own)
        own->commit();
    calcRecord(cur);
    placeRow(rid, false, cols);
    if (fresh)
        viewSerial = store->serial();
}

// Puts a posted row where the view's order wants it, or takes it out when it no longer belongs.
void Table::Private::placeRow(qint64 rid, bool inserted, const QVector<int>& changedColumns)
{
    bool affects = inserted || (filtered && q->onFilterRecord);
    for (int c : changedColumns)
        affects = affects || viewColumns.contains(c);
    if (!affects) {
        const int i = indexOfRid(rid);
        if (i >= 0)
            pos = i;
        return;
    }
    if (!viewValid) {
        computeView();
        reposition(rid, &cur);
        if (pos >= 0 && rids[size_t(pos)] != rid)
            loadCurrent();
        return;
    }
    // A row whose order fields stayed as they were keeps its place in the order.
    int kept = -1;
    if (!inserted) {
        kept = indexOfRid(rid);
        if (kept >= 0)
            rids.erase(rids.begin() + kept);
        for (int c : changedColumns) {
            for (const auto& t : order)
                kept = t.column == c ? -1 : kept;
        }
    }
    const bool belongs = passesView(rid, &cur);
    const QVector<QVariant> key = keyOfRecord(cur);
    const int p = kept >= 0 ? kept : lowerBound(key, int(order.size()), false, rid);
    if (belongs) {
        rids.insert(rids.begin() + p, rid);
        pos = p;
        if (p + 1 == int(rids.size())) {
            lastKeyRid = rid;
            lastKey = key;
            lastKeyStamp = store->serial();
        }
    } else {
        pos = qMin(p, int(rids.size()) - 1);
        loadCurrent();
    }
    ++viewGeneration;
}

void Table::post()
{
    d->checkActive();
    if (d->state != dsEdit && d->state != dsInsert)
        return;
    emit updateRecordRequested();
    d->fire(beforePost);
    const bool wasInsert = d->state == dsInsert;
    const int rowsBefore = int(d->rids.size());
    d->operation([&] { d->doPost(); }, onPostError);
    d->unlockRecord();
    d->insertRow = -1;
    d->modified = false;
    d->eof = d->bof = false;
    d->setState(dsBrowse);
    if (wasInsert || rowsBefore != int(d->rids.size()))
        d->emitLayout();
    d->emitCurrent();
    d->emitData();
    d->fire(afterPost);
}

void Table::cancel()
{
    d->checkActive();
    if (d->state != dsEdit && d->state != dsInsert)
        return;
    d->fire(beforeCancel);
    const bool wasInsert = d->state == dsInsert;
    if (wasInsert)
        d->db->giveBackDrawnIds(d->store->key, [this](const QString& field) {
            const Field* f = findField(field);
            return f ? f->value() : QVariant();
        });
    d->unlockRecord();
    d->insertRow = -1;
    d->modified = false;
    d->setState(dsBrowse);
    d->loadCurrent();
    d->eof = d->bof = d->rids.empty();
    if (wasInsert)
        d->emitLayout();
    d->emitCurrent();
    d->emitData();
    d->fire(afterCancel);
}

void Table::deleteRecord()
{
    d->checkActive();
    if (d->state == dsInsert) {
        cancel();
        return;
    }
    d->ensureView();
    if (d->rids.empty() || d->pos < 0)
        throw EDatabaseError(QStringLiteral("Diese Operation ist bei einer leeren Datenmenge nicht möglich"),
            DbErrorCode::General);
    if (d->readOnly)
        readOnlyError();
    d->fire(beforeDelete);
    d->fire(beforeScroll);
    const qint64 rid = d->cur.rid;
    const bool fresh = d->viewValid && d->viewSerial == d->store->serial();
    d->operation(
        [&] {
            const bool watched = TableWriteWatched(*d->db, d->store->key);
            std::optional<Transaction> own; // as in a post: lock check and write in one step
            if (!d->db->inTransaction() || watched)
                own.emplace(*d->db);
            d->checkWriteLock();
            const bool ownLock = d->recordLocked && d->lockedRid == rid;
            if (!ownLock)
                LockManager::instance().lockRecord(d->folder(), d->store->key, rid);
            try {
                if (watched)
                    RunTableWriteWatches(*d->db, d->store->key, *this, true);
                d->backend().deleteRow(d->store->shape, rid); // a row already gone counts as deleted
                if (own)
                    own->commit();
            } catch (...) {
                if (!ownLock)
                    LockManager::instance().unlockRecord(d->folder(), d->store->key, rid);
                throw;
            }
            if (!ownLock)
                LockManager::instance().unlockRecord(d->folder(), d->store->key, rid);
        },
        onDeleteError);
    d->db->rowDeleted(*d->store, rid);
    if (fresh)
        d->viewSerial = d->store->serial();
    d->unlockRecord();
    d->modified = false;
    d->removeRid(rid);
    d->rowCache.remove(rid);
    ++d->viewGeneration;
    if (d->pos >= int(d->rids.size()))
        d->pos = int(d->rids.size()) - 1;
    d->loadCurrent();
    d->eof = d->bof = false;
    if (d->rids.empty())
        d->eof = d->bof = true;
    d->setState(dsBrowse);
    for (Table* other : d->db->openTables()) {
        if (other != this && other->isActive() && other->d->store == d->store)
            other->rowDeletedElsewhere(rid);
    }
    d->emitLayout();
    d->emitCurrent();
    d->emitData();
    d->fire(afterDelete);
    d->fire(afterScroll);
}
