#pragma once

#include "accounts/AuslagMove.h"
#include "core/startup/UserRecord.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TDataModule1;
class Table;

// The rules of the open payables (OERkopf.DB with their payments ERZahl.db), without widgets.
// Every payment carries the amount last booked for it (OZ_OldBetrag); a change books only the
// difference into its payable, and "Rechnen" recounts from the payments as the repair path.

// The open payables are function 28 of the rights.
constexpr TRightFunction kOpERRight = 28;

// A payable counts as settled once less than this is open.
constexpr double kPayableSettledBelow = 0.01;

struct TERSalden {
    double lieferant = 0; // negative while money is owed to the supplier
    double gesamt = 0;
};

// The filters of the window's filter box; any other index counts as all.
enum TOpERFilterKind : int {
    OpERFilterAll = 0,
    OpERFilterOpen = 1,
    OpERFilterSettled = 2,
    OpERFilterLieferant = 3,
    OpERFilterMonth = 4,
};

struct TOpERFilter {
    int kind = OpERFilterAll;
    QString expression; // empty: unfiltered
    QString caption; // the lists' range text
};

// The filter expression and caption of a kind, for the supplier, month and year of the current
// payable.
TOpERFilter OpERFilterFor(int kind, int lieferantNr, int monat, int jahr);
// Closes the table, sets the filter and opens it again on its first row.
void ApplyOpERFilter(Table& payables, const TOpERFilter& filter);

// The sum of the payments booked on exactly that number (letter case counts).
double SumERZahlungen(const QString& rgNr);

// Supplier and overall balance over every open payable: paid - gross of each row.
TERSalden ERSalden(int lieferantNr);

// Books a payment change into the current payable: paid amount, open amount, settled once less
// than 0.01 is open (never back to open here), post; then the supplier's K_Rechoffen is the
// amount still owed to it. Returns the balances of the payable's supplier.
TERSalden BookERPayment(TDataModule1& dm, Table& payable, double difference);

// "Rechnen": every payable of the view gets the sum of its payments as paid amount and is
// booked with no difference. The payments' OZ_OldBetrag stays as it is.
void RecountOpenPayables(TDataModule1& dm, Table& view);

// "Erledigt ": sets the settled state of the current payable. Needs the change right.
void SetPayableSettled(Table& payable, bool settled);

// The window's payment table: ERZahl.db as detail of the payables by R_Nr; a new payment
// proposes the open amount; every post books the difference to the amount last booked, every
// delete takes the booked amount back. Read-only without the change right. A payment holds its
// payable from its start until it is posted or cancelled (PaymentItemHold); the payment and its
// booking on the payable as stored are one transaction, refused whole when the payable is gone.
// afterBook gets the balances after each booking.
void SetupERPaymentTable(
    Table& payments, Table& payables, TDataModule1& dm, std::function<void(const TERSalden&)> afterBook);

// The background of a list cell, invalid for the grid's own: a settled row light green; in an
// open row the open amount by its days past due (an empty due date counts as long overdue):
// 1 to 13 days orange, 14 to 27 days pink, from 28 days red.
QColor PayableCellColor(bool settled, const QDate& due, const QDate& today, bool openAmountCell);

// "Auslagern", before the move: every payable of the view and its payments are marked, except
// those another workstation holds (a payment being typed there), which are returned as R_Nr and
// the engine's lock message naming that workstation's user.
QStringList MarkPayablesForArchive(Table& view);
// The test of one move at "&Starten", on each marked payable as stored (AuslagStays): it stays when
// it is no longer settled or has a payment entered since the marking.
AuslagStays PayableMoveStays();
// After the move (also after its error): the marks of the payables left in the view and of
// their payments are removed, and the payments still marked deleted when their payable is gone
// (those of moved payables), unmarked otherwise. Returns the number of payments deleted.
int FinishPayablesArchive(Table& view);
