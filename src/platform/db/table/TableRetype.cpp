// A typed row given back after the larger write that took its post along was undone.
#include "platform/db/locks/LockManager.h"
#include "platform/db/table/TablePrivate.h"

#include <algorithm>

Table::TypedRow Table::typedRow() const
{
    TypedRow row;
    // Outside edit and insert nothing is being typed, so the row goes back as constructed.
    if (d->state != dsEdit && d->state != dsInsert)
        return row;
    row.state = d->state;
    row.rowId = d->cur.rid;
    row.pos = d->pos;
    row.insertRow = d->insertRow;
    row.eof = d->eof;
    row.modified = d->modified;
    row.values = d->cur.values;
    row.started = d->started;
    row.changed = d->changed;
    row.entered = d->entered;
    return row;
}

bool Table::retype(const TypedRow& row)
{
    d->checkActive();
    if (d->state != dsBrowse || (row.state != dsEdit && row.state != dsInsert))
        return false;
    d->ensureView();
    const int rows = int(d->rids.size());
    if (row.state == dsEdit) {
        const int i = d->indexOfRid(row.rowId);
        if (i < 0)
            return false;
        d->pos = i;
        // The lock's release went with the undone write; taken anew only when it did not.
        if (!LockManager::instance().reclaimRecord(d->folder(), d->store->key, row.rowId))
            LockManager::instance().lockRecord(d->folder(), d->store->key, row.rowId);
        d->recordLocked = true;
        d->lockedRid = row.rowId;
        d->readRecord(row.rowId, d->cur);
        if (d->cur.missing) {
            d->unlockRecord();
            d->loadCurrent();
            return false;
        }
        // `old` is copied before the typed values go on top, so it holds the row as stored now,
        // not as it was when typing began.
        d->old = d->cur.values;
        // Only what was typed goes back over the row as stored now.
        for (int c = 0; c < d->columnCount && c < row.changed.size(); ++c) {
            // With changed = {false, true} column 0 keeps the value just read and column 1 gets
            // the typed one.
            if (row.changed[c])
                d->cur.values[c] = row.values.value(c);
        }
        d->calcRecord(d->cur);
        d->bof = d->eof = false;
    } else {
        // Rows may have gone meanwhile: with 3 rows left a `pos` of 5 becomes 2, while `insertRow`
        // may reach 3, the place after the last row.
        d->pos = rows == 0 ? -1 : std::clamp(row.pos, 0, rows - 1);
        d->insertRow = std::clamp(row.insertRow, 0, rows);
        d->emptyRecord(d->cur);
        d->cur.values = row.values;
        d->old.clear();
        d->started = row.started;
        d->eof = row.eof;
        d->bof = false;
    }
    d->changed = row.changed;
    d->entered = row.entered;
    d->modified = row.modified;
    // Position, record and flags are complete before the state changes and the listeners are told.
    d->setState(row.state);
    d->emitLayout();
    d->emitCurrent();
    d->emitData();
    return true;
}

bool RetypeAfterUndo(Table& table, const Table::TypedRow& row)
{
    // If the row cannot be given back, a table in browse state is read anew instead. A database
    // error in either step ends as false; other exceptions pass through.
    try {
        if (table.retype(row))
            return true;
        if (table.isActive() && table.state() == dsBrowse)
            table.refresh();
    } catch (const EDatabaseError&) {
    }
    return false;
}
