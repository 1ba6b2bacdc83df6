#include "backup/ContainerCheck.h"

#include "backup/BackupContainer.h"

#include <QFile>

namespace
{

bool fail(QString* whyNot, const QString& text)
{
    if (whyNot)
        *whyNot = text;
    return false;
}

} // namespace

bool CheckBackupContainerFile(const QString& path, QString* whyNot)
{
    const QString invalid = QStringLiteral("Die Datei %1 ist keine gültige Sicherungsdatei.").arg(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(whyNot, QStringLiteral("Datei %1 kann nicht geöffnet werden!").arg(path));
    TheaderArray directory;
    if (ReadBackupDirectory(file, directory) < 0)
        return fail(whyNot, invalid);

    const Theader& head = directory[0];
    const QString headerText = FromAnsiName(head.name);
    bool numeric = false;
    const int version = headerText.left(3).toInt(&numeric);
    if (headerText.size() < 4 || headerText[3] != QLatin1Char(':') || !numeric || version != head.version)
        return fail(whyNot, invalid);

    qint64 size = 0;
    qint64 compressed = 0;
    for (size_t i = 1; i < directory.size(); ++i) {
        const Theader& r = directory[i];
        if (!IsPlainStoredName(FromAnsiName(r.name)) || r.size < 0 || r.compressedSize < 0 || r.version != 0)
            return fail(whyNot, invalid);
        size += r.size;
        compressed += r.compressedSize;
    }
    if (size != head.size || compressed != head.compressedSize
        || qint64(directory.size()) * BackupRecordSize + compressed != file.size())
        return fail(whyNot, invalid);
    return true;
}
