#pragma once

#include "core/data/Datamod1.h"

// Switches the data module's timer work off for a modal window or a long operation.
//
// Restore (the usual form): afterwards the switch is on again only when it was on before, so a
// caller that had switched it off keeps it off. EnableAtEnd: afterwards the switch is on in any
// case, for the operations that always end with the refresh running.
class AutoRefreshGuard
{
public:
    enum Mode { Restore, EnableAtEnd };

    explicit AutoRefreshGuard(Mode mode = Restore)
        : mode_(mode)
        , wasOn_(GetAutoRefresh())
    {
        DisableAutoRefresh();
    }
    ~AutoRefreshGuard()
    {
        if (mode_ == EnableAtEnd || wasOn_)
            EnableAutoRefresh();
    }
    AutoRefreshGuard(const AutoRefreshGuard&) = delete;
    AutoRefreshGuard& operator=(const AutoRefreshGuard&) = delete;

    bool wasOn() const { return wasOn_; }

private:
    Mode mode_;
    bool wasOn_;
};
