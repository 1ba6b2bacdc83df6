#pragma once

// The program held to a share of one core, as on a slow PC: a cpu group of its own, where the
// machine lets a test make one.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <iostream>

// A cpu group of its own that holds the program to a fifth of one core, where the machine lets
// the test make one (cgroup v1, as root); gone at the end.
class SlowCore
{
public:
    explicit SlowCore(qint64 pid)
        : path_(QStringLiteral("/sys/fs/cgroup/cpu/verimo-test-%1").arg(QCoreApplication::applicationPid()))
    {
        // Only under a cpu controller of cgroup v1; elsewhere nothing is made.
        if (!QFile::exists(QStringLiteral("/sys/fs/cgroup/cpu/cpu.cfs_quota_us")) || !QDir().mkdir(path_))
            return;
        if (!write(QStringLiteral("cpu.cfs_period_us"), "100000")
            || !write(QStringLiteral("cpu.cfs_quota_us"), QByteArray::number(quota()))
            || !write(QStringLiteral("cgroup.procs"), QByteArray::number(pid))) {
            QDir().rmdir(path_);
            return;
        }
        held_ = true;
    }
    ~SlowCore()
    {
        if (!held_)
            return;
        // Back into the root group, so the group can go.
        QFile procs(QStringLiteral("/sys/fs/cgroup/cpu/cgroup.procs"));
        if (procs.open(QIODevice::WriteOnly)) {
            QFile own(path_ + QStringLiteral("/cgroup.procs"));
            if (own.open(QIODevice::ReadOnly))
                for (const QByteArray& pid : own.readAll().split('\n'))
                    if (!pid.isEmpty()) {
                        procs.write(pid);
                        procs.flush();
                    }
        }
        QDir().rmdir(path_);
    }
    SlowCore(const SlowCore&) = delete;
    SlowCore& operator=(const SlowCore&) = delete;
    bool held() const { return held_; }

private:
    // A fifth of a core, or the share VERIMO_TEST_CORE_PERCENT names (10 for an old PC).
    static int quota()
    {
        const int percent = qEnvironmentVariableIntValue("VERIMO_TEST_CORE_PERCENT");
        return 1000 * (percent > 0 && percent <= 100 ? percent : 20);
    }

    bool write(const QString& name, const QByteArray& value) const
    {
        QFile file(path_ + QLatin1Char('/') + name);
        return file.open(QIODevice::WriteOnly) && file.write(value) == value.size() && file.flush();
    }

    QString path_;
    bool held_ = false;
};

// Holds the program to its share, or says in one line that it runs at full speed.
inline void NoteSpeed(const SlowCore& slow)
{
    if (!slow.held())
        std::cout << "[   NOTE   ] the program runs at full speed: no cpu group can be made here\n";
}
