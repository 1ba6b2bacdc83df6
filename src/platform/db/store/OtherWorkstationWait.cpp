#include "platform/db/store/OtherWorkstationWait.h"

#include "platform/db/store/EngineLog.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <map>
#include <utility>

namespace
{

// An action's waits, by the loop it runs in: one shown by a box or dialog of another action runs
// in a loop of its own inside that one, and has a bound of its own.
struct ActionWait {
    qint64 waitedMs = 0; // its waits so far, in all
    qint64 lookedMs = 0; // the last look of the wait going on
    quint64 serial = 0;
    bool over = false; // its end was seen inside a loop of its own (a box's)
    bool refused = false;
};

thread_local std::map<int, ActionWait> t_actions;
thread_local quint64 t_actionSerial = 0;
thread_local unsigned long long t_refusals = 0;
thread_local qint64 t_refusedAfterMs = 0;
thread_local int t_withoutWaitLevel = -1;
thread_local bool t_watchingLoop = false;

std::function<void()>& waitShown()
{
    static std::function<void()> shown;
    return shown;
}

std::function<void()>& waitRefused()
{
    static std::function<void()> refused;
    return refused;
}

thread_local std::function<qint64()> t_clock;

qint64 nowMs()
{
    if (t_clock)
        return t_clock();
    return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

int loopLevel()
{
    const QThread* thread = QThread::currentThread();
    return thread ? thread->loopLevel() : 0;
}

bool inAction()
{
    QThread* thread = QThread::currentThread();
    return thread && thread->loopLevel() > 0 && QAbstractEventDispatcher::instance(thread);
}

bool inMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Actions of loops that have ended are over, and so is one of this loop whose end was seen.
void endActionsBack()
{
    const int level = loopLevel();
    t_actions.erase(t_actions.upper_bound(level), t_actions.end());
    const auto here = t_actions.find(level);
    if (here != t_actions.end() && here->second.over)
        t_actions.erase(here);
}

void watchLoop()
{
    if (t_watchingLoop)
        return;
    t_watchingLoop = true;
    QObject::connect(QAbstractEventDispatcher::instance(QThread::currentThread()),
        &QAbstractEventDispatcher::aboutToBlock, [] { endActionsBack(); });
}

// The action is over once the loop it runs in has control again; work queued before its first
// wait still belongs to it. A box it shows runs a loop inside it: that does not end the action,
// nor does its bound begin anew when the action goes on after the box.
ActionWait& beginActionWait(int level, qint64 now)
{
    ActionWait& action = t_actions[level];
    action = {0, now, ++t_actionSerial};
    watchLoop();
    QTimer::singleShot(0, [level, serial = action.serial] {
        const auto it = t_actions.find(level);
        if (it == t_actions.end() || it->second.serial != serial)
            return;
        it->second.over = true;
        endActionsBack();
    });
    if (inMainThread() && waitShown())
        waitShown()();
    return action;
}

// As SQLite's own waits: short at first, for a commit about to end, then at most 100 ms apart.
int sleepBefore(int count)
{
    static const int steps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    return count < int(std::size(steps)) ? steps[count] : 100;
}

// The action refused at its bound: what was given behind it is dropped, and the log tells how long
// it waited by the program's own clock.
void refuse(ActionWait& action)
{
    ++t_refusals;
    t_refusedAfterMs = action.waitedMs;
    if (!inMainThread())
        return;
    WriteEngineLog(
        QStringLiteral("Auf einen anderen Arbeitsplatz %1 ms gewartet: abgelehnt.").arg(action.waitedMs));
    if (waitRefused())
        waitRefused()();
}

int busyHandler(void* giveWay, int count)
{
    if (t_withoutWaitLevel >= 0 && t_withoutWaitLevel == loopLevel())
        return 0;
    if (giveWay && static_cast<const std::atomic<int>*>(giveWay)->load() > 0)
        return 0;
    const qint64 now = nowMs();
    ActionWait* action = nullptr;
    ActionWait* wait = nullptr;
    if (inAction()) {
        const int level = loopLevel();
        const auto it = t_actions.find(level);
        action = it != t_actions.end() ? &it->second : &beginActionWait(level, now);
        wait = action;
    } else {
        // Outside an event loop each wait has the whole bound.
        wait = &t_actions[0];
        if (count == 0)
            wait->waitedMs = 0;
    }
    // Only the time between the looks of one wait is waited: not the work nor a box between waits.
    if (count > 0)
        wait->waitedMs += std::max<qint64>(0, now - wait->lookedMs);
    wait->lookedMs = now;
    const qint64 left = OtherWorkstationWaitMs - wait->waitedMs;
    if (left <= 0) {
        if (action && !std::exchange(action->refused, true))
            refuse(*action);
        return 0;
    }
    sqlite3_sleep(int(std::min<qint64>(sleepBefore(count), left)));
    return 1;
}

} // namespace

void BoundOtherWorkstationWaits(sqlite3* db)
{
    sqlite3_busy_handler(db, busyHandler, nullptr);
}

void BoundOtherWorkstationWaits(sqlite3* db, const std::atomic<int>* giveWay)
{
    sqlite3_busy_handler(db, busyHandler, const_cast<std::atomic<int>*>(giveWay));
}

unsigned long long OtherWorkstationRefusals()
{
    return t_refusals;
}

qint64 OtherWorkstationWaitedMs()
{
    return t_refusedAfterMs;
}

std::function<qint64()> SetOtherWorkstationClock(std::function<qint64()> set)
{
    return std::exchange(t_clock, std::move(set));
}

std::function<void()> SetOtherWorkstationWaitShown(std::function<void()> shown)
{
    return std::exchange(waitShown(), std::move(shown));
}

std::function<void()> SetOtherWorkstationWaitRefused(std::function<void()> refused)
{
    return std::exchange(waitRefused(), std::move(refused));
}

WithoutOtherWorkstationWait::WithoutOtherWorkstationWait()
    : outerLevel_(std::exchange(t_withoutWaitLevel, loopLevel()))
{
}

WithoutOtherWorkstationWait::~WithoutOtherWorkstationWait()
{
    t_withoutWaitLevel = outerLevel_;
}
