/*
 * Enters a finished document into the invoice register. The public function opens the register
 * table, starts a transaction, appends a row, gives it an id and lets a helper fill it before the
 * post. The helper copies the header first and then sets the derived fields, some of which it
 * works out from the new row. An error cancels the row, leaves the transaction uncommitted and
 * ends in a message and false.
 */
#include "core/documents/DMFakturaRAListe.h"

#include "core/base/Common.h"
#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFakturaLineCopy.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <memory>

namespace
{

using RowValue::Float;

void FillEntry(Table& entry, const Table& header, int satzart)
{
    CopyDocFieldsByName(header, entry);
    // Gross is computed from net plus VAT: 100.00 and 19.00 give 119.00. This and the assignments
    // below run after the copy, so they win over a copied value of the same name.
    entry.fieldByName(QStringLiteral("R_Brutto"))
        ->setAsCurrency(
            RoundMoney(Float(header, QStringLiteral("R_Netto")) + Float(header, QStringLiteral("R_Mwst"))));
    for (const char* key : {"0", "1", "2"})
        entry.fieldByName(QStringLiteral("R_Brutto") + QLatin1String(key))
            ->setAsCurrency(RoundMoney(Float(header, QStringLiteral("R_Netto") + QLatin1String(key))
                + Float(header, QStringLiteral("R_Mwst") + QLatin1String(key))));
    entry.fieldByName(QStringLiteral("R_Exported"))->setAsBoolean(false);
    entry.fieldByName(QStringLiteral("R_Selected"))->setAsBoolean(false);
    entry.fieldByName(QStringLiteral("R_Satzart"))->setAsInteger(satzart);
    // The customer's stored row: a customer another cursor added counts at once.
    int kostenstelle1 = 0;
    int kostenstelle2 = 0;
    int zahlart = 0;
    Table kunden(QStringLiteral("TuloDB"), QStringLiteral("Kunden.DB"));
    // The customer number is read from the entry, so the copy above must have run. Without a
    // matching customer the three values stay 0 and the entry is made all the same.
    if (OpenStoredRows(
            kunden, {QStringLiteral("K_Nr")}, {FieldAsIntDef(&entry, QStringLiteral("R_KundenNr"), 0)})
        && !kunden.isEmpty()) {
        kunden.first();
        kostenstelle1 = FieldAsIntDef(&kunden, QStringLiteral("K_KostenStelle1"), 0);
        kostenstelle2 = FieldAsIntDef(&kunden, QStringLiteral("K_Kostenstelle2"), 0);
        zahlart = FieldAsIntDef(&kunden, QStringLiteral("K_Zahlart"), 0);
    }
    entry.fieldByName(QStringLiteral("R_KKostenstelle1"))->setAsInteger(kostenstelle1);
    entry.fieldByName(QStringLiteral("R_KKostenstelle2"))->setAsInteger(kostenstelle2);
    entry.fieldByName(QStringLiteral("R_Zahlart"))->setAsInteger(zahlart);
    entry.fieldByName(QStringLiteral("R_NrNum"))
        ->setAsInteger(DigitsToInt(FieldAsStrDef(&entry, QStringLiteral("R_Nr"), QString())));
}

} // namespace

bool AddToRAListe(TDataModule1& dm, Table& header, int satzart)
{
    Table& entry = *dm.TabRAListe;
    try {
        ScopedTableOpen open(&entry);
        Transaction tx(entry.database());
        try {
            entry.append();
            // An id the new row already carries is kept; only an empty one is numbered here.
            if (entry.fieldByName(QStringLiteral("R_ID"))->isNull())
                entry.fieldByName(QStringLiteral("R_ID"))
                    ->setAsInteger(NextFreeID(entry, QStringLiteral("R_ID")));
            FillEntry(entry, header, satzart);
            entry.post();
        } catch (...) {
            // Takes a half-filled row back, so that the shared TabRAListe is not left in insert
            // state. The rethrow then skips the commit.
            if (entry.state() == dsInsert)
                entry.cancel();
            throw;
        }
        tx.commit();
        return true;
    } catch (const EAbort&) {
    } catch (const std::exception&) {
    }
    ShowErrorBox(QStringLiteral("Fehler beim Eintrag in die RA-Liste!"));
    return false;
}
