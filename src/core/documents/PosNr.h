#pragma once

#include <QString>

class Field;
class Table;

// Position numbers of document lines (S_PosNr). The normal form holds four levels in one integer:
// main position = n div 1,000,000 (1 to 99), then three two-digit sub-levels; 1.01.03 is
// 1,010,300. The trimmed form drops trailing 00 groups (10103); the display form puts a point in
// front of every second digit from the right (1.01.03).

inline constexpr int PosNrFirst = 1000000; // 1
inline constexpr int PosNrLast = 99999999; // 99.99.99.99
inline constexpr int PosNrNoPrevious = 999999; // below every normal number
inline constexpr int PosNrInsertKey = 45; // the Insert key: a new line goes before the current one
// A new line refused because no number is free at its place.
inline const QString kNoFreePosNr
    = QStringLiteral("Für die Einfügeposition stehen keine freien Positionsnummern mehr zur Verfügung!");

int NormalizePosNr(int n);
int TrimPosNr(int n);
QString PosNrDigitsToText(int n);
QString PosNrToText(int n);
QString RemovePosNrDots(const QString& text);
int TextToPosNr(const QString& text);
QString NormalizePosNrText(const QString& text);
QString PosNrDisplayText(const QString& text);
int PosNrBlockEnd(int n);

// The number after `previous` that lies below `next`: the next one on the previous line's level,
// else one level deeper; -1 when four levels leave no room. A number after main position 99
// continues on the next level (99.01), so the result always sorts after `previous`.
int PosNrBetween(int previous, int next);

// Insert context shared by every line table: the last key pressed in a line grid and the
// neighbours of the coming insert.
void SetPosNrInsertKey(int key);
int PosNrInsertKeyValue();
// BeforeInsert of every line table: remembers the neighbours (cursor is restored).
void PreparePosNrInsert(Table& lines);
// The number for the line being inserted, or -1 when none is free.
int NextFreePosNr();

// A new line's number is given from the lines a window shows; another workstation may store lines
// of the same document before this one is posted. So the number is settled again on the stored
// lines when the line is posted, inside its transaction and under its header's lock.
// Remembers the number just given to the table's new line and the place it was meant for.
void RememberNewLinePosNr(Table& lines, int posNr);
// Inside the new line's transaction: a line that still holds the number it was given, when a stored
// line of its document holds that number too (or, for a line appended at the end, a higher one),
// takes the next free number after the stored lines before its place. False when none is free.
bool SettleNewLinePosNr(Table& lines);

// OnChange of S_PosNr: stores the typed value in normal form.
void NormalizePosNrField(Field& field);
// Rewrites every S_PosNr of the table's view in normal form, posting each row.
void NormalizeAllPosNr(Table& lines);
// The main position of the table's last line (a multiple of 1,000,000); 0 for an empty table.
int LastMainPosNr(Table& lines);
// The same for the lines of document docId as stored, not as a window shows them: lines taken over
// from another document follow it. Read inside the write transaction that stores the copies, so
// that lines another workstation stored meanwhile are counted.
int StoredLastMainPosNr(const Table& lines, int docId);
// Renumbers the current document's lines from position `from` (trimmed; 0 = all lines) starting
// with `start` (trimmed). A text line shares its number with the line that follows it.
void RenumberPositions(int from, int start, Table& lines);
