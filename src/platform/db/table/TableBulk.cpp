// What a Table offers runs over many rows beside its cursor.
#include "platform/db/table/TableChanges.h"
#include "platform/db/table/TablePrivate.h"
#include "platform/db/values/StoredValue.h"

#include <numeric>

// Both ends are clamped to the view: of 10 rows, fromRow 8 and count 5 give the last two, and a
// negative count gives none.
std::vector<qint64> Table::rowIdsAt(int fromRow, int count)
{
    d->checkActive();
    d->ensureView();
    const int first = qBound(0, fromRow, int(d->rids.size()));
    const int n = qBound(0, count, int(d->rids.size()) - first);
    return std::vector<qint64>(d->rids.begin() + first, d->rids.begin() + first + n);
}

// Replaces the earlier set, even when rowIds is empty. takeAhead later hands these records out one
// by one.
void Table::readAhead(const QVector<qint64>& rowIds)
{
    d->checkActive();
    d->ahead.clear();
    if (rowIds.isEmpty())
        return;
    QVector<int> columns(d->columnCount);
    std::iota(columns.begin(), columns.end(), 0);
    SqlBackend& store = d->backend();
    // A commit of another program between the two counts may have come before or after the read.
    const qint64 commits = store.othersCommitCount();
    QHash<qint64, TableRecord> read;
    read.reserve(rowIds.size());
    store.readColumnsOfRows(d->store->shape, columns, rowIds.constData(), int(rowIds.size()),
        [&](qint64 rid, const QVector<QVariant>& stored) {
            TableRecord& rec = read[rid];
            rec.rid = rid;
            // Slots from columnCount up stay invalid; only stored columns are filled here.
            rec.values.resize(d->slotCount);
            for (int i = 0; i < d->columnCount; ++i)
                rec.values[i] = FromStored(d->store->def.fields[i].type, stored[i]);
        });
    // The rows may mix two states, so none are kept and ahead stays empty.
    if (store.othersCommitCount() != commits)
        return;
    d->ahead = std::move(read);
    d->aheadSerial = d->store->serial();
    d->aheadCommits = commits;
    d->aheadCheckedTx = 0;
}

bool Table::Private::takeAhead(qint64 rid, TableRecord& rec)
{
    // Outside a transaction another program could commit right after the check, so the row would
    // not be known to be current.
    if (ahead.isEmpty() || !db->inTransaction())
        return false;
    // The rows this process wrote since are read again.
    if (store->serial() != aheadSerial) {
        std::vector<const TableChanges::Change*> changes;
        // Without a complete list of changes no row can be told to be current, so the whole set
        // goes.
        if (!store->changes->changesSince(aheadSerial, changes)) {
            ahead.clear();
            return false;
        }
        for (const TableChanges::Change* c : changes)
            ahead.remove(c->rid);
        // The next call then looks only at later changes.
        aheadSerial = store->serial();
    }
    // Nobody else commits while this transaction runs: one look per transaction.
    if (aheadCheckedTx != db->transactionSerial()) {
        if (backend().othersCommitCount() != aheadCommits) {
            ahead.clear();
            return false;
        }
        aheadCheckedTx = db->transactionSerial();
    }
    const auto it = ahead.find(rid);
    if (it == ahead.end())
        return false;
    // Each record is handed out once; a second request for the row returns false.
    rec = std::move(it.value());
    ahead.erase(it);
    // With these stamps readInRunningTx accepts the record, so edit need not read the row again
    // after locking it.
    rec.readTx = db->transactionSerial();
    rec.readSerial = store->serial();
    return true;
}
