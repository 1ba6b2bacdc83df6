/*
 * Logs row changes under one rising serial and answers which came after a given one, with pointers
 * that last only until their entries leave the log.
 */
#include "platform/db/table/TableChanges.h"

#include <cstddef>

void TableChanges::add(Change change)
{
    change.serial = ++serial_;
    log_.push_back(std::move(change));
    if (log_.size() > kKept) {
        // In a fresh log the 257th change drops serial 2: since 2 is still answered, since 1 no
        // longer.
        knownFrom_ = log_.front().serial;
        log_.pop_front();
    }
}

void TableChanges::rowInserted(qint64 rid)
{
    add({0, rid, Insert, {}});
}

void TableChanges::rowUpdated(qint64 rid, const QVector<int>& columns)
{
    add({0, rid, Update, columns});
}

void TableChanges::rowDeleted(qint64 rid)
{
    add({0, rid, Delete, {}});
}

void TableChanges::wholeTable()
{
    knownFrom_ = ++serial_;
    log_.clear();
}

bool TableChanges::changesSince(quint64 since, std::vector<const Change*>& out) const
{
    out.clear();
    if (since < knownFrom_)
        return false;
    // Serials in the log are consecutive and end at serial_.
    const quint64 count = serial_ - since;
    // A since beyond serial_ wraps count to a huge value and is refused here.
    if (count > log_.size())
        return false;
    for (auto it = log_.end() - std::ptrdiff_t(count); it != log_.end(); ++it)
        out.push_back(&*it);
    return true;
}
