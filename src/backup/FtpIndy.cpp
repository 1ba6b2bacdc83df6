#include "backup/FtpIndy.h"

#include "backup/BackupContainer.h"

#include <QStringList>

FtpListEntry ParseFtpListLine(const QString& line)
{
    QStringList fields = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() == 8 && !fields[4].isEmpty() && fields[4][0].isLetter())
        fields.insert(2, QString());
    FtpListEntry entry;
    if (!fields.isEmpty() && !fields[0].isEmpty())
        entry.type = fields[0][0].toUpper();
    if (fields.size() >= 5) {
        bool ok = false;
        const qint64 size = fields[4].toLongLong(&ok);
        entry.size = ok && size > 0 ? size : 0;
    }
    if (fields.size() >= 9)
        entry.name = fields.mid(8).join(QLatin1Char(' '));
    return entry;
}

QString DescribeVaultFile(const QString& name)
{
    const QString unknown = QStringLiteral("Unbekanntes Sicherungsformat");
    if (name.size() != 20)
        return unknown;
    QString kind;
    switch (name.back().unicode()) {
    case 'A':
        kind = QStringLiteral("Datenablage ");
        break;
    case 'B':
        kind = QStringLiteral("Datenbanken ");
        break;
    case 'E':
        kind = QStringLiteral("Import/Export-Einstellungen ");
        break;
    case 'L':
        kind = QStringLiteral("Formular-Layouts ");
        break;
    case 'M':
        kind = QStringLiteral("Mahntexte ");
        break;
    case 'T':
        kind = QStringLiteral("Textbausteine ");
        break;
    default:
        kind = unknown;
        break;
    }
    return kind + QStringLiteral("vom ") + name.mid(2, 10) + QStringLiteral(" Version ") + name.mid(13, 3);
}

bool IsVaultDownloadEntry(const FtpListEntry& entry, const QString& kind, const QString& twinKind)
{
    if (!entry.isFile() || !IsBackupContainerName(entry.name))
        return false;
    return (!kind.isEmpty() && entry.name.contains(kind))
        || (!twinKind.isEmpty() && entry.name.contains(twinKind));
}
