#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The marks (B_Selected) of the report heads of a database (working or archive); they are stored
// in the heads and survive the window.

// Ids of the marked heads in print-date order (then object number).
QList<int> MarkedBerichtIds(const QString& databaseName);
int CountSelectedBerKopf(const QString& databaseName);
// Every head marked or unmarked.
void SetAllBerichtMarks(const QString& databaseName, bool marked);
// Marks every head whose object reports in that mode (1 when empty); heads of objects that no
// longer exist are passed over.
void MarkBerichteByModus(const QString& databaseName, int modus);
// Marks every head whose print date lies in the range; a head without print date too.
void MarkBerichteInRange(const QString& databaseName, const QDate& from, const QDate& to);
// Flips the mark of the head.
void ToggleBerichtMark(const QString& databaseName, int headId);
void SetBerichtMark(const QString& databaseName, int headId, bool marked);
