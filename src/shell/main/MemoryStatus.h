#pragma once

#include <QByteArray>
#include <QtGlobal>

// What Linux tells about memory: the machine's total and available memory and this process's
// resident size, all in bytes. Zero where the system gave no figure.
struct MemoryStatus {
    qint64 totalBytes = 0;
    qint64 availableBytes = 0;
    qint64 residentBytes = 0;

    // Share of the machine's memory in use, 0..100.
    int loadPercent() const;
};

// From the texts of /proc/meminfo and /proc/self/status.
MemoryStatus ParseMemoryStatus(const QByteArray& meminfo, const QByteArray& processStatus);
MemoryStatus ReadMemoryStatus();
