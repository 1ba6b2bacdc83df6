#include "platform/ui/keys/TypingRun.h"

#include "platform/ui/keys/TypedAtWindow.h"

#include <algorithm>
#include <cstdint>

unsigned long TypingRun::allowed() const
{
    // The second press of a run has no rhythm to go by: what is no reading pause is typing.
    if (longestStep_ == 0)
        return kLongestGapMs;
    return std::clamp(3 * longestStep_, kShortestPauseMs, kLongestGapMs);
}

bool TypingRun::press(unsigned long t)
{
    if (!started_) {
        started_ = true;
        last_ = t;
        return false;
    }
    if (TypedAtWindow::earlier(t, last_))
        return true;
    // The window system's clock runs round.
    const unsigned long step = static_cast<std::uint32_t>(t) - static_cast<std::uint32_t>(last_);
    last_ = t;
    const bool goingOn = step <= allowed();
    longestStep_ = goingOn ? std::max({longestStep_, step, 1UL}) : 0;
    return goingOn;
}
