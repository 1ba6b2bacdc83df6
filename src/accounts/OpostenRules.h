#pragma once

#include "core/base/DateValue.h"
#include "core/startup/UserRecord.h"

#include <QString>

#include <functional>

class TDataModule1;
class Table;

// The rules of the open receivables (OpKopf.DB with its payments OPZahl.db), without widgets.

// The open receivables are function 26 of the rights.
constexpr TRightFunction kOpostenRight = 26;

// An item counts as settled once less than this is open.
constexpr double kOpenItemSettledBelow = 0.01;

struct TOPSalden {
    double objekt = 0; // negative while money of the object is outstanding
    double kunde = 0;
    double gesamt = 0;
};

// What one open item adds to the balances: paid - gross. A settled item whose remainder was
// waived (settled while still short) adds nothing; an overpaid one keeps its credit.
double OpenItemBalanceShare(const Table& item);

// The sum of the payments booked on exactly that invoice number (letter case counts).
double SumOPZahlungen(const QString& rgNr);

// Object, customer and overall balance over every open item.
TOPSalden OPSalden(int objektNr, int kundenNr);

// Paid and open amount of the current item from its payments; settled once less than 0.01 is
// open. A settled item is never set back to open here. Refused (RecordDeleted) on an empty list.
void RecountOpenItem(Table& item);

// The comment of the payment by which a booked credit note settles its amount on the credited
// invoice's open item; it identifies that payment when the credit note is taken back.
QString GutschriftPaymentComment(const QString& gsNr);

// The customer's open amount: the outstanding amounts of its open items (waived remainders do
// not count), plus the booked invoices not yet transferred to the open items, minus the booked
// credit notes of the working database that did not settle an open item by their payment.
// Booking an invoice moves K_Rechoffen by its gross amount; booking, taking back, deleting or
// archiving a credit note stores the recount, so a recount never jumps.
double KundenRechOffen(int kundenNr);
// Stores KundenRechOffen in K_Rechoffen; an unknown customer is skipped.
void StoreKundenRechOffen(TDataModule1& dm, int kundenNr);

// RecalcOPosten: recount the current item when asked, then the balances of its object and
// customer, which are returned, and the customer's K_Rechoffen.
TOPSalden RecalcOPosten(TDataModule1& dm, Table& item, bool recount);

// "Erledigen": every row of the view dated strictly before the date is paid in full and settled.
// Returns the number of changed rows; the view's current row is restored.
int SettleOpenItemsBefore(TDataModule1& dm, Table& view, TDateTime before);

// "Erledigt / Restbetrag erlassen": sets the settled state of the current item and stores the
// customer's open amount again (a waived remainder no longer counts). Needs the change right.
void SetOpenItemSettled(TDataModule1& dm, Table& item, bool settled);

// Deletes the current item with its payments and lines after the delete right and the question;
// the customer's open amount is stored again. False when the user has no right or says no.
bool DeleteOpenItem(TDataModule1& dm, Table& item);

// The window's payment table: OPZahl.db as detail of the items by R_Nr, new rows proposing the
// open amount, read-only without the change right. A payment holds its item from its start until it
// is posted or cancelled (PaymentItemHold); its post or delete and the recount of its item as stored
// (with the customer's open amount) are one transaction, refused whole when the item is gone.
// afterChange runs after that commit.
void SetupPaymentTable(Table& payments, Table& items, std::function<void()> afterChange);
