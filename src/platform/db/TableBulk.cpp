// What a Table offers runs over many rows beside its cursor.
#include "platform/db/TablePrivate.h"

std::vector<qint64> Table::rowIdsAt(int fromRow, int count)
{
    d->checkActive();
    d->ensureView();
    const int first = qBound(0, fromRow, int(d->rids.size()));
    const int n = qBound(0, count, int(d->rids.size()) - first);
    return std::vector<qint64>(d->rids.begin() + first, d->rids.begin() + first + n);
}
