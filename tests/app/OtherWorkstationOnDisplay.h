#pragma once

// Another workstation keeping the client's database file while the program on the display works:
// a second process of this test binary (its peer test calls ServeFileWriter).
#include "ClientRows.h"
#include "LoggedInOnDisplay.h"
#include "platform/db/store/OtherWorkstationWait.h"
#include "support/FileWriterPeer.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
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

// What a refused input takes besides its wait: the key's way into the program and the box's way out
// through the window manager. A program at a fifth of a core on a machine three times
// over-subscribed takes seconds for it; a second bound still does not hide in it.
inline constexpr qint64 kAroundTheWaitMs = 5000;

// How much later than its bound the program may see that its wait ran out, by its own clock: its
// last pause between two tries, which a fifth of a core on a busy machine stretches.
inline constexpr qint64 kWaitSeenLateMs = 1000;

// The client's database file, which the other workstation keeps.
inline QString ClientFile(const QString& home)
{
    return QDir(DataFolder(home)).filePath(QStringLiteral("Tables.sqlite"));
}

// The other workstation keeps the client's file as `mode` says until it is sent "commit" for it.
inline void KeepsTheFileUntilTold(FileWriterPeer& peer, const QString& home, const QString& mode)
{
    ASSERT_EQ(peer.answer(), "READY");
    ASSERT_EQ(peer.ask(mode + u' ' + ClientFile(home)), "OK");
}

// The other workstation keeps the client's file as `mode` says, and commits after `seconds`; the
// caller reads its two answers then ("OK" for the time passed, "OK" for the commit).
inline void KeepsTheFile(FileWriterPeer& peer, const QString& home, const QString& mode, int seconds)
{
    KeepsTheFileUntilTold(peer, home, mode);
    peer.send(QStringLiteral("wait %1").arg(seconds * 1000));
    peer.send(QStringLiteral("commit ") + ClientFile(home));
}

// How long each of the worker's actions the program refused at its bound had waited for other
// workstations by the program's own clock, as its log tells it, in ms; none where the program does
// not tell it.
inline QList<qint64> ToldWaits(const QString& home)
{
    static const QRegularExpression told(
        QStringLiteral("Auf einen anderen Arbeitsplatz (\\d+) ms gewartet: abgelehnt\\."));
    QList<qint64> waits;
    QFile log(QDir(home).filePath(QStringLiteral("Syslog.txt")));
    if (!log.open(QIODevice::ReadOnly))
        return waits;
    for (const QString& line : QString::fromUtf8(log.readAll()).split(u'\n'))
        if (const QRegularExpressionMatch m = told.match(line); m.hasMatch())
            waits << m.captured(1).toLongLong();
    return waits;
}

// The waits the program told after its first `before` ones; none where it tells none at all (it
// does not tell its waits), which is said once.
inline std::optional<QList<qint64>> ToldWaitsSince(const QString& home, qsizetype before)
{
    const QList<qint64> waits = ToldWaits(home);
    if (waits.isEmpty()) {
        static bool said = false;
        if (!std::exchange(said, true))
            std::cout << "[   NOTE   ] the program tells no wait in its log: only the figures show it\n";
        return std::nullopt;
    }
    return waits.mid(before);
}

// Each wait ran its whole bound and no longer, by the program's own clock.
inline void EachWithinTheBound(const QList<qint64>& waits)
{
    for (const qint64 waited : waits) {
        EXPECT_GE(waited, OtherWorkstationWaitMs) << "refused before its bound";
        EXPECT_LE(waited, OtherWorkstationWaitMs + kWaitSeenLateMs) << "waited past its bound";
    }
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
