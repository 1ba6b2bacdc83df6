#pragma once

#include "platform/db/values/Errors.h"

#include <QString>

// A refusal of the files (a drive full or gone, the database busy at another workstation or
// replaced) is told once per action and input: a step of the action that meets it again, such as
// a booking's table opened inside the post that then fails on the same file, shows no second box.

// The engine's codes of such a refusal.
inline bool IsToldOnce(DbErrorCode code)
{
    return code == DbErrorCode::Io || code == DbErrorCode::Busy || code == DbErrorCode::Replaced;
}

// One action the worker started, from its start to its end; the outermost one counts.
class RefusalAction
{
public:
    RefusalAction();
    ~RefusalAction();
    RefusalAction(const RefusalAction&) = delete;
    RefusalAction& operator=(const RefusalAction&) = delete;
};

// True when this text was told in the running action since the worker's last input; otherwise it
// counts as told now.
bool RefusalToldInAction(const QString& text);

// Whether the engine's error is to be shown now: every error but a refusal of the files that the
// running action already told.
inline bool RefusalToTell(const EDatabaseError& e)
{
    return !IsToldOnce(e.code()) || !RefusalToldInAction(e.message());
}
