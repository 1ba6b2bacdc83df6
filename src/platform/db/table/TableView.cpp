// The rows a Table shows: order, range, filter and master link, navigation and searching.
#include "platform/db/table/TablePrivate.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/StoredValue.h"

#include <algorithm>
#include <utility>

namespace
{

[[noreturn]] void closedError()
{
    throw EDatabaseError(
        QStringLiteral("Diese Operation ist bei einer geschlossenen Datenmenge nicht möglich"),
        DbErrorCode::General);
}

} // namespace

void Table::Private::checkActive() const
{
    if (state == dsInactive)
        closedError();
}

// Also makes `lastKeyRid` match no row, so that keyOfRow() goes back to the store. The rows in
// `ahead` are not dropped here; rowsRolledBack() clears them itself.
void Table::Private::invalidateCaches()
{
    rowCache.clear();
    lookupCache.clear();
    lookupStamp.clear();
    lastKeyRid = -1;
    ++viewGeneration;
}

void Table::Private::resolveOrder()
{
    // Field names win over an index name. An unknown field throws out of fieldsOrder() before
    // `order` is assigned.
    if (!indexFieldNames.trimmed().isEmpty()) {
        order = store->fieldsOrder(indexFieldNames);
        return;
    }
    auto o = store->indexOrder(indexName);
    if (!o) {
        if (!indexName.isEmpty())
            throw EDatabaseError(
                QStringLiteral("Index '%1' existiert nicht.").arg(indexName), DbErrorCode::IndexNotFound);
        order.clear(); // no primary index: order of insertion
        return;
    }
    order = *o;
}

// Brings a caller's value into the form the store holds, first as a value of the field's type and
// then as a stored one, so that it can be compared with stored keys. A value the field cannot take
// ends in an EDatabaseError, which buildQuery() catches for master values.
QVariant Table::Private::storedKeyValue(int column, const QVariant& value) const
{
    const TFieldDef& f = store->def.fields[column];
    return ToStored(f.type, ToFieldValue(f.type, 0, value, f.name));
}

// Without an open master the list is empty and not blocked. A null master value blocks the link
// but the remaining values are still collected, so "A;B" with a null B gives two values and
// blocked = true; an unknown field stops at once.
QVariantList Table::Private::currentMasterValues(bool& blocked) const
{
    blocked = false;
    QVariantList values;
    if (!master || !master->isActive())
        return values;
    const QStringList names = TableStore::splitFields(masterFields);
    for (const auto& n : names) {
        const Field* f = master->findField(n);
        if (!f) {
            blocked = true;
            return values;
        }
        const QVariant v = f->value();
        if (v.isNull())
            blocked = true;
        values << v;
    }
    return values;
}

// Derives the store query from order, range, master link and filter, and must run again when one
// of them changes. On the way it collects `viewColumns`, by which syncView() decides whether an
// updated row can have changed its place or membership.
void Table::Private::buildQuery()
{
    query = ViewQuery();
    query.shape = &store->shape;
    query.order = order;
    viewColumns.clear();
    for (const auto& t : order)
        viewColumns.insert(t.column);
    masterBlocked = false;

    if (hasRange && !order.isEmpty()) {
        auto side = [&](const QVariantList& vals) {
            KeyCondition c;
            // A null ends the side, because later terms count only once the earlier ones are
            // given: [5, null, 7] limits the first term alone. Values beyond the order's terms are
            // ignored.
            for (int i = 0; i < vals.size() && i < order.size(); ++i) {
                if (vals[i].isNull())
                    break;
                c.terms << order[i];
                c.values << storedKeyValue(order[i].column, vals[i]);
            }
            return c;
        };
        KeyCondition lo = side(rangeStart);
        KeyCondition hi = side(rangeEnd);
        // A descending index lists its range from the high key down.
        if (order.first().descending && !lo.terms.isEmpty() && !hi.terms.isEmpty()) {
            // Only the terms both sides have are compared. On a descending index a start of 10 and
            // an end of 3 compare as -1, so they are swapped to at least 3 and at most 10; a start
            // of 3 and an end of 10 stay as they are.
            const int n = int(qMin(lo.values.size(), hi.values.size()));
            // compareKeys follows the index direction; the conditions are plain values.
            if (compareKeys(QVector<QVariant>(lo.values.begin(), lo.values.end()),
                    QVector<QVariant>(hi.values.begin(), hi.values.end()), n, true)
                < 0)
                std::swap(lo, hi);
        }
        lo.op = KeyCondition::AtLeast;
        hi.op = KeyCondition::AtMost;
        for (auto& c : {lo, hi}) {
            // A side without values leaves the range open there: start [5] with an empty end gives
            // only the condition "at least 5".
            if (c.terms.isEmpty())
                continue;
            for (auto& t : c.terms)
                viewColumns.insert(t.column);
            query.keys << c;
        }
    }

    masterLinked = false;
    if (master && master->isActive() && !masterFields.trimmed().isEmpty()) {
        bool blocked = false;
        const QVariantList values = currentMasterValues(blocked);
        // Kept so that masterChanged() can tell a real move of the master from a repeated signal.
        appliedMasterValues = values;
        masterLinked = true;
        // Master values are matched to the order's terms by position, the first field to the first
        // term, so "A;B" needs an order of at least two terms.
        if (values.size() > order.size())
            throw EDatabaseError(
                QStringLiteral("Die Detailtabelle %1 hat keinen Index für die Verknüpfung mit %2.")
                    .arg(tableName, masterFields),
                DbErrorCode::IndexNotFound);
        if (blocked) {
            masterBlocked = true;
        } else {
            KeyCondition c;
            c.op = KeyCondition::Equal;
            for (int i = 0; i < values.size(); ++i) {
                c.terms << order[i];
                try {
                    c.values << storedKeyValue(order[i].column, values[i]);
                } catch (const EDatabaseError&) {
                    // A master value that the detail's column cannot hold can match no row, so the
                    // view is blocked and shows nothing instead of failing.
                    masterBlocked = true;
                }
                viewColumns.insert(order[i].column);
            }
            query.keys << c;
        }
    } else {
        appliedMasterValues.clear();
    }

    if (filtered && !parsedFilter.sqlWhere.isEmpty()) {
        query.filterWhere = parsedFilter.sqlWhere;
        query.filterParams = parsedFilter.params;
        for (int c : std::as_const(filterColumns))
            viewColumns.insert(c);
    }
}

