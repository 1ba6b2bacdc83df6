#pragma once

#include "platform/db/values/Errors.h"

// Inside a catch block that reads its own meaning into a failure (a bad filter, a missing table, a
// value to skip): another workstation's refusal and the session's loss are not that failure. They
// go on, unchanged, to the action's one busy box or the lost-session box.
inline void PassOnRefusal()
{
    try {
        throw;
    } catch (const EDatabaseError& e) {
        if (e.code() == DbErrorCode::Busy || e.code() == DbErrorCode::SessionLost)
            throw;
    } catch (...) {
        // Any other failure is the catch's own to handle.
    }
}

// The same in a run over many rows that leaves out a row it cannot write: a refusal of the files
// rather than of the row (a drive full or gone, the file busy at another workstation or replaced,
// the session lost) meets every later row too, so it ends the run, told once.
inline void PassOnFileRefusal()
{
    try {
        throw;
    } catch (const EDatabaseError& e) {
        if (e.code() == DbErrorCode::Io || e.code() == DbErrorCode::Busy || e.code() == DbErrorCode::Replaced
            || e.code() == DbErrorCode::SessionLost)
            throw;
    } catch (...) {
        // Any other failure is the row's own.
    }
}
