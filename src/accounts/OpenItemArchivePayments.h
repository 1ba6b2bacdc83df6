#pragma once

#include <QString>

#include <functional>

class Table;

// The payments of open items (receivables in OPZahl.db, payables in ERZahl.db) around a move of
// their items into the archive. A payment belongs to the item of exactly its number (OZ_RgNo =
// R_Nr), as the marking takes it; the marking sets OZ_Selected on every payment it saw.

// Visits the stored payments of the number in the order of the payment grid (index I_RgNo).
void ForEachStoredPayment(
    const QString& paymentTable, const QString& rgNr, const std::function<void(const Table& payment)>& visit);

// Why a marked item stays at the move: its payments are no longer the ones marked.
QString PaymentsChangedSinceMarkingText();

// The item as stored at the move (its lock held): why it stays, empty when it goes. It stays when
// it is no longer settled or one of its payments is not marked (entered since the marking).
QString OpenItemStaysInMove(const Table& item, const QString& paymentTable);

// After a move, also after its error: the marked payments whose item is gone from itemTable left
// with it and are deleted; the others lose their mark. A payment another workstation holds keeps
// its mark (the next marking clears it). Returns the number of payments deleted.
int SettleMarkedPayments(const QString& paymentTable, const QString& itemTable);
