#include "platform/db/store/OtherWorkstationWait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

namespace
{

struct ActionWait {
    qint64 deadlineMs = 0; // 0: no wait begun in this action
    int loopLevel = -1; // the loop the action runs in; -1: no action waits
    bool over = false; // its end was seen inside a loop of its own (a box's)
};

thread_local ActionWait t_action;
thread_local int t_withoutWaitLevel = -1;
thread_local bool t_watchingLoop = false;

std::function<void()>& waitShown()
{
    static std::function<void()> shown;
    return shown;
}

qint64 nowMs()
{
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

// The action is over once the loop it runs in has control again; work queued before its first
// wait still belongs to it. A box it shows runs a loop inside it: what runs there (a timer's
// refresh) does not end the action, nor does its bound begin anew when the action goes on.
void endActionIfBack()
{
    if (t_action.loopLevel >= 0 && loopLevel() <= t_action.loopLevel)
        t_action = {};
}

void watchLoop()
{
    if (t_watchingLoop)
        return;
    t_watchingLoop = true;
    QObject::connect(QAbstractEventDispatcher::instance(QThread::currentThread()),
        &QAbstractEventDispatcher::aboutToBlock, [] {
            if (t_action.over)
                endActionIfBack();
        });
}

void beginActionWait(qint64 now)
{
    t_action.deadlineMs = now + OtherWorkstationWaitMs;
    t_action.loopLevel = loopLevel();
    t_action.over = false;
    watchLoop();
    QTimer::singleShot(0, [] {
        t_action.over = true;
        endActionIfBack();
    });
    if (inMainThread() && waitShown())
        waitShown()();
}

// As SQLite's own waits: short at first, for a commit about to end, then at most 100 ms apart.
int sleepBefore(int count)
{
    static const int steps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    return count < int(std::size(steps)) ? steps[count] : 100;
}

int busyHandler(void*, int count)
{
    if (t_withoutWaitLevel >= 0 && t_withoutWaitLevel == loopLevel())
        return 0;
    const qint64 now = nowMs();
    if (inAction()) {
        if (t_action.loopLevel < 0)
            beginActionWait(now);
    } else if (count == 0) {
        t_action.deadlineMs = now + OtherWorkstationWaitMs;
    }
    const qint64 left = t_action.deadlineMs - now;
    if (left <= 0)
        return 0;
    sqlite3_sleep(int(std::min<qint64>(sleepBefore(count), left)));
    return 1;
}

} // namespace

void BoundOtherWorkstationWaits(sqlite3* db)
{
    sqlite3_busy_handler(db, busyHandler, nullptr);
}

std::function<void()> SetOtherWorkstationWaitShown(std::function<void()> shown)
{
    return std::exchange(waitShown(), std::move(shown));
}

WithoutOtherWorkstationWait::WithoutOtherWorkstationWait()
    : outerLevel_(std::exchange(t_withoutWaitLevel, loopLevel()))
{
}

WithoutOtherWorkstationWait::~WithoutOtherWorkstationWait()
{
    t_withoutWaitLevel = outerLevel_;
}