// Reads the list of row ids anew but leaves `pos` and `cur` alone, so a caller has to follow it
// with reposition() and loadCurrent(), or with first().
void Table::Private::computeView()
{
    // Taken before the rows are selected: a change posted while they are read or filtered then
    // counts as newer than the view, and syncView() picks it up.
    viewSerial = store->serial();
    buildQuery();
    // -1 switches off the test in othersStoredSinceView(), which is meant for linked details.
    viewCommits = masterLinked ? backend().othersCommitCount() : -1;
    if (masterBlocked)
        rids.clear();
    else
        rids = backend().selectRowIds(query);
    if (filtered && q->onFilterRecord) {
        std::vector<qint64> kept;
        kept.reserve(rids.size());
        TableRecord rec;
        // The filter event can ask for calculated fields, so each row is read and calculated
        // before the handler sees it. This costs a read for each selected row.
        for (qint64 rid : rids) {
            readRecord(rid, rec);
            calcRecord(rec);
            if (acceptByFilterRecord(rec))
                kept.push_back(rid);
        }
        rids.swap(kept);
    }
    viewValid = true;
    invalidateCaches();
}

bool Table::Private::acceptByFilterRecord(TableRecord& rec)
{
    if (!filtered || !q->onFilterRecord)
        return true;
    // The handler reads its fields through `active`, which points at the tested row for the length
    // of the call. The scope puts record and state back even if the handler throws; a handler that
    // leaves `accept` untouched keeps the row.
    ActiveScope scope(this, &rec, dsFilter);
    bool accept = true;
    q->onFilterRecord(*q, accept);
    return accept;
}

void Table::Private::ensureView()
{
    if (viewValid || state == dsInactive)
        return;
    const qint64 rid = cur.rid;
    computeView();
    // Only in browse state is the current record read anew. In the other states just the position
    // is found again, so values being typed are not overwritten.
    if (state == dsBrowse) {
        TableRecord keySource = cur;
        reposition(rid, &keySource);
        loadCurrent();
    } else {
        reposition(rid, &cur);
    }
}

// The current row is kept by its id or, when it has left the view, by the key it had. All three
// signals go out, since nothing here compares the new view with the old.
void Table::Private::rebuildView()
{
    const qint64 rid = cur.rid;
    TableRecord keySource = cur;
    computeView();
    reposition(rid, &keySource);
    loadCurrent();
    emitLayout();
    emitCurrent();
    emitData();
}

// Catches up with the rows other cursors of this process posted or deleted since the view was
// built: those rows are taken out and put back where the view's order and conditions want them
// now; the other rows kept their keys and stay as they are. The current row stays current while
// it belongs to the view. Only in browse state: an edit or insert keeps its view.
void Table::Private::syncView()
{
    if (state != dsBrowse || !viewStale())
        return;
    const quint64 now = store->serial();
    // A blocked view has no rows to bring up to date, so only the serial moves on. masterChanged()
    // builds a new view once the master's values allow the link.
    if (masterBlocked) {
        viewSerial = now;
        return;
    }
    std::vector<const TableChanges::Change*> pending;
    // When the changes since the view's serial cannot be listed, only a full read brings it up to
    // date.
    if (!store->changes->changesSince(viewSerial, pending)) {
        rebuildView();
        return;
    }
    // The filter event may look at a field outside `viewColumns`, so with it any update can change
    // whether a row belongs to the view.
    const bool recheckAll = filtered && q->onFilterRecord;
    std::vector<qint64> touched;
    bool currentWritten = false;
    for (const auto* c : pending) {
        currentWritten = currentWritten || c->rid == cur.rid;
        // Inserts and deletes always touch the list. An update does so only when it wrote a column
        // that decides order, range, link or filter; otherwise the row keeps its place.
        bool moves = c->kind != TableChanges::Update || recheckAll;
        for (int col : c->columns)
            moves = moves || viewColumns.contains(col);
        if (moves)
            touched.push_back(c->rid);
    }
    // Sorting serves both the removal of duplicates for rows written several times and the binary
    // search further down.
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    // Each row put back costs a search in the store; many of them cost more than a new view.
    if (touched.size() > std::min<size_t>(64, rids.size() / 4 + 8)) {
        rebuildView();
        return;
    }
    // `now` was read before the changes were listed, so anything an event handler posts from here
    // on has a higher serial and is left for the next call.
    viewSerial = now;
    const qint64 curRid = cur.rid;
    const int oldPos = pos;
    if (!touched.empty()) {
        // A few rows are looked up one by one; for more, a single pass over the list tests each id
        // against the sorted `touched`.
        if (touched.size() <= 8) {
            for (qint64 rid : touched) {
                const auto it = std::find(rids.begin(), rids.end(), rid);
                if (it != rids.end())
                    rids.erase(it);
            }
        } else {
            rids.erase(std::remove_if(rids.begin(), rids.end(),
                           [&](qint64 r) { return std::binary_search(touched.begin(), touched.end(), r); }),
                rids.end());
        }
        TableRecord rec;
        for (qint64 rid : touched) {
            if (!backend().rowMatches(query, rid)) // gone, or outside range, filter or master link
                continue;
            if (recheckAll) {
                readRecord(rid, rec);
                if (rec.missing)
                    continue;
                calcRecord(rec);
                if (!acceptByFilterRecord(rec))
                    continue;
            }
            // All touched rows left the list before the first one returns. The rest is in key
            // order again, which lowerBound() needs; a row still standing at its old place with a
            // new key would mislead the search.
            const int p = lowerBound(keyOfRow(rid), int(order.size()), false, rid);
            rids.insert(rids.begin() + p, rid);
        }
        ++viewGeneration;
        lastKeyRid = -1;
    }
    // Each row taken out or put back moved the current one by one place at most.
    int i = -1;
    // With the old position 10 and 3 touched rows, places 7 to 13 are tried before the whole list
    // is walked.
    const int reach = int(touched.size());
    for (int p = qMax(0, oldPos - reach); p <= qMin(int(rids.size()) - 1, oldPos + reach) && i < 0; ++p) {
        if (rids[size_t(p)] == curRid)
            i = p;
    }
    if (i < 0)
        i = indexOfRid(curRid);
    // The record is read again only when the current row itself was written or another row takes
    // its place.
    bool reload = currentWritten;
    if (i >= 0) {
        pos = i;
    } else if (curRid >= 0 || !rids.empty()) {
        // The current row left the view: its neighbour by the key it had takes its place.
        TableRecord keySource = cur;
        reposition(curRid, &keySource);
        reload = true;
    }
    if (reload)
        loadCurrent();
    // Each signal has its own condition, so that a change elsewhere in the view does not make
    // controls reload the current record.
    if (!touched.empty())
        emitLayout();
    if (pos != oldPos || cur.rid != curRid)
        emitCurrent();
    if (reload)
        emitData();
}

