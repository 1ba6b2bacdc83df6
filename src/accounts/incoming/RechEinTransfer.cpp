#include "accounts/incoming/RechEinTransfer.h"

#include "core/base/Common.h"
#include "core/base/DateValue.h"
#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFakturaLineCopy.h"
#include "core/documents/DMFakturaRAListe.h"
#include "core/documents/DataToolRechBooking.h"
#include "core/documents/DataToolUmsatz.h"
#include "core/documents/Nummern.h"
#include "platform/db/locks/RecordLockBatch.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"

#include <QDate>
#include <QString>

#include <cmath>

namespace
{

const QString kERKopf = QStringLiteral("ERkopf.DB");
const QString kERSatz = QStringLiteral("ERsatz.db");

// The open payable of the current invoice with its lines; the new payable's id.
int WritePayable(const Table& header, int rId)
{
    Table payables(kTuloDB, QStringLiteral("OERkopf.DB"));
    payables.open();
    payables.append();
    const int payableId = NextFreeID(payables, QStringLiteral("R_ID"));
    CopyDocFieldsByName(header, payables);
    RowValue::SetInt(payables, u"R_ID", payableId);
    RowValue::SetMoney(payables, u"O_OffenSumme", RowValue::Float(header, u"R_Brutto"));
    RowValue::SetMoney(payables, u"O_ZahlSumme", 0);
    RowValue::Set(payables, u"O_Erledigt", false);
    RowValue::Set(payables, u"R_Selected", false);
    payables.post();

    Table lines(kTuloDB, kERSatz);
    lines.setIndexFieldNames(QStringLiteral("S_Ref"));
    lines.open();
    lines.setRange({rId}, {rId});
    Table payableLines(kTuloDB, QStringLiteral("OERsatz.db"));
    payableLines.open();
    CopyDocLinesTo(lines, payableLines, payableId);
    return payableId;
}

// Header and lines leave through table objects of their own, past the line bookings. A row
// another session holds is left by the deletion: then the whole transfer goes back.
void DropTransferredER(int rId, const QString& nr)
{
    DeleteRecordsWhere(kTuloDB, kERSatz, QStringLiteral("S_Ref"), rId);
    DeleteRecordsWhere(kTuloDB, kERKopf, QStringLiteral("R_ID"), rId);
    if (CountRecordsWhere(kTuloDB, kERSatz, QStringLiteral("S_Ref"), rId) > 0
        || CountRecordsWhere(kTuloDB, kERKopf, QStringLiteral("R_ID"), rId) > 0)
        throw EDatabaseError(QStringLiteral("Eingangsrechnung %1 konnte nicht gelöscht werden.").arg(nr));
}

// The payable, the list entry, the supplier's turnover and the deletion of the invoice current
// in `header`, inside the caller's transaction; false when the list refused the entry.
bool TransferStoredER(TDataModule1& dm, Table& header, int rId)
{
    // Without an invoice date the invoice goes over on its creation date.
    QDate date = RowValue::Date(header, u"R_DatumDruck");
    if (!date.isValid()) {
        date = RowValue::Date(header, u"R_DatumErstell");
        if (!date.isValid())
            date = QDate::currentDate();
        header.edit();
        RowValue::SetDate(header, u"R_DatumDruck", date);
        header.post();
    }
    WritePayable(header, rId);
    if (!AddToRAListe(dm, header, RAListeEingangsRechnung))
        return false;
    const int lieferant = RowValue::Int(header, u"R_KundenNr");
    if (lieferant != 0)
        UpdateLieferantUmsatz(lieferant, RoundMoney(RowValue::Float(header, u"R_Brutto")),
            RowValue::Float(header, u"R_Netto"), DateValueFromDate(date));
    DropTransferredER(rId, RowValue::Str(header, u"R_Nr"));
    return true;
}

} // namespace

bool TransferERToOP(TDataModule1& dm, int rId)
{
    const QString notFound = QStringLiteral("Datenbank-Eintrag nicht gefunden!");
    Table header(kTuloDB, kERKopf);
    if (!OpenFirstStoredRow(header, {QStringLiteral("R_ID")}, {rId})) {
        ShowErrorBox(notFound);
        return false;
    }
    const QString nr = RowValue::Str(header, u"R_Nr");
    const QString listed
        = QStringLiteral("Rechnungs-Nr ") + nr + QStringLiteral(" wurde bereits an OP übergeben!");
    if (DocNumberInRAListe(NrKindEingangsRechnung, nr)) {
        ShowErrorBox(listed);
        return false;
    }
    const double brutto = RoundMoney(RowValue::Float(header, u"R_Brutto"));
    if (std::fabs(brutto) < 0.005
        && !AskYesNo(QStringLiteral("Die Rechnungssumme beträgt 0.00 EUR.\rMöchten Sie dennoch fortfahren?")))
        return false;

    QString refusal;
    try {
        // The header and lines the transfer rewrites and deletes are locked in one step each,
        // and released after the commit.
        RecordLockBatch headerLock(header);
        RecordLockBatch lineLocks(header.database()->folder(), kERSatz);
        headerLock.lockWhere(QStringLiteral("R_ID"), {rId});
        lineLocks.lockWhere(QStringLiteral("S_Ref"), {rId});
        Transaction tx(header.database());
        // Decided again on the invoice as stored now, under the lock: another workstation may have
        // transferred or deleted it since it was read.
        const bool stored = RereadHeader(header);
        if (DocNumberInRAListe(NrKindEingangsRechnung, nr))
            refusal = listed;
        else if (!stored)
            refusal = notFound;
        else if (!TransferStoredER(dm, header, rId))
            return false; // told by the list entry; the payable goes back with the transaction
        if (refusal.isEmpty())
            tx.commit();
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception& e) {
        refusal = ExceptionText(e);
    }
    if (!refusal.isEmpty()) {
        ShowErrorBox(refusal);
        return false;
    }
    for (Table* t : {dm.TabERKopf, dm.TabOErKopf})
        if (t && t->isActive())
            t->refresh();
    return true;
}
