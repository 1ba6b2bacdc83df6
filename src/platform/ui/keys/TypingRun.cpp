#include "platform/ui/keys/TypingRun.h"

#include "platform/ui/keys/TypedAtWindow.h"

#include <algorithm>
#include <cstdint>

unsigned long TypingRun::allowed() const
{
    // The second input of a run has no rhythm to go by: what is no reading pause is typing.
    if (longestGap_ == 0)
        return kLongestGapMs;
    return std::clamp(3 * longestGap_, kShortestPauseMs, kLongestGapMs);
}

bool TypingRun::next(unsigned long t)
{
    if (!started_) {
        started_ = true;
        last_ = t;
        return false;
    }
    if (TypedAtWindow::earlier(t, last_))
        return true;
    // The window system's clock runs round.
    const unsigned long gap = static_cast<std::uint32_t>(t) - static_cast<std::uint32_t>(last_);
    last_ = t;
    if (gap > allowed()) {
        longestGap_ = 0;
        return false;
    }
    longestGap_ = std::max(longestGap_, std::max(gap, 1UL));
    return true;
}