// Sets only `pos`; the caller loads the record. When the row itself is gone, the first row not
// below its key takes over: of the keys 10, 20, 30 the loss of 20 leads to 30, now at place 1, and
// the loss of 30 to the last row left.
void Table::Private::reposition(qint64 rid, const TableRecord* keySource)
{
    if (rids.empty()) {
        pos = -1;
        return;
    }
    const int i = indexOfRid(rid);
    if (i >= 0) {
        pos = i;
        return;
    }
    // Without a key to search by, the old place is kept within the bounds of the new list.
    if (!keySource || keySource->values.isEmpty()) {
        pos = qBound(0, pos, int(rids.size()) - 1);
        return;
    }
    const int p = lowerBound(keyOfRecord(*keySource), int(order.size()), false, rid);
    pos = qMin(p, int(rids.size()) - 1);
}

int Table::Private::indexOfRid(qint64 rid) const
{
    if (rid < 0)
        return -1;
    // The current row is usually where it was.
    if (pos >= 0 && pos < int(rids.size()) && rids[size_t(pos)] == rid)
        return pos;
    // The list is in view order and not sorted by id, so only a walk through it finds the row.
    const auto it = std::find(rids.begin(), rids.end(), rid);
    return it == rids.end() ? -1 : int(it - rids.begin());
}

// Moves to a row, which the caller must have taken from the view as it stands. beforeScroll fires
// first; the signals and afterScroll follow only when the row could be read.
void Table::Private::scrollTo(int row, bool atBof, bool atEof)
{
    fire(q->beforeScroll);
    const int oldPos = pos;
    // loadCurrent() writes straight into `cur`, so a copy is needed to undo a read that failed
    // midway.
    TableRecord shown = cur;
    pos = row;
    try {
        loadCurrent();
    } catch (...) {
        // A row that cannot be read (another workstation keeps the file) is not moved to: the
        // current row stays, with what was read of it.
        pos = oldPos;
        cur = std::move(shown);
        throw;
    }
    // Set after the read, so that a failed move leaves both flags as they were.
    bof = atBof;
    eof = atEof;
    emitCurrent();
    emitData();
    fire(q->afterScroll);
}

void Table::Private::emptyRecord(TableRecord& rec) const
{
    rec.rid = -1;
    rec.missing = false;
    rec.readTx = 0;
    // All slots exist even in an empty record, so fields can index it by column without a check of
    // their own.
    rec.values.fill(QVariant(), slotCount);
}

void Table::Private::readRecord(qint64 rid, TableRecord& rec)
{
    if (takeAhead(rid, rec))
        return;
    rec.rid = rid;
    rec.readTx = db->inTransaction() ? db->transactionSerial() : 0;
    // Taken before the read, so a write that comes after it makes the record count as older and
    // not as current.
    rec.readSerial = store->serial();
    QVector<QVariant> stored;
    rec.missing = !backend().readRow(store->shape, rid, stored);
    rec.values.resize(slotCount);
    for (int i = 0; i < columnCount; ++i)
        rec.values[i] = rec.missing ? QVariant() : FromStored(store->def.fields[i].type, stored[i]);
    // Calculated slots start empty; a caller that needs them runs calcRecord() next.
    for (int i = columnCount; i < slotCount; ++i)
        rec.values[i] = QVariant();
}

void Table::Private::calcRecord(TableRecord& rec)
{
    // The depth counter keeps a handler that reads other rows of this table from starting the
    // calculation again inside itself.
    if (!q->onCalcFields || slotCount <= columnCount || calcDepth > 0)
        return;
    for (int i = columnCount; i < slotCount; ++i)
        rec.values[i] = QVariant();
    ++calcDepth;
    try {
        // The scope ends with the try block, so `active` and the state are back in place before
        // listeners hear of the written fields.
        ActiveScope scope(this, &rec, dsCalcFields);
        q->onCalcFields(*q);
    } catch (...) {
        --calcDepth;
        // Otherwise the next calculation would report the fields of this failed one.
        calcWritten.clear();
        throw;
    }
    --calcDepth;
    // The list is emptied before the first listener is told, so a listener that sets off another
    // calculation starts with a list of its own.
    for (Field* f : std::exchange(calcWritten, {}))
        emitField(f);
}

