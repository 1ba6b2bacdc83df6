/*
 * Zero means that NextFreeID is still to be asked: 0, then 41, then 42.
 */
#include "core/data/IdSequence.h"

#include "core/data/CommonDB.h"

int IdSequence::next(const Table& table, const QString& keyField)
{
    next_ = next_ == 0 ? NextFreeID(table, keyField) : next_ + 1;
    return next_;
}
