#include "sales/transfer/RechnungOPTransfer.h"

#include "accounts/docframe/DocumentListWindow.h"
#include "accounts/docframe/RAListeDruck.h"
#include "backup/BackupFrontEnd.h"
#include "core/base/Common.h"
#include "core/base/InterruptionPoint.h"
#include "core/base/PackedDate.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/BookedTurnover.h"
#include "core/documents/BuchungFlags.h"
#include "core/documents/DMFakturaLineCopy.h"
#include "core/documents/DMFakturaRAListe.h"
#include "core/documents/DataToolRechBooking.h"
#include "core/documents/Nummern.h"
#include "core/startup/Hooks.h"
#include "platform/db/locks/RecordLockBatch.h"
#include "platform/db/locks/ScanLocks.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "shell/dialogs/DateRange.h"

#include <QApplication>
#include <QList>
#include <QWidget>

namespace
{

const QString kRgKopf = QStringLiteral("Rechkopf.DB");
const QString kRgSatz = QStringLiteral("Rechsatz.db");

// What a mark of an invoice is decided by.
struct RechnungMarkRow {
    int id = 0;
    int buchung = 0;
    QDate druck;
    bool selected = false;
};

const char* const kRechnungMarkFields[] = {"R_ID", "R_Buchung", "R_DatumDruck", "R_Selected"};

RechnungMarkRow RechnungMarkRowOf(const QVector<QVariant>& values)
{
    return {values[0].toInt(), values[1].toInt(), values[2].toDate(), values[3].toBool()};
}

// Sets R_Selected of every header through an instance of its own; mark decides per row. The
// headers whose mark changes are locked a window ahead of the scan, in one step each.
template <typename Decide> int SetRechnungMarks(Decide mark)
{
    Table headers(kTuloDB, kRgKopf);
    headers.open();
    QVector<const Field*> fields;
    for (const char* name : kRechnungMarkFields)
        fields.append(headers.fieldByName(QLatin1String(name)));
    int marked = 0;
    Transaction tx(headers.database());
    ScanLocks locks(headers, fields, [&](const QVector<QVariant>& values) {
        const RechnungMarkRow row = RechnungMarkRowOf(values);
        return mark(row) != row.selected;
    });
    QVector<QVariant> values(fields.size());
    for (headers.first(); !headers.eof(); headers.next()) {
        locks.reach();
        for (qsizetype i = 0; i < fields.size(); ++i)
            values[i] = fields[i]->value();
        const RechnungMarkRow row = RechnungMarkRowOf(values);
        const bool want = mark(row);
        marked += want ? 1 : 0;
        if (row.selected != want) {
            headers.edit();
            RowValue::Set(headers, u"R_Selected", want);
            headers.post();
        }
    }
    tx.commit();
    return marked;
}

void UnmarkRechnung(int rId)
{
    Table headers(kTuloDB, kRgKopf);
    if (!OpenFirstStoredRow(headers, {QStringLiteral("R_ID")}, {rId}))
        return;
    headers.edit();
    RowValue::Set(headers, u"R_Selected", false);
    headers.post();
}

// The open item of the current invoice with its lines; the new open-item id.
int WriteOpenItem(const Table& header, Table& items, Table& lines)
{
    items.append();
    const int itemId = NextFreeID(items, QStringLiteral("R_ID"));
    CopyDocFieldsByName(header, items);
    RowValue::SetInt(items, u"R_ID", itemId);
    RowValue::SetMoney(items, u"O_OffenSumme", RowValue::Float(header, u"R_Brutto"));
    RowValue::SetMoney(items, u"O_ZahlSumme", 0);
    RowValue::Set(items, u"O_Erledigt", false);
    RowValue::SetInt(items, u"O_Mahnungen", 0);
    RowValue::Set(items, u"R_Selected", false);
    items.post();
    Table invoiceLines(kTuloDB, kRgSatz);
    invoiceLines.setIndexFieldNames(QStringLiteral("S_Ref"));
    invoiceLines.open();
    const int rId = RowValue::Int(header, u"R_ID");
    invoiceLines.setRange({rId}, {rId});
    CopyDocLinesTo(invoiceLines, lines, itemId);
    return itemId;
}

// The deletions pass over rows another session holds: what is left undoes the whole invoice. The
// invoice's turnover stays booked: it goes on as the open item.
void DropTransferredRechnung(Table& header, const QString& nr)
{
    const int rId = RowValue::Int(header, u"R_ID");
    UnbookBeforeDelete(header);
    const QString fremd = QStringLiteral("FremdLst.db");
    DeleteRecordsWhere(kTuloDB, fremd, QStringLiteral("S_Gebucht"), rId);
    DeleteRecordsWhere(kTuloDB, kRgSatz, QStringLiteral("S_Ref"), rId);
    DeleteRecordsWhere(kTuloDB, kRgKopf, QStringLiteral("R_ID"), rId);
    if (CountRecordsWhere(kTuloDB, fremd, QStringLiteral("S_Gebucht"), rId) > 0
        || CountRecordsWhere(kTuloDB, kRgSatz, QStringLiteral("S_Ref"), rId) > 0
        || CountRecordsWhere(kTuloDB, kRgKopf, QStringLiteral("R_ID"), rId) > 0)
        throw EDatabaseError(QStringLiteral("Rechnung %1 konnte nicht gelöscht werden.").arg(nr));
}

// The rows a window of invoices deletes or rewrites (headers, lines, bought-in services), locked in
// one step per table before the first of them and released after the last, each invoice being
// committed on its own in between.
class TransferLocks
{
public:
    static constexpr int Window = 200;

