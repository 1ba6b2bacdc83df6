/*
 * Locks the rows an editing scan needs one window at a time: reach() can run at every step, yet
 * reads and locks only when the cursor stands outside the window locked last. lockedUpTo_, the
 * exclusive end of that window, carries this from call to call.
 */
#include "platform/db/locks/ScanLocks.h"

#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/table/Table.h"

ScanLocks::ScanLocks(Table& table, QVector<const Field*> fields, Pick pick)
    : table_(table)
    , fields_(std::move(fields))
    , pick_(std::move(pick))
    , locks_(table)
    , active_(SessionRegistry::instance().isStarted())
{
}

std::vector<QVector<QVariant>> ScanLocks::reach()
{
    std::vector<QVector<QVariant>> picked;
    if (!active_)
        return picked; // a single user locks nothing
    const int row = table_.recNo() - 1;
    // From row 0 the window covers rows 0 to 1999 and lockedUpTo_ becomes 2000, so row 2000 starts
    // the next one.
    if (row < 0 || (row >= lockedUpTo_ - Window && row < lockedUpTo_))
        return picked;
    const std::vector<qint64> ids = table_.rowIdsAt(row, Window);
    std::vector<QVector<QVariant>> values = table_.readRows(row, Window, fields_);
    QVector<qint64> wanted;
    wanted.reserve(qsizetype(ids.size()));
    // A row deleted meanwhile leaves the values short: then every row of the window is locked.
    const bool matched = values.size() == ids.size();
    for (size_t i = 0; i < ids.size(); ++i)
        if (!matched || pick_(values[i]))
            wanted.append(ids[i]);
    for (QVector<QVariant>& v : values)
        if (pick_(v))
            picked.push_back(std::move(v));
    locks_.lock(wanted);
    lockedUpTo_ = row + Window;
    return picked;
}

void ScanLocks::release()
{
    locks_.release();
    // Makes the next reach() lock again, even on the same row.
    lockedUpTo_ = 0;
}
