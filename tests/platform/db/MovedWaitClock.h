#pragma once

#include "platform/db/store/OtherWorkstationWait.h"

#include <chrono>
#include <functional>

// The clock this thread's waits for other workstations are measured by, moved on by the test while
// it lives: a long action without a long test.
class MovedWaitClock
{
public:
    MovedWaitClock()
        : before_(SetOtherWorkstationClock([this] {
            return offset_
                + std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now().time_since_epoch())
                      .count();
        }))
    {
    }
    ~MovedWaitClock() { SetOtherWorkstationClock(before_); }
    MovedWaitClock(const MovedWaitClock&) = delete;
    MovedWaitClock& operator=(const MovedWaitClock&) = delete;

    void moveOn(qint64 ms) { offset_ += ms; }

private:
    qint64 offset_ = 0;
    std::function<qint64()> before_;
};