    explicit TransferLocks(const QString& folder)
        : headers_(folder, kRgKopf)
        , lines_(folder, kRgSatz)
        , services_(folder, QStringLiteral("FremdLst.db"))
    {
    }
    // Called with the position of the invoice about to be transferred.
    void reach(const QList<int>& marked, qsizetype position)
    {
        if (position % Window != 0)
            return;
        QVariantList ids;
        for (const int id : marked.mid(position, Window))
            ids.append(id);
        headers_.relockWhere(QStringLiteral("R_ID"), ids);
        lines_.relockWhere(QStringLiteral("S_Ref"), ids);
        services_.relockWhere(QStringLiteral("S_Gebucht"), ids);
    }

private:
    RecordLockBatch headers_;
    RecordLockBatch lines_;
    RecordLockBatch services_;
};

void CancelTransferRow(Table& t)
{
    if (t.state() == dsInsert || t.state() == dsEdit) {
        try {
            t.cancel();
        } catch (...) {
        }
    }
}

enum class TransferStep {
    Moved,
    Listed, // its number is in the outgoing-invoice list already
    NotListed, // the list refused it
    Gone, // another workstation moved (or deleted) it since this run read it
    Held, // another workstation holds it
};

// The current header of `headers` read again as stored now, under its lock.
TransferStep RereadTransferHeader(Table& headers)
{
    try {
        return RereadHeader(headers) ? TransferStep::Moved : TransferStep::Gone;
    } catch (const EDatabaseError& e) {
        if (e.code() == DbErrorCode::RecordLocked)
            return TransferStep::Held;
        throw;
    }
}

// The current invoice of `headers` in one transaction, decided on its stored row: another
// workstation may have moved it since this run read it. `nr` is its stored number.
TransferStep TransferOneRechnung(
    TDataModule1& dm, Table& headers, Table& items, Table& itemLines, QString& nr)
{
    Transaction tx(headers.database());
    const TransferStep stored = RereadTransferHeader(headers);
    if (stored != TransferStep::Moved)
        return stored;
    nr = RowValue::Str(headers, u"R_Nr");
    if (DocNumberInRAListe(NrKindRechnung, nr))
        return TransferStep::Listed;
    WriteOpenItem(headers, items, itemLines);
    // Without its list entry the open item goes back with the transaction: a later transfer finds
    // the invoice unchanged.
    if (!AddToRAListe(dm, headers, RAListeRechnung))
        return TransferStep::NotListed;
    DropTransferredRechnung(headers, nr);
    tx.commit();
    return TransferStep::Moved;
}

} // namespace

void ClearRechnungMarks()
{
    SetRechnungMarks([](const RechnungMarkRow&) { return false; });
}

int MarkBookedRechnungenUntil(const QDate& cutoff, const QDate& today)
{
    return SetRechnungMarks([&](const RechnungMarkRow& header) {
        if ((header.buchung & BuchungGebucht) == 0)
            return false;
        const QDate date = header.druck.isValid() ? header.druck : today;
        return date <= cutoff;
    });
}

void MarkOnlyRechnung(int rId)
{
    SetRechnungMarks([rId](const RechnungMarkRow& header) { return header.id == rId; });
}

RechnungOPTransferResult TransferMarkedRechnungen(TDataModule1& dm)
{
    RechnungOPTransferResult result;
    Table headers(kTuloDB, kRgKopf);
    headers.open();
    QList<int> marked;
    for (headers.first(); !headers.eof(); headers.next())
        if (RowValue::Bool(headers, u"R_Selected"))
            marked.append(RowValue::Int(headers, u"R_ID"));
    headers.setIndexFieldNames(QStringLiteral("R_ID"));
    Table items(kTuloDB, QStringLiteral("OpKopf.DB"));
    items.open();
    Table itemLines(kTuloDB, QStringLiteral("OPSatz.db"));
    itemLines.open();

    TransferLocks locks(headers.database()->folder());
    for (qsizetype position = 0; position < marked.size(); ++position) {
        const int rId = marked[position];
        locks.reach(marked, position);
        if (!headers.findKey({rId})) {
            ++result.takenElsewhere;
            continue;
        }
        QString nr = RowValue::Str(headers, u"R_Nr");
        PassInterruptionPoint("rechnung-op-transfer");
        TransferStep step = TransferStep::Moved;
        try {
            step = TransferOneRechnung(dm, headers, items, itemLines, nr);
        } catch (const std::exception& e) {
            CancelTransferRow(items);
            CancelTransferRow(itemLines);
            result.error = ExceptionText(e);
            return result;
        }
        switch (step) {
        case TransferStep::Moved:
            ++result.transferred;
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            break;
        case TransferStep::Listed:
        case TransferStep::NotListed:
            ShowErrorBox(QStringLiteral("Rechnung ") + nr
                + (step == TransferStep::Listed
                        ? QStringLiteral(" wurde bereits an OP übergeben!")
                        : QStringLiteral(" kann nicht in die RA-Liste übertragen werden!")));
            UnmarkRechnung(rId);
            ++result.refused;
            break;
        case TransferStep::Gone:
            ++result.takenElsewhere;
            break;
        case TransferStep::Held:
            result.heldElsewhere << nr;
            break;
        }
    }
    return result;
}

