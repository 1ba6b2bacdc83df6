#pragma once

// Whether processes still work: a test that waits for the program waits as long as the program,
// the window manager or the X server use the processor, and gives up only once all of them have
// gone back to waiting for input with nothing changed; so a slow, loaded machine never fails it.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QThread>

#include <algorithm>

// The processor time (in clock ticks) a process has used; -1 once it is gone.
inline qint64 ProcessorTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // After the name in parentheses: state, then utime and stime as the 12th and 13th fields.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return fields[11].toLongLong() + fields[12].toLongLong();
}

class QuietProcesses
{
public:
    explicit QuietProcesses(QList<qint64> pids)
        : pids_(std::move(pids))
        , ticks_(pids_.size(), -1)
    {
        quietFor_.start();
        look();
    }

    // Looks again; true once none of the processes has used more than a fifth of the processor
    // (a clock's tick, a cursor's blink aside) in any look for the given time.
    bool quietFor(qint64 ms)
    {
        if (sinceLook_.elapsed() >= 200)
            look();
        return quietFor_.elapsed() >= ms;
    }

private:
    void look()
    {
        sinceLook_.start();
        bool busy = false;
        for (qsizetype i = 0; i < pids_.size(); ++i) {
            const qint64 now = ProcessorTicks(pids_[i]);
            busy = busy || (now >= 0 && ticks_[i] >= 0 && now - ticks_[i] > 4);
            ticks_[i] = now;
        }
        if (busy)
            quietFor_.start();
    }

    QList<qint64> pids_;
    QList<qint64> ticks_;
    QElapsedTimer quietFor_;
    QElapsedTimer sinceLook_;
};

// Waits until the condition holds; false once the processes have been quiet for three seconds (or
// after two minutes) without it.
template <class Condition> bool PollWhileBusy(const QList<qint64>& pids, Condition condition)
{
    QuietProcesses watch(pids);
    QElapsedTimer all;
    all.start();
    while (all.elapsed() < 120000) {
        if (condition())
            return true;
        if (watch.quietFor(3000))
            return condition();
        QThread::msleep(30);
    }
    return false;
}
