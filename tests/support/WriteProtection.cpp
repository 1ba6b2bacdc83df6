/*
 * Takes the write bits off a folder and the files directly in it, and lowers CAP_DAC_OVERRIDE for
 * the calling thread so that root is bound by them too. Permissions are saved before they change;
 * the destructor raises the capability only if it was in force before, then puts the permissions
 * back. Create and destroy the object on the same thread.
 */
#include "support/WriteProtection.h"

#include <QDir>
#include <QFile>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

constexpr QFileDevice::Permissions kWriteBits
    = QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;

// Sets the calling thread's right to write past file permissions; true when it was set before.
bool SetDacOverride(bool on)
{
    // Pid 0 means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    const __u32 bit = 1u << CAP_DAC_OVERRIDE;
    const bool was = data[0].effective & bit;
    // Only the effective set is changed; the bit stays permitted, which lets the destructor raise
    // it again.
    if (on && (data[0].permitted & bit))
        data[0].effective |= bit;
    else if (!on)
        data[0].effective &= ~bit;
    syscall(SYS_capset, &header, data);
    return was;
}

} // namespace

ScopedWriteProtection::ScopedWriteProtection(const QString& folder)
{
    QStringList paths{folder};
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        paths << QDir(folder).filePath(name);
    for (const QString& path : paths) {
        const QFileDevice::Permissions was = QFile::permissions(path);
        saved_.insert(path, was);
        QFile::setPermissions(path, was & ~kWriteBits);
    }
    overrideLaidDown_ = SetDacOverride(false);
}

ScopedWriteProtection::~ScopedWriteProtection()
{
    if (overrideLaidDown_)
        SetDacOverride(true);
    for (auto it = saved_.cbegin(); it != saved_.cend(); ++it)
        QFile::setPermissions(it.key(), it.value());
}
