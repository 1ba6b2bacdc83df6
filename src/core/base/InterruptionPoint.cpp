/*
 * Keeps one process-wide callback and calls it with the point's name if it is set.
 */
#include "core/base/InterruptionPoint.h"

#include <utility>

namespace
{

InterruptionHook& hook()
{
    static InterruptionHook h;
    return h;
}

} // namespace

void SetInterruptionHook(InterruptionHook h)
{
    hook() = std::move(h);
}

void PassInterruptionPoint(const char* point)
{
    if (hook())
        hook()(point);
}
