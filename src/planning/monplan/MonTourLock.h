#pragma once

#include <QString>

class LockManager;

// The monthly tour plan's hold on the month it edits: while one workstation has a month open in the
// plan, another cannot open the same month there. Ends with the object.
class MonTourMonthLock
{
public:
    // On the lock manager of this program (another one stands for another workstation).
    MonTourMonthLock();
    explicit MonTourMonthLock(LockManager& locks);
    ~MonTourMonthLock();
    MonTourMonthLock(const MonTourMonthLock&) = delete;
    MonTourMonthLock& operator=(const MonTourMonthLock&) = delete;

    // Holds that month instead of the one held before. Throws EDatabaseError with the engine's lock
    // message (and keeps the month held before) when another workstation has it.
    void acquire(int year, int month);
    void release();
    bool isHeld() const { return key_ != 0; }

private:
    LockManager& locks_;
    QString folder_;
    long long key_ = 0;
};
