#include "platform/ui/keys/BoxReading.h"

#include "platform/ui/keys/TypedAtWindow.h"

#include <cstdint>

void BoxReading::shown(std::optional<unsigned long> t)
{
    shownAt_ = t;
    read_ = read_ || !t;
}

bool BoxReading::readBefore(unsigned long t)
{
    if (read_)
        return true;
    // Reading begins with the showing, and again after each key typed on.
    std::optional<unsigned long> from = shownAt_;
    if (from && lastPress_ && TypedAtWindow::earlier(*from, *lastPress_))
        from = lastPress_;
    // The window system's clock runs round.
    read_ = from && !TypedAtWindow::earlier(t, *from)
        && static_cast<std::uint32_t>(t) - static_cast<std::uint32_t>(*from) >= kReadingMs;
    // A press handed in out of its order (a click put before later keys) moves nothing back.
    if (!read_ && (!lastPress_ || TypedAtWindow::earlier(*lastPress_, t)))
        lastPress_ = t;
    return read_;
}
