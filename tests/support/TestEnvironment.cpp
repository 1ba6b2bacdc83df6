#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

void IsolateTestProgram(const QTemporaryDir& folder)
{
    // Files a test writes beside an unset folder (placements, logs, the per-user settings folder)
    // land in the private folder, never in the tree the tests were started from or the user's home.
    if (folder.isValid()) {
        QDir::setCurrent(folder.path());
        qputenv("HOME", folder.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral(".config")).toUtf8());
        qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral(".local/share")).toUtf8());
        qputenv("XDG_CACHE_HOME", folder.filePath(QStringLiteral(".cache")).toUtf8());
    }
    // The print dialog then offers its file printer only.
    qputenv("CUPS_SERVER",
        QDir(folder.isValid() ? folder.path() : QDir::tempPath())
            .filePath(QStringLiteral("no-print-server.sock"))
            .toLocal8Bit());
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    // Dates and times as the office sees them, whatever zone the machine is set to.
    qputenv("TZ", "Europe/Berlin");
}
