#pragma once

#include <QChar>
#include <QString>

// The vault's reading of the FTP server's long listing and of its file names.

struct FtpListEntry {
    QChar type = QLatin1Char('?'); // first character of the first field in upper case
    qint64 size = 0;
    QString name;

    bool isEntry() const { return type != QLatin1Char('?'); }
    bool isFolder() const { return type == QLatin1Char('D'); }
    bool isFile() const { return isEntry() && !isFolder(); }
};

// One line of a Unix-style long listing; listings without a group column are understood too.
FtpListEntry ParseFtpListLine(const QString& line);

// The "Kommentar" text of a vault file: its kind, date and number read from the container name.
QString DescribeVaultFile(const QString& name);

// A listed file is offered for download only when it is a file whose whole name is a container
// name of the kind or the twin kind; no other server name ever reaches a local path.
bool IsVaultDownloadEntry(const FtpListEntry& entry, const QString& kind, const QString& twinKind);
