/*
 * Judges a container by its directory and file length, without reading the bodies. The directory
 * check walks the file records, adding up where each body ends, and then compares the sums with
 * the head record. The file check opens the file, reads the directory and turns any fault into one
 * German text.
 */
#include "backup/ContainerCheck.h"

#include <QFile>
#include <QSet>

namespace
{

bool fail(QString* whyNot, const QString& text)
{
    if (whyNot)
        *whyNot = text;
    return false;
}

// Deflate cannot expand data by more than about 1032 to 1.
bool plausibleSizes(const Theader& r)
{
    // A body of 100 compressed bytes may claim at most 105,024 bytes.
    return r.size >= 0 && qint64(r.size) <= qint64(r.compressedSize) * 1040 + 1024;
}

bool headerTextCarriesVersion(const Theader& head)
{
    const QString text = FromAnsiName(head.name);
    bool numeric = false;
    const int version = text.left(3).toInt(&numeric);
    // The text must begin like "012:" when the version byte is 12.
    return text.size() >= 4 && text[3] == QLatin1Char(':') && numeric && version == head.version;
}

} // namespace

ContainerCheck CheckBackupDirectory(const TheaderArray& directory, qint64 fileSize)
{
    if (directory.empty())
        return {ContainerFault::NotWhole, 0};
    // Bodies start behind all records, the head record included.
    qint64 offset = qint64(directory.size()) * BackupRecordSize;
    qint64 size = 0;
    bool versionBytes = true;
    QSet<QByteArray> names;
    for (size_t i = 1; i < directory.size(); ++i) {
        const Theader& r = directory[i];
        if (!IsPlainStoredName(FromAnsiName(r.name)))
            return {ContainerFault::Name, i};
        if (names.contains(r.name))
            return {ContainerFault::Duplicate, i};
        names.insert(r.name);
        // offset is where this body starts, so the sum is its end.
        if (r.compressedSize < 0 || offset + r.compressedSize > fileSize)
            return {ContainerFault::BodyOutside, i};
        if (!plausibleSizes(r))
            return {ContainerFault::Sizes, i};
        offset += r.compressedSize;
        size += r.size;
        versionBytes = versionBytes && r.version == 0;
    }
    const Theader& head = directory[0];
    const qint64 compressed = offset - qint64(directory.size()) * BackupRecordSize;
    // Both sums and the end of the last body must match exactly.
    if (!versionBytes || !headerTextCarriesVersion(head) || size != head.size
        || compressed != head.compressedSize || offset != fileSize)
        return {ContainerFault::NotWhole, 0};
    return {};
}

bool CheckBackupContainerFile(const QString& path, QString* whyNot)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(whyNot, QStringLiteral("Datei %1 kann nicht geöffnet werden!").arg(path));
    TheaderArray directory;
    if (ReadBackupDirectory(file, directory) < 0
        || CheckBackupDirectory(directory, file.size()).fault != ContainerFault::None)
        return fail(whyNot, QStringLiteral("Die Datei %1 ist keine gültige Sicherungsdatei.").arg(path));
    return true;
}