void TransferRechnungToOP(int count)
{
    if (!DataModule1)
        return;
    if (!AskYesNo(QStringLiteral("Es wurden %1 Datensätze gefunden.\rMöchten Sie diese Rechnung(en) in die "
                                 "OP-Verwaltung übergeben?")
                      .arg(count))) {
        ClearRechnungMarks();
        return;
    }
    const bool autoBackup = DataModule1->TabFirmen && DataModule1->TabFirmen->isActive()
        && RowValue::Bool(DataModule1->TabFirmen, u"F_AutoSichernOP");
    OfferAutoBackup(autoBackup,
        QStringLiteral(
            "Sie sollten vor der Datenübertragung eine Datensicherung vornehmen!\rMöchten Sie jetzt "
            "die Daten sichern?"),
        QStringLiteral("Autosicherung vor OP-Übergabe am ") + TodayText());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RechnungOPTransferResult result = TransferMarkedRechnungen(*DataModule1);
    QApplication::restoreOverrideCursor();
    for (Table* t : {DataModule1->TabRechKopf, DataModule1->TabOposten})
        if (t && t->isActive())
            t->refresh();
    // A run that ended on an error is summed up as the invoices moved before it allow.
    if (result.error.isEmpty() || result.transferred == 0)
        ShowNoticeBox(QStringLiteral("Es wurden %1 Rechnungen\rin die OP-Verwaltung überstellt.")
                          .arg(result.transferred));
    else
        ShowErrorBox(QStringLiteral("Bei der Datenübertragung sind Fehler aufgetreten!\rRestaurieren Sie "
                                    "Ihre Daten über die Datensicherung!"));
    if (result.takenElsewhere > 0)
        ShowNoticeBox(
            QStringLiteral("%1 der gewählten Rechnungen wurden inzwischen an einem anderen Arbeitsplatz "
                           "überstellt oder gelöscht.")
                .arg(result.takenElsewhere));
    if (!result.heldElsewhere.isEmpty())
        ShowErrorBox(
            QStringLiteral("Diese Rechnungen sind an einem anderen Arbeitsplatz gesperrt und wurden nicht "
                           "überstellt:\r")
            + result.heldElsewhere.join(QStringLiteral(", ")));
    if (!result.error.isEmpty())
        ShowErrorBox(result.error);
}

bool RechnungOPUebergabeBis(QWidget* list)
{
    TDateTime cutoff = RowValue::Today();
    const QPoint corner = list ? list->mapToGlobal(QPoint(0, 0)) : QPoint();
    if (!AskGrenzdatum(cutoff, corner.x() + 542, corner.y() + 376, 0,
            QStringLiteral("An OP-Verwaltung übergeben bis einschl."), QString()))
        return false;
    const int count = MarkBookedRechnungenUntil(DateFromDateValue(cutoff));
    if (count == 0) {
        ShowErrorBox(QStringLiteral("Es wurden keine gedruckten Rechnungen gefunden!"));
        return false;
    }
    TransferRechnungToOP(count);
    return true;
}

void RechnungOPUebergabeAktuell(const Table& header)
{
    if ((RowValue::Int(header, u"R_Buchung") & BuchungGebucht) == 0) {
        ShowErrorBox(QStringLiteral("Die gewählte Rechnung wurde noch nicht gedruckt!"));
        return;
    }
    if (!AskYesNo(QStringLiteral("Möchten Sie die gewählte Rechnung in die OP-Verwaltung überstellen?")))
        return;
    MarkOnlyRechnung(RowValue::Int(header, u"R_ID"));
    TransferRechnungToOP(1);
}

void RegisterRechnungOPTransferMenuActions()
{
    SalesHooks& sales = AppHooks().sales;
    sales.TransferRechnungToOP = TransferRechnungToOP;
    // The invoice list's three commands of the transfer and the outgoing-invoice list.
    sales.btnRg2OPClick = [](QWidget* list) { RechnungOPUebergabeBis(list); };
    sales.OPUebergabe1Click = [](QWidget* list) {
        if (auto* window = qobject_cast<DocumentListWindow*>(list))
            RechnungOPUebergabeAktuell(*window->headers());
    };
    sales.sBtnRAListeClick = [](QWidget*) { RechnungRAListeDrucken(); };
    // The list needs no repair: every transfer enters its invoice in one step with the open item.
    AppHooks().sales.RepairRAListe = [] {};
}
