#pragma once

// Whether the program waits for the user: its event loop has gone back to waiting for input. A
// test acts as a user does, once the program has handled what it was given, however long a busy
// machine makes that take; it never counts on a pause being long enough.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

// Watches the event loop: true from the moment a loop that waits for input (exec) starts an
// iteration until anything processes events without waiting, as the program's runs do to show
// their progress. A tick of a timer that sees it true was handed over by a waiting loop, not from
// inside a run.
class LoopWaiting
{
public:
    LoopWaiting()
    {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        QObject::connect(
            dispatcher, &QAbstractEventDispatcher::aboutToBlock, &context_, [this] { waiting_ = true; });
        QObject::connect(
            dispatcher, &QAbstractEventDispatcher::awake, &context_, [this] { waiting_ = false; });
    }
    bool waiting() const { return waiting_; }
    // Forgets the last wait: what a step starts is only handled once the loop waits again.
    void clear() { waiting_ = false; }

private:
    QObject context_;
    bool waiting_ = false;
};

// Only against a hang: a wait for the program gives up after this long.
inline constexpr int kLoopHangMs = 180000;

namespace LoopIdleDetail
{
// Delivered only once no event of normal priority is posted any more.
class Marker : public QObject
{
public:
    explicit Marker(QEventLoop& loop)
        : loop_(loop)
    {
    }
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        // Twice in a row: what the handlers of the first round posted has been handled too.
        if (++rounds_ < 2)
            post();
        else
            loop_.quit();
        return true;
    }
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority); }

private:
    QEventLoop& loop_;
    int rounds_ = 0;
};
} // namespace LoopIdleDetail

// Lets the program handle what it was given (keys, a click, a close): runs its events until none
// of normal priority is posted any more and its loop would wait for input. False only on a hang.
inline bool RunUntilIdle()
{
    QEventLoop loop;
    LoopIdleDetail::Marker marker(loop);
    QTimer hang;
    hang.setSingleShot(true);
    bool hung = false;
    QObject::connect(&hang, &QTimer::timeout, &loop, [&] {
        hung = true;
        loop.quit();
    });
    hang.start(kLoopHangMs);
    marker.post();
    loop.exec();
    return !hung;
}
