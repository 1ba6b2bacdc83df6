#include "backup/ScrambledSettingsFile.h"

#include "core/base/Crypt.h"
#include "core/base/Filecopy.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <stdexcept>

namespace
{

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

SettingsFileRead ReadScrambledSettingsFile(const QString& path, int size, QByteArray& record)
{
    record = QByteArray(size, '\0');
    if (!QFileInfo::exists(path))
        return SettingsFileRead::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return SettingsFileRead::Unreadable;
    const QByteArray bytes = file.read(size);
    record.replace(0, bytes.size(), bytes);
    if (bytes.size() != size)
        return SettingsFileRead::Short;
    try {
        std::uint16_t reg = SettingsScrambleStart();
        ScrambleBuffer(record, reg);
    } catch (const std::runtime_error&) {
        record = QByteArray(size, '\0');
        return SettingsFileRead::Unreadable;
    }
    return SettingsFileRead::Ok;
}

bool WriteScrambledSettingsFile(const QString& path, const QByteArray& record)
{
    QByteArray scrambled = record;
    try {
        std::uint16_t reg = SettingsScrambleStart();
        ScrambleBuffer(scrambled, reg);
    } catch (const std::runtime_error&) {
        return false;
    }
    if (QFileInfo::exists(path) && !AskClearReadOnly(path))
        return false;
    // A temporary file is created with mode 0600 from the start, so the bytes are never readable
    // by others, not even for a moment.
    QTemporaryFile temp(path + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return false;
    if (temp.write(scrambled) != scrambled.size() || !temp.flush())
        return false;
    temp.setPermissions(ownerOnly);
    temp.close();
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    temp.setAutoRemove(false);
    QFile::setPermissions(path, ownerOnly);
    return true;
}
