#include "shell/main/MemoryStatus.h"

#include <QFile>
#include <QList>

namespace
{

// A "Name:   1234 kB" line; -1 when the key is missing or its value unreadable.
qint64 kilobyteValue(const QByteArray& text, const QByteArray& key)
{
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray& line : lines) {
        if (!line.startsWith(key + ':'))
            continue;
        const QList<QByteArray> parts = line.mid(key.size() + 1).simplified().split(' ');
        bool ok = false;
        const qint64 value = parts.value(0).toLongLong(&ok);
        if (!ok || value < 0)
            return -1;
        const QByteArray unit = parts.value(1).toLower();
        return unit == "kb" ? value * 1024 : value;
    }
    return -1;
}

QByteArray readAll(const char* path)
{
    QFile f(QString::fromLatin1(path));
    // Files in /proc report size 0: read until the end instead of by size.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

} // namespace

int MemoryStatus::loadPercent() const
{
    if (totalBytes <= 0)
        return 0;
    const qint64 used = qBound<qint64>(0, totalBytes - availableBytes, totalBytes);
    return int(used * 100 / totalBytes);
}

MemoryStatus ParseMemoryStatus(const QByteArray& meminfo, const QByteArray& processStatus)
{
    MemoryStatus status;
    status.totalBytes = qMax<qint64>(0, kilobyteValue(meminfo, "MemTotal"));
    qint64 available = kilobyteValue(meminfo, "MemAvailable");
    if (available < 0) {
        // Kernels before 3.14 have no estimate: free memory plus page cache comes closest.
        const qint64 free = qMax<qint64>(0, kilobyteValue(meminfo, "MemFree"));
        const qint64 buffers = qMax<qint64>(0, kilobyteValue(meminfo, "Buffers"));
        const qint64 cached = qMax<qint64>(0, kilobyteValue(meminfo, "Cached"));
        available = free + buffers + cached;
    }
    status.availableBytes = available;
    status.residentBytes = qMax<qint64>(0, kilobyteValue(processStatus, "VmRSS"));
    return status;
}

MemoryStatus ReadMemoryStatus()
{
    return ParseMemoryStatus(readAll("/proc/meminfo"), readAll("/proc/self/status"));
}
