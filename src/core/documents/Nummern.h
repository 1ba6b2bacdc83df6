#pragma once

#include <QString>

class Table;

// Number ranges of the business documents: a counter (the next number to hand out) and a mask in
// the company record Firmen.DB, the formatting and parsing of numbers through the masks, the test
// that a number is free, and the renumbering dialog.

// The number range of a document (TDocNumberKind); not the same code set as TDocKind.
enum TDocNumberKind : int {
    NrKindAngebot = 0,
    NrKindAuftrag = 1,
    NrKindRechnung = 2,
    NrKindGutschrift = 3,
    NrKindLieferschein = 4,
    NrKindEingangsRechnung = 5,
    NrKindBestellung = 6,
};

// The counter of a range (TNumberCounterCode); equal to the number kind but for incoming invoices.
enum TNumberCounterCode : int {
    CounterAngebot = 0,
    CounterAuftrag = 1,
    CounterRechnung = 2,
    CounterGutschrift = 3,
    CounterLieferschein = 4,
    CounterBestellung = 6,
    CounterEingangsRechnung = 10,
};

// Counter and mask fields of the company record; "" for a code or kind that names none.
QString CounterFieldName(int counterCode);
QString MaskFieldName(int numberKind);

// Hands out the counter's value and advances the counter, atomically between all sessions (a
// null or negative counter hands out 0). A code that names no counter gives 0 and changes nothing.
int TakeNextNumber(int counterCode, const QString& databaseName = QStringLiteral("TuloDB"));
int TakeNextRechNr();
int TakeNextAngebotNr();
int TakeNextAuftragNr();
int TakeNextLieferscheinNr();
int TakeNextGutschriftNr();
int TakeNextERNr();
// Gives one number back (decrements a counter above 0), atomically between all sessions.
void ReturnNumber(int counterCode, const QString& databaseName = QStringLiteral("TuloDB"));
void ReturnRechNr();
void ReturnAngebotNr();
void ReturnAuftragNr();
void ReturnLieferscheinNr();
void ReturnGutschriftNr();
void ReturnERNr();
// Gives `number` back only while it is the last one handed out (the counter stands at number + 1):
// a number drawn after it by another session or editor is never handed out twice. True when given
// back.
bool ReturnNumberIfLast(int counterCode, int number, const QString& databaseName = QStringLiteral("TuloDB"));

// Position (1-based, 0 when absent) of the first occurrence of `placeholder` in the mask and the
// length of the run of its first character from there.
void FindMaskRun(const QString& mask, const QString& placeholder, int& position, int& runLength);

// Pure mask operations. Placeholders: a run of "j" (year), "m" (month), "#" (number padded with
// blanks), "0" (number padded with zeros); "*" prints as a blank. The result is exactly as long as
// the mask; a value longer than its run keeps its rightmost characters. Empty mask: five digits.
QString FormatNumberWithMask(const QString& mask, qint64 number, int year, int month);
int ParseNumberWithMask(const QString& mask, const QString& text);
// The highest number the mask prints without loss; -1 when unlimited (empty mask).
qint64 MaskNumberCapacity(const QString& mask);
// The provisional number of an unbooked invoice: "*" and the id with six digits.
QString DraftDocNumber(int id);

// The same through the kind's mask in the company record (kinds outside 0 to 6 use the invoice
// mask).
QString ReadNumberMask(int numberKind, const QString& databaseName = QStringLiteral("TuloDB"));
QString FormatDocNumber(int numberKind, int number, int year, int month);
QString FormatDocNumberOrDraft(int numberKind, int number, int year, int month, bool provisional);
int ParseDocNumber(int numberKind, const QString& text);

// Whether a number is used: in the outgoing-invoice list under the kind's record kind, in a
// table of a database (R_Nr, exact), or, for kind 2, in the list alone and otherwise in the
// table of both databases.
bool DocNumberInRAListe(int numberKind, const QString& text);
bool DocNumberInTable(const QString& text, const QString& databaseName, const QString& tableName);
bool DocNumberExists(int numberKind, const QString& text, const QString& tableName);

// Takes counter values until one formats to a free number and returns it (every value tried stays
// consumed). A mask whose number run is full ends with EDatabaseError "Der Nummernkreis ... ist
// erschöpft" (the value that did not fit is given back).
int NextFreeDocNumber(int numberKind, int year, int month);

// The renumbering dialog of the document editors: question, security prompt, new number; a used
// number is refused with an error box. The header is posted with the new R_Nr.
void ChangeDocNumber(int numberKind, int left, int top, int dialogWidth, Table& header,
    const QString& numberName, const QString& dateFieldName);

// "RV" + object number + "_" + the first free running number of two or more digits.
QString NextRgvNumber(int objektNr);
// The lowest free A_Nr of Adress.DB at or above the company minimum F_MinNrAdress.
int NextFreeAdressNr();
