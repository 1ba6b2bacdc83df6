#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class TDataModule1;
class QWidget;
class Table;

// The transfer of booked invoices into the open receivables (OpKopf/OPSatz) and the
// outgoing-invoice list (raliste), and the marks of Rechkopf.DB that choose them. Marks are set
// and read through table instances of their own, never the list's cursor.

// Clears every mark of Rechkopf.DB.
void ClearRechnungMarks();
// Clears every mark, then marks each booked header (R_Buchung bit 1) whose R_DatumDruck (today
// when empty) is on or before the cut-off date; the number marked.
int MarkBookedRechnungenUntil(const QDate& cutoff, const QDate& today = QDate::currentDate());
// Clears every mark, then marks the header with this R_ID.
void MarkOnlyRechnung(int rId);

struct RechnungOPTransferResult {
    int transferred = 0; // invoices now open items, listed and gone from the invoice tables
    int refused = 0; // marked invoices left in the invoice tables, unmarked
    int takenElsewhere = 0; // marked invoices another workstation moved since the run read them
    QStringList heldElsewhere; // numbers of marked invoices another workstation holds, left
    QString error; // an error that ended the run; invoices done before it stay done
};

// Moves every marked invoice header of Rechkopf.DB: open item with its lines, list entry, then the
// invoice, its lines and the bought-in services it billed are deleted. Each invoice goes in one
// transaction of the working database, so an invoice is either wholly moved or wholly left, also
// after a crash; what is done is decided on its header read again in that transaction. A number
// already in the list or a failed list entry is reported with its message, unmarked and left; an
// invoice another workstation moved or holds meanwhile is passed over and counted.
RechnungOPTransferResult TransferMarkedRechnungen(TDataModule1& dm);

// The transfer with its question, the backup and the closing report (count: the marked invoices).
void TransferRechnungToOP(int count);

// "&OP-Überg." of the invoice list: the cut-off date, the marks, the transfer. False when nothing
// was transferred (cancelled or no invoice found).
bool RechnungOPUebergabeBis(QWidget* list);
// "OP-Übergabe" of the invoice list for its current header.
void RechnungOPUebergabeAktuell(const Table& header);

// Assigns AppHooks().sales.TransferRechnungToOP.
void RegisterRechnungOPTransferMenuActions();
