#pragma once

#include <QFileDevice>
#include <QHash>
#include <QString>

// A folder and the files in it write-protected while the object lives, as for a worker without
// the right to change them. A test running as root is held to the protection as well: on the
// calling thread its right to pass over file permissions is laid down meanwhile.
class ScopedWriteProtection
{
public:
    explicit ScopedWriteProtection(const QString& folder);
    ~ScopedWriteProtection();
    ScopedWriteProtection(const ScopedWriteProtection&) = delete;
    ScopedWriteProtection& operator=(const ScopedWriteProtection&) = delete;

private:
    QHash<QString, QFileDevice::Permissions> saved_;
    bool overrideLaidDown_ = false;
};
