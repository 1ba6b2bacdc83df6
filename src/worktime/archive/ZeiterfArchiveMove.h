#pragma once

#include <QDate>
#include <QString>

#include <functional>

// The move of old time records from the working database into the archive database.

// The last day of the month two months before today's (15.06.2008 gives 30.04.2008).
QDate ProposedZeiterfCutoff(const QDate& today);

struct ZeiterfArchiveResult {
    int moved = 0;
    int costRowsDeleted = 0;
};

// The archive move's journal in the working folder.
inline const QString kZeiterfMoveJournal = QStringLiteral("AUSLAGZE.JRN");

// Moves every record dated up to the cut-off (inclusive) into the archive's Zeiterf.DB (created
// when missing; archive ids continue after its highest) and deletes the cost-journal rows these
// records booked (their Z_KostID); other cost rows, the cost sums and the monthly totals stay.
// The working database is held from the first read; the archive commits first, then the working
// database. An error before the archive commits leaves both as they were; the move's journal
// (kZeiterfMoveJournal) lets the next start finish a move interrupted after it.
// progress gets the running count of moved records.
ZeiterfArchiveResult MoveZeiterfToArchive(const QDate& cutoff, const std::function<void(int)>& progress = {});
