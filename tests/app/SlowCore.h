#pragma once

// The program held to a share of one core, as on a slow PC.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <iostream>

// A cpu group of its own that holds the program to a share of one core, a fifth unless the test
// names another, where the machine lets the test make one (cgroup v1, as root); gone at the end.
class SlowCore
{
public:
    explicit SlowCore(qint64 pid, int percent = 20)
        : path_(QStringLiteral("/sys/fs/cgroup/cpu/verimo-test-%1").arg(QCoreApplication::applicationPid()))
    {
        // Only under a cpu controller of cgroup v1; elsewhere nothing is made.
        held_ = QFile::exists(QStringLiteral("/sys/fs/cgroup/cpu/cpu.cfs_quota_us")) && QDir().mkdir(path_);
        if (held_
            && (!write(QStringLiteral("cpu.cfs_period_us"), "100000")
                || !write(QStringLiteral("cpu.cfs_quota_us"), QByteArray::number(quota(percent)))
                || !write(QStringLiteral("cgroup.procs"), QByteArray::number(pid)))) {
            QDir().rmdir(path_);
            held_ = false;
        }
        if (!held_)
            std::cout << "[   NOTE   ] the program runs at full speed: no cpu group can be made here\n";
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
    // The share given, or the one VERIMO_TEST_CORE_PERCENT names (10 for an old PC).
    static int quota(int percent)
    {
        const int asked = qEnvironmentVariableIntValue("VERIMO_TEST_CORE_PERCENT");
        return 1000 * (asked > 0 && asked <= 100 ? asked : percent);
    }

    bool write(const QString& name, const QByteArray& value) const
    {
        QFile file(path_ + QLatin1Char('/') + name);
        return file.open(QIODevice::WriteOnly) && file.write(value) == value.size() && file.flush();
    }

    QString path_;
    bool held_ = false;
};
