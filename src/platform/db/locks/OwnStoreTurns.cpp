/*
 * Passes turns through a recursive mutex, counting only threads that must block.
 */
#include "platform/db/locks/OwnStoreTurns.h"

void OwnStoreTurns::lock()
{
    if (mutex_.try_lock())
        return;
    ++waiting_;
    mutex_.lock();
    --waiting_;
}

void OwnStoreTurns::unlock()
{
    mutex_.unlock();
}
