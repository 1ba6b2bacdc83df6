#pragma once

#include "accounts/AuslagMove.h"
#include "platform/db/table/Table.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <functional>

// The payments of open items (receivables in OPZahl.db, payables in ERZahl.db) around a move of
// their items into the archive. A payment belongs to the item of exactly its number (OZ_RgNo =
// R_Nr), as the marking takes it; the marking sets OZ_Selected on every payment it saw.

// The payments of a table by invoice number, in the order of the payment grid (index I_RgNo),
// read once: an item finds its payments without a query of its own. A run that asks for many
// items makes it inside its transaction, so what it read stays as stored.
class StoredPayments
{
public:
    explicit StoredPayments(const QString& paymentTable);

    Table& table() { return table_; }
    QVector<qint64> rowsOf(const QString& rgNr) const;
    // Visits each payment of the number on the cursor.
    template <typename Visit> void forEach(const QString& rgNr, Visit visit)
    {
        for (const qint64 row : rowsOf(rgNr))
            if (table_.gotoBookmark(row))
                visit(table_);
    }

private:
    Table table_;
    QHash<QString, QVector<qint64>> byNumber_;
};

// Why a marked item stays at the move: its payments are no longer the ones marked.
QString PaymentsChangedSinceMarkingText();

// The item as stored at the move (its lock held): why it stays, empty when it goes. It stays when
// it is no longer settled or one of its payments is not marked (entered since the marking). Each
// payment of a settled item is also handed to alsoVisit, in the same walk.
QString OpenItemStaysInMove(const Table& item, StoredPayments& payments,
    const std::function<void(const Table& payment)>& alsoVisit = {});

// The test of one move at "&Starten" (AuslagStays) over the payments of paymentTable: `stays` is
// asked for each marked item with the payments, read at the first item, inside the move's working
// transaction, so that they stay as stored until the move ends.
AuslagStays MoveStaysOverStoredPayments(
    const QString& paymentTable, std::function<QString(const Table& item, StoredPayments& payments)> stays);

// After a move, also after its error: the marked payments whose item is gone from itemTable left
// with it and are deleted; the others lose their mark. A payment another workstation holds keeps
// its mark (the next marking clears it). Returns the number of payments deleted.
int SettleMarkedPayments(const QString& paymentTable, const QString& itemTable);