void Table::Private::loadCurrent()
{
    // A position outside the list is brought back into it: 7 with three rows becomes 2. With no
    // rows it becomes -1 and the record is emptied.
    if (pos < 0 || pos >= int(rids.size())) {
        pos = rids.empty() ? -1 : qBound(0, pos, int(rids.size()) - 1);
        if (pos < 0) {
            emptyRecord(cur);
            return;
        }
    }
    const qint64 rid = rids[size_t(pos)];
    // A row gone meanwhile keeps what was last read of it, flagged missing: a window can name
    // what left instead of showing a blank row.
    QVector<QVariant> lastRead;
    // Looked up before the read overwrites `cur`. The current record is preferred, then the cached
    // row, and neither is used if it was already missing itself.
    if (cur.rid == rid && !cur.missing)
        lastRead = cur.values;
    else if (const auto it = rowCache.constFind(rid); it != rowCache.cend() && !it->missing)
        lastRead = it->values;
    readRecord(rid, cur);
    if (cur.missing && !lastRead.isEmpty())
        cur.values = lastRead;
    calcRecord(cur);
}

QVector<QVariant> Table::Private::keyOfRow(qint64 rid) const
{
    // The remembered key holds only while no row of the table has changed since it was noted;
    // otherwise the key columns are read from the store.
    if (rid == lastKeyRid && lastKeyStamp == store->serial())
        return lastKey;
    QVector<int> cols;
    for (const auto& t : order)
        cols << t.column;
    QVector<QVariant> values;
    // A row that cannot be found still gives one null for each term, so the comparison has a full
    // key to work with.
    if (!backend().readColumns(store->shape, cols, rid, values))
        values.fill(QVariant(), cols.size());
    return values;
}

// Converts back to stored values, the form keyOfRow() returns, so that keys of both origins can be
// compared with each other.
QVector<QVariant> Table::Private::keyOfRecord(const TableRecord& rec) const
{
    QVector<QVariant> key;
    for (const auto& t : order)
        key << ToStored(store->def.fields[t.column].type, rec.values.value(t.column));
    return key;
}

// Negative means that `a` comes first in the view, whatever the direction: on a descending term 10
// against 3 gives -1. `coarse` has an effect only on terms with German order, and terms from
// `count` on are not looked at.
int Table::Private::compareKeys(
    const QVector<QVariant>& a, const QVector<QVariant>& b, int count, bool coarse) const
{
    for (int i = 0; i < count && i < order.size(); ++i) {
        int c = CompareStored(a.value(i), b.value(i), order[i].german, coarse && order[i].german);
        if (order[i].descending)
            c = -c;
        if (c != 0)
            return c;
    }
    return 0;
}

