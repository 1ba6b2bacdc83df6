#pragma once

// Another workstation keeping the client's database file while the program on the display works:
// a second process of this test binary (its peer test calls ServeFileWriter).
#include "ClientRows.h"
#include "LoggedInOnDisplay.h"
#include "support/FileWriterPeer.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>

#ifdef VERIMO_TEST_X11

// The rounds VERIMO_TEST_WRITER_HOLDS names ("hold:20,lock:30"): how the other workstation keeps
// the file ("hold": it writes, "lock": it commits, so that reads wait too), for how many seconds.
inline QList<std::pair<QString, int>> WriterRounds(const QString& byDefault)
{
    QList<std::pair<QString, int>> rounds;
    const QString given = qEnvironmentVariable("VERIMO_TEST_WRITER_HOLDS");
    for (const QString& round : (given.isEmpty() ? byDefault : given).split(u',', Qt::SkipEmptyParts))
        rounds.append({round.section(u':', 0, 0), round.section(u':', 1, 1).toInt()});
    return rounds;
}

// The other workstation keeps the client's file as `mode` says, and commits after `seconds`; the
// caller reads its two answers then ("OK" for the time passed, "OK" for the commit).
inline void KeepsTheFile(FileWriterPeer& peer, const QString& home, const QString& mode, int seconds)
{
    const QString file = QDir(DataFolder(home)).filePath(QStringLiteral("Tables.sqlite"));
    ASSERT_EQ(peer.answer(), "READY");
    ASSERT_EQ(peer.ask(mode + u' ' + file), "OK");
    peer.send(QStringLiteral("wait %1").arg(seconds * 1000));
    peer.send(QStringLiteral("commit ") + file);
}

// The program's boxes shown now, by their X ids.
inline QStringList ShownBoxes(const ProgramOnScreen& run)
{
    return run.display
        .xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
            QStringLiteral("^(Fehler|Verimo)$")})
        .split(u'\n', Qt::SkipEmptyParts);
}

#endif
