#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>

struct sqlite3;

// The longest one action of the worker waits, in all, for other workstations: for their write
// transactions on the databases and on the lock store together. Past it the action is refused as
// busy (or the row as locked), so a window never freezes longer. Only the time spent waiting
// counts: the action's work and a box it shows between its waits spend none of it.
inline constexpr int OtherWorkstationWaitMs = 10000;

// Makes the connection wait for another workstation's write under that bound (its busy handler).
// In a thread whose event loop runs, one action lasts until the loop it runs in has control again
// (a box it shows runs a loop of its own inside it), and all its waits share the bound; an action
// in a loop inside it (a dialog's) has a bound of its own. Elsewhere (a start, a beat thread) each
// wait has the whole bound.
void BoundOtherWorkstationWaits(sqlite3* db);
// The same for a connection of a thread of the program's own that shares the file with its other
// connections: its wait ends at once, refused as busy, while `giveWay` is above zero (the program
// waits to use the file itself).
void BoundOtherWorkstationWaits(sqlite3* db, const std::atomic<int>* giveWay);

// How many of the worker's actions in this thread have waited their whole bound and were refused
// as busy: compared before and after a step, it tells that the step was refused, and what the
// action goes on to do is part of a refused input.
unsigned long long OtherWorkstationRefusals();

// How long the last action of the worker in this thread that was refused at the bound had waited
// for other workstations, by the program's own steady clock: each wait from its start to its end
// or to the refusal, added up; 0 before any refusal. The program's log tells it too, with each
// refusal of an action in its main thread.
qint64 OtherWorkstationWaitedMs();

// The clock the waits of this thread are measured by, in milliseconds of a steady clock; a test
// moves it on to stand for a long action. Returns the one set before (empty: the steady clock).
std::function<qint64()> SetOtherWorkstationClock(std::function<qint64()> clock);

// Called in the program's main thread when one of the worker's actions begins to wait, once per
// action: what shows the worker that the program waits. Returns the one set before.
std::function<void()> SetOtherWorkstationWaitShown(std::function<void()> shown);

// Called in the program's main thread when one of the worker's actions has waited its whole bound
// and is refused as busy, once per action: what was given behind it is dropped. Returns the one
// set before.
std::function<void()> SetOtherWorkstationWaitRefused(std::function<void()> refused);

// Work nobody asked for just now (a timer's refresh or check): while it runs, a file another
// workstation is writing is not waited for at all. The work is refused as busy at once and tried
// again later; the worker sees neither a frozen window nor a box for it. An action of the worker
// inside it (in a box's loop) waits as any action does.
class WithoutOtherWorkstationWait
{
public:
    WithoutOtherWorkstationWait();
    ~WithoutOtherWorkstationWait();
    WithoutOtherWorkstationWait(const WithoutOtherWorkstationWait&) = delete;
    WithoutOtherWorkstationWait& operator=(const WithoutOtherWorkstationWait&) = delete;

private:
    int outerLevel_;
};