// First position whose row key is not below `key` (first `count` terms); with ridTie >= 0 the
// row id breaks ties as in the store's order.
int Table::Private::lowerBound(const QVector<QVariant>& key, int count, bool coarse, qint64 ridTie) const
{
    auto below = [&](qint64 rid) {
        // Without an order the view runs by row id alone. A `ridTie` of -1 then leaves nothing
        // below, and the result is 0.
        if (count == 0)
            return ridTie >= 0 && rid < ridTie;
        const int c = compareKeys(keyOfRow(rid), key, count, coarse);
        if (c != 0)
            return c < 0;
        return ridTie >= 0 && rid < ridTie;
    };
    int lo = 0;
    int hi = int(rids.size());
    // Rows are mostly added at the end.
    if (hi > 0 && below(rids[size_t(hi - 1)]))
        return hi;
    // Rows before `lo` are below the key and rows from `hi` on are not, which holds only while the
    // list is sorted by the current order. Each step may read a key from the store, about ten for
    // 1000 rows.
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (below(rids[size_t(mid)]))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Whether the stored values of the record meet the view's range and master link, as the store's
// comparisons decide it (a null never meets a comparison); nullopt when a filter or a match needs
// the store.
std::optional<bool> Table::Private::keysAdmit(const TableRecord& rec) const
{
    // The store must also decide when the record does not hold all data columns.
    if (!query.filterWhere.isEmpty() || !query.matches.isEmpty() || rec.values.size() < columnCount)
        return std::nullopt;
    for (const KeyCondition& k : query.keys) {
        // The direction of a term plays no part here, because buildQuery() has already put the
        // range's lower value into AtLeast.
        for (int i = 0; i < k.terms.size(); ++i) {
            const KeyTerm& t = k.terms[i];
            const QVariant row = ToStored(store->def.fields[t.column].type, rec.values[t.column]);
            if (row.isNull())
                return false;
            const int c = CompareStored(row, k.values.value(i), t.german, t.german);
            if (k.op == KeyCondition::Equal) {
                if (c != 0)
                    return false;
                continue;
            }
            if (c != 0) {
                // For at least (5, 3) a row (6, 1) is decided by its first term and admitted,
                // while (5, 2) ties there and fails on the second. A row equal in all terms
                // passes, as both bounds are inclusive.
                if ((k.op == KeyCondition::AtLeast) != (c > 0))
                    return false;
                break; // the leading terms decide, as in a comparison of row values
            }
        }
    }
    return true;
}

// Tells whether a row belongs to the view under the conditions of the last buildQuery(). Given a
// record, it can often answer without asking the store.
bool Table::Private::passesView(qint64 rid, TableRecord* rec)
{
    if (masterBlocked)
        return false;
    if (!query.keys.isEmpty() || !query.filterWhere.isEmpty()) {
        const std::optional<bool> admitted = rec ? keysAdmit(*rec) : std::nullopt;
        if (admitted ? !*admitted : !backend().rowMatches(query, rid))
            return false;
    }
    // Without a record the filter event cannot be asked, and the row counts as accepted.
    if (filtered && q->onFilterRecord && rec)
        return acceptByFilterRecord(*rec);
    return true;
}

// Fewer values than terms are allowed and search by the leading part of the key; callers pass the
// key's size on as the number of terms to compare. More values than terms throw.
QVector<QVariant> Table::Private::searchKey(const QVariantList& values) const
{
    if (order.isEmpty())
        throw EDatabaseError(QStringLiteral("Kein Index aktiv"), DbErrorCode::IndexNotFound);
    if (values.size() > order.size())
        throw EDatabaseError(QStringLiteral("Zu viele Schlüsselwerte für den Index"), DbErrorCode::General);
    QVector<QVariant> key;
    for (int i = 0; i < values.size(); ++i)
        key << storedKeyValue(order[i].column, values[i]);
    return key;
}

std::optional<qint64> Table::Private::locateRid(
    const QString& keyFields, const QVariantList& values, TLocateOptions options, bool live)
{
    const QStringList names = TableStore::splitFields(keyFields);
    // Values belong to fields by position, so the counts must agree before anything is searched.
    if (names.isEmpty() || names.size() != values.size())
        throw EDatabaseError(QStringLiteral("Die Anzahl der Suchfelder und Suchwerte stimmt nicht überein"),
            DbErrorCode::General);
    ensureView();
    // With `live` an empty list proves nothing, since it may be behind the store.
    if (masterBlocked || (rids.empty() && !live))
        return std::nullopt;
    // Starting from the view's own query keeps range, master link and filter in force for the
    // search.
    ViewQuery lq = query;
    QVector<std::pair<const Field*, QVariant>> nonData;
    for (int i = 0; i < names.size(); ++i) {
        const int col = store->columnOf(names[i]);
        if (col < 0) {
            // Names without a column are looked up among the table's fields. The store cannot test
            // them, so they are compared row by row after calculation.
            const Field* f = q->fieldByName(names[i]);
            nonData.push_back({f, values[i]});
            continue;
        }
        MatchTerm m;
        m.column = col;
        const TFieldDef& fd = store->def.fields[col];
        if (IsTextFieldType(fd.type) && !values[i].isNull()) {
            const QString text = values[i].toString();
            // An empty search text is looked for as null.
            m.value = text.isEmpty() ? QVariant() : QVariant(text);
        } else {
            m.value = ToStored(fd.type, ToFieldValue(fd.type, 0, values[i], fd.name));
        }
        m.caseInsensitive = (options & loCaseInsensitive) != 0;
        m.partial = (options & loPartialKey) != 0;
        lq.matches << m;
    }
    auto matchesOthers = [&](qint64 rid) {
        if (nonData.isEmpty())
            return true;
        TableRecord rec;
        readRecord(rid, rec);
        calcRecord(rec);
        for (const auto& [f, v] : nonData) {
            const QVariant have = recordValue(f, rec);
            // A null matches only a null; other values are compared as whole texts with exact
            // case, as the search options reach only the store's conditions.
            if (v.isNull() ? !have.isNull() : have.toString() != v.toString())
                return false;
        }
        return true;
    };
    // If the store can test everything, its first hit usually settles the search.
    const bool simple = nonData.isEmpty() && !(filtered && q->onFilterRecord);
    if (simple) {
        if (auto rid = backend().firstRowId(lq)) {
            // A hit that the list does not contain is no answer, but a later match may be in it,
            // so the search goes on with all candidates.
            if (live || indexOfRid(*rid) >= 0)
                return rid;
        } else {
            return std::nullopt;
        }
    }
    const std::vector<qint64> candidates = backend().selectRowIds(lq);
    if (live) {
        // The store's conditions hold for every candidate; the filter event and the fields
        // outside the store are asked here.
        TableRecord rec;
        for (qint64 rid : candidates) {
            readRecord(rid, rec);
            if (rec.missing)
                continue;
            calcRecord(rec);
            if (acceptByFilterRecord(rec) && matchesOthers(rid))
                return rid;
        }
        return std::nullopt;
    }
    // Rows that the view has not (yet) got, or tests outside the store: walk the candidates.
    QSet<qint64> inView;
    // For more than 8 candidates a set replaces a walk through the list for each of them.
    if (candidates.size() > 8) {
        inView.reserve(qsizetype(rids.size()));
        for (qint64 r : rids)
            inView.insert(r);
    }
    for (qint64 rid : candidates) {
        const bool present = candidates.size() > 8 ? inView.contains(rid) : indexOfRid(rid) >= 0;
        // The filter event need not be asked again: rows in the list passed it when they were
        // taken in.
        if (present && matchesOthers(rid))
            return rid;
    }
    return std::nullopt;
}

// ---- Master link ----

void Table::Private::connectMaster()
{
    // Old connections go first, so calling this again does not make the detail react twice. The
    // new ones are direct, so the detail has followed before the master's signal returns.
    disconnectMaster();
    if (!master)
        return;
    Table* m = master;
    auto onChange = [this] { masterChanged(); };
    masterConnections << QObject::connect(m, &Table::currentChanged, q, onChange, Qt::DirectConnection);
    masterConnections << QObject::connect(m, &Table::dataChanged, q, onChange, Qt::DirectConnection);
    masterConnections << QObject::connect(m, &Table::layoutChanged, q, onChange, Qt::DirectConnection);
    masterConnections << QObject::connect(m, &Table::activeChanged, q, onChange, Qt::DirectConnection);
    masterConnections << QObject::connect(
        m, &Table::fieldChanged, q,
        [this](Field* f) {
            for (const auto& n : TableStore::splitFields(masterFields)) {
                // Typing in the master matters only when the field is part of the link; other
                // fields leave the detail's rows alone.
                if (f && f->fieldName().compare(n, Qt::CaseInsensitive) == 0) {
                    masterChanged();
                    return;
                }
            }
        },
        Qt::DirectConnection);
}

void Table::Private::disconnectMaster()
{
    for (const auto& c : std::as_const(masterConnections))
        QObject::disconnect(c);
    masterConnections.clear();
}

void Table::Private::masterChanged()
{
    if (state == dsInactive)
        return;
    bool blocked = false;
    const QVariantList values = currentMasterValues(blocked);
    const bool linkNow = master && master->isActive() && !masterFields.trimmed().isEmpty();
    // One move of the master can send several signals. After the first has applied the new values,
    // the later ones find them unchanged and need no new view.
    if (linkNow == masterLinked && values == appliedMasterValues && blocked == masterBlocked) {
        // The same master row, read again (a refresh, a window opening it): its detail rows are
        // read again too when another program stored since, so the two agree.
        if (state == dsBrowse && othersStoredSinceView())
            rebuildView();
        return;
    }
    // An open edit or insert belongs to the rows of the old master values and has to be ended
    // before the view is replaced.
    if (state == dsEdit || state == dsInsert)
        q->checkBrowseMode();
    computeView();
    emitLayout();
    q->first();
}

bool Table::Private::othersStoredSinceView()
{
    // Compares the count of other programs' commits with the one noted by computeView(). The count
    // is for the database, so a commit that touched another table also makes the detail read
    // again.
    return masterLinked && !masterBlocked && viewValid && viewCommits >= 0
        && backend().othersCommitCount() != viewCommits;
}

Table* Table::masterSource() const
{
    return d->master;
}

void Table::setMasterSource(Table* master)
{
    if (master == this)
        throw EDatabaseError(
            QStringLiteral("Eine Tabelle kann nicht ihre eigene Mastertabelle sein."), DbErrorCode::General);
    if (d->master == master)
        return;
    d->master = master;
    // On a closed table the master is only remembered, and nothing is connected here.
    if (isActive()) {
        d->connectMaster();
        d->masterLinked = !d->masterLinked; // forces the re-read
        d->masterChanged();
    }
}

QString Table::masterFields() const
{
    return d->masterFields;
}

void Table::setMasterFields(const QString& fields)
{
    if (d->masterFields == fields)
        return;
    d->masterFields = fields;
    if (isActive() && d->master) {
        d->connectMaster();
        d->masterLinked = !d->masterLinked;
        d->masterChanged();
    }
}

// ---- Order ----

// A new order on an open table: the range ends, the current row stays current. An order that
// cannot be resolved leaves the old one in force.
void Table::Private::changeOrder(const QString& name, const QString& fields)
{
    const QString oldName = indexName;
    const QString oldFields = indexFieldNames;
    indexName = name;
    indexFieldNames = fields;
    try {
        resolveOrder();
    } catch (...) {
        indexName = oldName;
        indexFieldNames = oldFields;
        resolveOrder();
        throw;
    }
    // Range values are matched to the order's terms by position and would limit other columns
    // under a new order.
    hasRange = false;
    const qint64 rid = cur.rid;
    computeView();
    reposition(rid, &cur);
    loadCurrent();
    emitLayout();
    emitCurrent();
}

void Table::setIndexName(const QString& name)
{
    if (d->indexName == name && d->indexFieldNames.isEmpty())
        return;
    // A closed table only notes the name. Whether the index exists shows when resolveOrder() runs.
    if (!isActive()) {
        d->indexName = name;
        d->indexFieldNames.clear();
        return;
    }
    checkBrowseMode();
    d->changeOrder(name, QString());
}

void Table::setIndexFieldNames(const QString& fields)
{
    if (d->indexFieldNames == fields)
        return;
    if (!isActive()) {
        d->indexFieldNames = fields;
        if (!fields.isEmpty())
            d->indexName.clear();
        return;
    }
    checkBrowseMode();
    // Empty fields hand the order back to the index name. Given fields clear that name, since only
    // one of the two can decide the order.
    d->changeOrder(fields.isEmpty() ? d->indexName : QString(), fields);
}

QStringList Table::indexFieldList() const
{
    QStringList names;
    // An open table answers from the order in force; a closed one has to go by the names set and
    // the index definitions.
    if (d->store && isActive()) {
        for (const auto& t : d->order)
            names << d->store->def.fields[t.column].name;
        return names;
    }
    if (!d->indexFieldNames.isEmpty())
        return TableStore::splitFields(d->indexFieldNames);
    for (const auto& idx : indexDefs()) {
        const bool match = d->indexName.isEmpty() ? (idx.options & ixPrimary) != 0
                                                  : idx.name.compare(d->indexName, Qt::CaseInsensitive) == 0;
        if (match)
            return TableStore::splitFields(idx.fields);
    }
    return names;
}

// ---- Navigation ----

void Table::first()
{
    d->checkActive();
    // Must come before syncView(), which does nothing outside browse state and would leave the
    // view behind.
    checkBrowseMode();
    d->ensureView();
    d->syncView();
    d->scrollTo(d->rids.empty() ? -1 : 0, true, d->rids.empty());
}

void Table::last()
{
    d->checkActive();
    checkBrowseMode();
    d->ensureView();
    d->syncView();
    // An empty view gives row -1 and sets both flags.
    d->scrollTo(int(d->rids.size()) - 1, d->rids.empty(), true);
}

void Table::next()
{
    moveBy(1);
}

void Table::prior()
{
    moveBy(-1);
}

// Returns how far the cursor really went. It moves in the view as it stands, without syncView().
int Table::moveBy(int distance)
{
    d->checkActive();
    checkBrowseMode();
    d->ensureView();
    d->fire(beforeScroll);
    const int n = int(d->rids.size());
    int moved = 0;
    if (n == 0) {
        d->eof = d->bof = true;
    } else if (distance > 0) {
        const int target = qMin(d->pos + distance, n - 1);
        moved = target - d->pos;
        d->pos = target;
        d->bof = false;
        // True only on an attempt to pass the end: with 5 rows and position 3, a move by 1 reaches
        // row 4 with eof false, while a move by 4 gets there too, but with moved = 1 and eof true.
        d->eof = moved < distance;
    } else if (distance < 0) {
        const int target = qMax(d->pos + distance, 0);
        moved = target - d->pos;
        d->pos = target;
        d->eof = false;
        // Both numbers are negative: from position 1 a move by -3 gives moved = -1, which is
        // greater than -3, so the start was hit.
        d->bof = moved > distance;
    }
    // When the cursor stays where it is, nothing is loaded or signalled, but both scroll events
    // still fire.
    if (moved != 0) {
        d->loadCurrent();
        d->emitCurrent();
        d->emitData();
    }
    d->fire(afterScroll);
    return moved;
}

bool Table::eof() const
{
    // A closed table reports both ends, so a loop that runs until eof() stops at once.
    return !isActive() || d->eof;
}

bool Table::bof() const
{
    return !isActive() || d->bof;
}

bool Table::isEmpty() const
{
    if (!isActive())
        return true;
    d->ensureView();
    // Although the method is const, this may read rows, move the current one and send signals.
    d->syncView();
    // A new row being typed counts as content even though the list does not hold it yet.
    return d->rids.empty() && d->state != dsInsert;
}

int Table::recNo() const
{
    if (!isActive() || d->state == dsInsert)
        return -1;
    d->ensureView();
    // Counts from 1; -1 stands for no row.
    return d->pos < 0 ? -1 : d->pos + 1;
}

void Table::setRecNo(int recNo)
{
    d->checkActive();
    checkBrowseMode();
    d->ensureView();
    if (d->rids.empty())
        return;
    // Numbers outside the view go to its nearest end: with 10 rows, 0 leads to the first and 99 to
    // the last.
    const int target = qBound(0, recNo - 1, int(d->rids.size()) - 1);
    if (target == d->pos)
        return;
    d->scrollTo(target, false, false);
}

int Table::recordCount() const
{
    if (!isActive())
        return 0;
    d->ensureView();
    d->syncView();
    return int(d->rids.size());
}

TBookmark Table::getBookmark() const
{
    if (!isActive() || d->state == dsInsert)
        return -1;
    // The bookmark is the row's id and not its place, so it survives a new order or rows added
    // before it.
    return d->cur.rid;
}

bool Table::bookmarkValid(TBookmark bookmark) const
{
    if (!isActive() || bookmark < 0)
        return false;
    d->ensureView();
    if (d->indexOfRid(bookmark) >= 0)
        return true;
    // A row another cursor just posted.
    if (!d->viewStale())
        return false;
    d->syncView();
    return d->indexOfRid(bookmark) >= 0;
}

bool Table::gotoBookmark(TBookmark bookmark)
{
    d->checkActive();
    checkBrowseMode();
    d->ensureView();
    int i = d->indexOfRid(bookmark);
    // The view is caught up only when the row is not found in it, because syncView() may read rows
    // and send signals.
    if (i < 0 && d->viewStale()) {
        d->syncView();
        i = d->indexOfRid(bookmark);
    }
    if (i < 0)
        return false;
    d->scrollTo(i, false, false);
    return true;
}

bool Table::currentGone() const
{
    return isActive() && d->state == dsBrowse && d->cur.rid >= 0 && d->cur.missing;
}

qint64 Table::rowId() const
{
    if (!isActive() || d->state == dsInsert)
        return -1;
    return d->cur.rid;
}

void Table::catchUp()
{
    if (!isActive())
        return;
    d->ensureView();
    // During an edit or insert this changes nothing; the view catches up once the table is back in
    // browse state.
    d->syncView();
}

void Table::refresh()
{
    d->checkActive();
    checkBrowseMode();
    d->fire(beforeRefresh);
    const qint64 rid = d->cur.rid;
    TableRecord keySource = d->cur;
    // Reads the whole list from the store, so rows stored by other programs appear too, which
    // syncView() does not learn of from the changes of this process.
    d->computeView();
    d->reposition(rid, &keySource);
    d->loadCurrent();
    d->emitLayout();
    d->emitCurrent();
    d->emitData();
    d->fire(afterRefresh);
}

void Table::rowsRolledBack()
{
    if (!isActive())
        return;
    // Values read before the undo may never have been stored for good, so the caches, the rows
    // read ahead and the list of rows all have to go.
    d->invalidateCaches();
    d->ahead.clear();
    d->viewValid = false;
    // With an edit or insert open the typed record stays, and the view is built on the next
    // access.
    if (d->state == dsBrowse) {
        try {
            d->ensureView();
        } catch (...) {
            return; // read again on the next access
        }
    }
    d->emitLayout();
    d->emitCurrent();
    d->emitData();
}

void Table::rowDeletedElsewhere(qint64 rowId)
{
    if (!isActive())
        return;
    // The deletion is the one change since a view that was up to date: it is taken out here.
    if (d->viewValid && d->viewSerial + 1 == d->store->serial())
        d->viewSerial = d->store->serial();
    // If the view was further behind, its serial stays old and syncView() will meet this deletion
    // again, finding the row already gone from the list.
    const int i = d->indexOfRid(rowId);
    if (i < 0)
        return;
    d->rids.erase(d->rids.begin() + i);
    d->rowCache.remove(rowId);
    ++d->viewGeneration;
    if (d->state == dsInsert) {
        // The place for the new row moves up with the rows after the deleted one: losing row 2
        // turns an `insertRow` of 5 into 4.
        if (i < d->insertRow)
            --d->insertRow;
        if (i < d->pos)
            --d->pos;
    } else if (d->state == dsBrowse) {
        // If the current row itself was deleted, the same place now shows its successor. Only the
        // last row has none: of 4 rows with position 3 deleted, position 2 becomes current, and a
        // sole row leaves -1.
        if (i < d->pos || (i == d->pos && d->pos >= int(d->rids.size())))
            --d->pos;
        d->loadCurrent();
    } else if (i < d->pos) {
        --d->pos;
    }
    d->emitLayout();
    d->emitCurrent();
    d->emitData();
}

// ---- Searching ----

bool Table::findKey(const QVariantList& keyValues)
{
    d->checkActive();
    checkBrowseMode();
    d->ensureView();
    d->syncView();
    const QVector<QVariant> key = d->searchKey(keyValues);
    const int n = int(key.size());
    const int p = d->lowerBound(key, n, true, -1);
    // lowerBound() gives the first row not below the key, which is a hit only if it is equal. In
    // 10, 20, 20, 30 a search for 20 stops at place 1; 25 lands on 30 and fails, and the cursor
    // stays.
    if (p >= int(d->rids.size()) || d->compareKeys(d->keyOfRow(d->rids[size_t(p)]), key, n, true) != 0)
        return false;
    d->scrollTo(p, false, false);
    return true;
}

void Table::findNearest(const QVariantList& keyValues)
{
    d->checkActive();
    checkBrowseMode();
    d->ensureView();
    d->syncView();
    const QVector<QVariant> key = d->searchKey(keyValues);
    if (d->rids.empty())
        return;
    int p = d->lowerBound(key, int(key.size()), true, -1);
    // A key above all rows leads to the last one: in 10, 20, 30 a search for 25 goes to 30, and so
    // does one for 35.
    if (p >= int(d->rids.size()))
        p = int(d->rids.size()) - 1;
    d->scrollTo(p, false, false);
}

void Table::setRange(const QVariantList& startKeys, const QVariantList& endKeys)
{
    if (!isActive()) {
        // Kept for open(), which then reads only the range's rows.
        d->hasRange = true;
        d->rangeStart = startKeys;
        d->rangeEnd = endKeys;
        return;
    }
    checkBrowseMode();
    if (d->order.isEmpty())
        throw EDatabaseError(QStringLiteral("Kein Index aktiv"), DbErrorCode::IndexNotFound);
    d->hasRange = true;
    d->rangeStart = startKeys;
    d->rangeEnd = endKeys;
    // No row is kept current here, unlike in cancelRange(); first() places the cursor in the new
    // list.
    d->computeView();
    d->emitLayout();
    first();
}

void Table::cancelRange()
{
    if (!d->hasRange)
        return;
    d->hasRange = false;
    d->rangeStart.clear();
    d->rangeEnd.clear();
    if (!isActive())
        return;
    checkBrowseMode();
    const qint64 rid = d->cur.rid;
    d->computeView();
    // Without the range the list can only gain rows from the store, so the current one is normally
    // found by its id.
    d->reposition(rid, &d->cur);
    d->loadCurrent();
    d->emitLayout();
    d->emitCurrent();
    d->emitData();
}

bool Table::hasRange() const
{
    return d->hasRange;
}

bool Table::locate(const QString& keyFields, const QVariantList& values, TLocateOptions options)
{
    d->checkActive();
    checkBrowseMode();
    d->ensureView();
    d->syncView();
    const auto rid = d->locateRid(keyFields, values, options);
    if (!rid)
        return false;
    // Without `live`, locateRid() returns only rows that are in the list, so the place is found.
    d->scrollTo(d->indexOfRid(*rid), false, false);
    return true;
}

bool Table::locate(const QString& keyField, const QVariant& value, TLocateOptions options)
{
    return locate(keyField, QVariantList{value}, options);
}

QVariant Table::lookup(const QString& keyFields, const QVariantList& keyValues, const QString& resultFields)
{
    d->checkActive();
    // A view behind the rows of this process is not brought up to date for a look-up (which
    // never moves the cursor): the store answers for the view's conditions instead.
    const auto rid = d->locateRid(keyFields, keyValues, 0, d->viewStale());
    if (!rid)
        return {};
    // A record of its own keeps the current one and the position untouched.
    TableRecord rec;
    d->readRecord(*rid, rec);
    d->calcRecord(rec);
    const QStringList names = TableStore::splitFields(resultFields);
    QVariantList results;
    for (const auto& n : names)
        results << d->recordValue(fieldByName(n), rec);
    // One result field gives its plain value, several give a list in the order asked for. No match
    // gives an invalid value.
    if (results.size() == 1)
        return results.first();
    return results;
}

// ---- Filter ----

QString Table::filter() const
{
    return d->filterText;
}

void Table::Private::parseFilter(const QString& text)
{
    QSet<int> columns;
    const auto s = store;
    // Columns and conditions are gathered in locals and taken over only after parsing succeeded,
    // so a faulty text leaves the previous filter in force. A blank text gives a filter without
    // conditions.
    ParsedFilter parsed;
    if (!text.trimmed().isEmpty()) {
        parsed = ParseFilter(text, [&](const QString& name) -> std::optional<FilterColumn> {
            const int c = s->columnOf(name);
            if (c < 0)
                return std::nullopt;
            columns.insert(c);
            return FilterColumn{s->def.fields[c].name, s->def.fields[c].type};
        });
    }
    parsedFilter = parsed;
    filterColumns = columns;
}

void Table::setFilter(const QString& text)
{
    // While the filter is off the text is only stored; setFiltered() parses it when it is switched
    // on.
    if (!isActive() || !d->filtered) {
        d->filterText = text;
        return;
    }
    checkBrowseMode();
    // Comes before the text is stored, so that a parse error leaves the old text in place as well.
    d->parseFilter(text);
    d->filterText = text;
    d->computeView();
    d->emitLayout();
    first();
}

bool Table::isFiltered() const
{
    return d->filtered;
}

void Table::setFiltered(bool filtered)
{
    if (d->filtered == filtered)
        return;
    if (!isActive()) {
        d->filtered = filtered;
        return;
    }
    checkBrowseMode();
    if (filtered) {
        // May throw; the flag is set only afterwards, so a faulty text leaves the table
        // unfiltered.
        d->parseFilter(d->filterText);
    } else {
        d->parsedFilter = ParsedFilter();
        d->filterColumns.clear();
    }
    d->filtered = filtered;
    d->computeView();
    d->emitLayout();
    first();
}
