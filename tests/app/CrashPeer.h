#pragma once

#include "support/PeerProcess.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <map>
#include <ostream>

// The crash tests' second program: this test binary again, running CrashPeer.Run, which carries out
// a restore, a backup or an upgrade swap in the program folder home and ends itself at the
// occurrence-th pass of the named interruption point.
constexpr const char* CrashPeerEnv = "VERIMO_CRASH_PEER";

inline bool IsCrashPeer()
{
    return !qEnvironmentVariableIsEmpty(CrashPeerEnv);
}

// Its exit code: 77 when it ended itself at the point.
inline int RunCrashPeer(const char* scenario, const char* point, int occurrence, const QString& home)
{
    PeerProcess peer(CrashPeerEnv,
        QStringLiteral("%1|%2|%3|%4")
            .arg(QLatin1String(scenario), QLatin1String(point))
            .arg(occurrence)
            .arg(home),
        QStringLiteral("CrashPeer.Run"));
    return peer.exitCode();
}

// The container that the restore scenario restores into Data0001. A kind without a database:
// the made-up table files of these tests are taken as they are (a working-data container's
// database is checked before anything is replaced, which the backup tests show).
inline const QString RestoreContainerName = QStringLiteral("FB03.05.2004v000.CCL");

inline QString ClientFolder(const QString& home, const char* kind)
{
    return home + QLatin1Char('/') + QLatin1String(kind) + QStringLiteral("0001");
}

// Every file below a folder by its path inside it, with its contents.
using FileTree = std::map<QString, QByteArray>;

inline FileTree ReadTree(const QString& folder)
{
    FileTree tree;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        tree[QDir(folder).relativeFilePath(path)]
            = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    }
    return tree;
}

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Shown on a failed comparison: names and the start of each file.
inline void PrintTo(const FileTree& tree, std::ostream* os)
{
    for (const auto& [name, bytes] : tree)
        *os << name.toStdString() << '=' << bytes.left(16).toPercentEncoding().toStdString() << " ("
            << bytes.size() << " bytes); ";
}
