#pragma once

#include <QString>

#include <functional>

// A start that finds the lock store kept busy by another workstation beyond the wait asks the
// worker whether to try again or to end, instead of ending at once. Runs work until it gets
// through; false when the worker chose "Beenden". Every other error passes on.
bool RetryWhileLockStoreBusy(const std::function<void()>& work);

// The question's text.
QString LockStoreBusyText();
