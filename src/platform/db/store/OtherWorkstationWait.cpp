#include "platform/db/store/OtherWorkstationWait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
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
    bool endQueued = false;
};

thread_local ActionWait t_action;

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

// The action ends when its event loop has control again: the next one has the whole bound.
void beginActionWait(qint64 now)
{
    t_action.deadlineMs = now + OtherWorkstationWaitMs;
    t_action.endQueued = true;
    QTimer::singleShot(0, [] { t_action = {}; });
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
    const qint64 now = nowMs();
    if (inAction()) {
        if (!t_action.endQueued)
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
