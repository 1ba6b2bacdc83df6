#pragma once

// Whether processes still work: a test that waits for the program waits as long as the program,
// the window manager or the X server run or wait for a processor, and gives up only once all of
// them have gone back to waiting for input with nothing changed; so a slow, loaded machine never
// fails it. A process kept from the processor or the disk by other work still counts as working:
// its threads stand in the run queue or wait for the disk.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QThread>

#include <algorithm>

// The fields of /proc/<pid>/stat (or of one thread's) after the name in parentheses: state first.
inline QList<QByteArray> StatFields(const QString& path)
{
    QFile stat(path);
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ');
}

// The processor time (in clock ticks) a process has used; -1 once it is gone.
inline qint64 ProcessorTicks(qint64 pid)
{
    // utime and stime as the 12th and 13th fields after the name.
    const QList<QByteArray> fields = StatFields(QStringLiteral("/proc/%1/stat").arg(pid));
    if (fields.size() < 13)
        return -1;
    return fields[11].toLongLong() + fields[12].toLongLong();
}

// True while a thread of the process runs or stands in the run queue (state R), or waits for the
// disk (state D: a database written and synced): it has work the machine has not finished,
// however long the machine keeps it waiting.
inline bool HasRunnableThread(qint64 pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return std::any_of(threads.cbegin(), threads.cend(), [&tasks](const QString& thread) {
        const QList<QByteArray> fields
            = StatFields(tasks + QLatin1Char('/') + thread + QStringLiteral("/stat"));
        return !fields.isEmpty() && (fields.first() == "R" || fields.first() == "D");
    });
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

    // Looks again; true once, for the given time, no thread of the processes was seen running or
    // waiting for the processor and none of them used more than a few ticks (a clock's tick, a
    // cursor's blink aside) between two looks at their processor time.
    bool quietFor(qint64 ms)
    {
        look();
        return quietFor_.elapsed() >= ms;
    }

private:
    void look()
    {
        bool busy = std::any_of(pids_.cbegin(), pids_.cend(), HasRunnableThread);
        if (!sinceTicks_.isValid() || sinceTicks_.elapsed() >= 200) {
            sinceTicks_.start();
            for (qsizetype i = 0; i < pids_.size(); ++i) {
                const qint64 now = ProcessorTicks(pids_[i]);
                busy = busy || (now >= 0 && ticks_[i] >= 0 && now - ticks_[i] > 2);
                ticks_[i] = now;
            }
        }
        if (busy)
            quietFor_.start();
    }

    QList<qint64> pids_;
    QList<qint64> ticks_;
    QElapsedTimer quietFor_;
    QElapsedTimer sinceTicks_;
};

// Only against a hang: a wait gives up after this long even while the processes still work.
inline constexpr qint64 kHangMs = 180000;

// Waits until the condition holds; false once the processes have been quiet for three seconds
// without it (or on a hang).
template <class Condition> bool PollWhileBusy(const QList<qint64>& pids, Condition condition)
{
    QuietProcesses watch(pids);
    QElapsedTimer all;
    all.start();
    while (all.elapsed() < kHangMs) {
        if (condition())
            return true;
        if (watch.quietFor(3000))
            return condition();
        QThread::msleep(30);
    }
    return false;
}

// Waits until the processes have handled what they were given (keys, clicks, a close): quiet for
// a moment, none of them running or waiting for the processor.
inline void WaitUntilQuiet(const QList<qint64>& pids)
{
    QuietProcesses watch(pids);
    QElapsedTimer all;
    all.start();
    while (all.elapsed() < kHangMs && !watch.quietFor(400))
        QThread::msleep(20);
}
