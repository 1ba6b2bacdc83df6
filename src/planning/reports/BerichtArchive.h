#pragma once

#include <QDate>
#include <QString>

#include <functional>

// The archive move's journal in the working folder.
inline const QString kBerichtMoveJournal = QStringLiteral("AUSLAGBE.JRN");

// Removes the marked heads of the working tables with their lines; with toArchive after copying them
// into the archive database (its tables are made when missing). A head that reaches the archive a
// second time adds its new lines to the archived report, whose head takes the wider period and the
// added line count. Heads of objects that no longer exist stay, marked. Deleting takes one head per
// transaction. Archiving holds the working database from the first read, copies in one archive
// transaction that commits before the working one and names the heads in flight in its journal
// (kBerichtMoveJournal), which lets the next start finish an interrupted run; an error before
// the archive commits moves nothing.
// Returns the number of lines moved or deleted; progress gets the running count (0 again after an
// archive run that moved nothing).
int RemoveMarkedBerichte(bool toArchive, const std::function<void(int lines)>& progress = {});

// Deletes from the archive every line with a tour date up to the day and every head with a print
// date up to it (lines without a date too), in one transaction; the number of lines deleted.
int DeleteAblageBerichteBis(const QDate& lastDay);

// Deletes one archived head with its lines in one transaction.
void DeleteAblageBericht(int headId);
