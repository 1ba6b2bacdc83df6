#pragma once

#include <QDate>

#include <functional>

// Removes the marked heads of the working tables with their lines, object by object; with
// toArchive after copying them into the archive database (its tables are made when missing).
// A head that reaches the archive a second time adds its new lines to the archived report, whose
// head takes the wider period and the added line count. Heads of objects that no longer exist
// stay, marked. Each head is copied in one archive transaction and removed in one working
// transaction, committed one right after the other. Returns the number of lines moved or
// deleted; progress gets the running count.
int RemoveMarkedBerichte(bool toArchive, const std::function<void(int lines)>& progress = {});

// Deletes from the archive every line with a tour date up to the day and every head with a print
// date up to it (lines without a date too), in one transaction; the number of lines deleted.
int DeleteAblageBerichteBis(const QDate& lastDay);

// Deletes one archived head with its lines in one transaction.
void DeleteAblageBericht(int headId);
