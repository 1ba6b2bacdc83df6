#include "accounts/OpostenAuslagRules.h"

#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "platform/db/Database.h"
#include "platform/db/RecordLockBatch.h"
#include "platform/db/ScanLocks.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QDate>

namespace
{

TDateTime AuslagItemDate(const Table& item)
{
    const QDate d = RowValue::Date(item, "R_DatumDruck");
    return d.isValid() ? DateValueFromDate(d) : NoDate;
}

bool AuslagUpTo(const Table& item, TDateTime cutoff)
{
    const TDateTime d = AuslagItemDate(item);
    return d == NoDate || d <= cutoff;
}

// Sets the mark field of every row of the table that does not hold the value yet.
void AuslagSetAll(const QString& tableName, const char* field, bool value)
{
    Table t(kTuloDB, tableName);
    t.open();
    Transaction tx(t.database());
    ScanLocks locks(t, {t.fieldByName(QLatin1String(field))},
        [value](const QVector<QVariant>& v) { return v.first().toBool() != value; });
    for (t.first(); !t.eof(); t.next()) {
        locks.reach();
        if (RowValue::Bool(t, field) == value)
            continue;
        t.edit();
        RowValue::Set(t, field, value);
        t.post();
    }
    tx.commit();
}

// Locks the settled items up to the cut-off of the window the scan reaches, with their payments.
class SettledItemLocks
{
public:
    SettledItemLocks(Table& items, TDateTime cutoff)
        : items_(items,
            {items.fieldByName(QStringLiteral("R_DatumDruck")),
                items.fieldByName(QStringLiteral("O_Erledigt")), items.fieldByName(QStringLiteral("R_Nr"))},
            [cutoff](const QVector<QVariant>& v) {
                const QDate d = v[0].toDate();
                return (!d.isValid() || DateValueFromDate(d) <= cutoff) && v[1].toBool();
            })
        , payments_(items.database()->folder(), QStringLiteral("OPZahl.db"))
    {
    }
    void reach()
    {
        QVariantList numbers;
        for (const QVector<QVariant>& item : items_.reach())
            numbers.append(item[2]);
        payments_.lockWhere(QStringLiteral("OZ_RgNo"), numbers);
    }

private:
    ScanLocks items_;
    RecordLockBatch payments_;
};

// The payments of the run, in the order of the window's payment grid; one cursor for every item.
void OpenAuslagPayments(Table& payments)
{
    payments.setIndexName(QStringLiteral("I_RgNo"));
    payments.open();
}

// Moves the payments cursor to the range of one invoice's number. The index ignores letter case,
// the number does not: a payment of another spelling is passed over by IsAuslagPayment.
bool SelectAuslagPayments(Table& payments, const QString& rgNr)
{
    if (rgNr.isEmpty())
        return false;
    payments.setRange({rgNr}, {rgNr});
    return !payments.isEmpty();
}

bool IsAuslagPayment(const Table& payments, const QString& rgNr)
{
    return RowValue::Str(payments, "OZ_RgNo") == rgNr;
}

} // namespace

TDateTime ProposedOpostenCutoff(const QDate& today, TDateTime firstInvoiceDate)
{
    const TDateTime cutoff
        = DateValueFromDate(QDate(today.year(), today.month(), 1).addMonths(-1).addDays(-1));
    return firstInvoiceDate != NoDate && cutoff < firstInvoiceDate ? firstInvoiceDate : cutoff;
}

void ClearOpostenAuslagMarks()
{
    AuslagSetAll(QStringLiteral("OpKopf.DB"), "R_Selected", false);
    AuslagSetAll(QStringLiteral("OPZahl.db"), "OZ_Selected", false);
}

int CountSettledOpostenUpTo(TDateTime cutoff)
{
    Table items(kTuloDB, QStringLiteral("OpKopf.DB"));
    items.open();
    int n = 0;
    for (items.first(); !items.eof(); items.next())
        n += AuslagUpTo(items, cutoff) && RowValue::Bool(items, "O_Erledigt");
    return n;
}

bool MarkOpostenForAuslagerung(TDateTime cutoff, const OpostenAuslagProgress& progress)
{
    Table items(kTuloDB, QStringLiteral("OpKopf.DB"));
    items.open();
    const int total = items.recordCount();
    int position = 0;
    Transaction tx(items.database());
    SettledItemLocks locks(items, cutoff);
    Table payments(kTuloDB, QStringLiteral("OPZahl.db"));
    OpenAuslagPayments(payments);
    for (items.first(); !items.eof(); items.next()) {
        locks.reach();
        if (progress && !progress(++position, total)) {
            tx.commit();
            return false;
        }
        if (!AuslagUpTo(items, cutoff) || !RowValue::Bool(items, "O_Erledigt"))
            continue;
        QString history;
        const QString rgNr = RowValue::Str(items, "R_Nr");
        if (SelectAuslagPayments(payments, rgNr)) {
            for (payments.first(); !payments.eof(); payments.next()) {
                if (!IsAuslagPayment(payments, rgNr))
                    continue;
                history += RowValue::Date(payments, "OZ_Datum").toString(QStringLiteral("dd.MM.yyyy"))
                    + QStringLiteral(":  ") + MoneyToStr(0, RowValue::Float(payments, "OZ_Betrag")) + u' '
                    + RowValue::Str(payments, "OZ_Comment") + u'\r';
                payments.edit();
                RowValue::Set(payments, "OZ_Selected", true);
                payments.post();
            }
        }
        items.edit();
        RowValue::SetStr(items, "R_Memo", history);
        RowValue::Set(items, "R_Selected", true);
        items.post();
    }
    tx.commit();
    return true;
}

int FinishOpostenAuslagerung(TDateTime cutoff)
{
    QString folder;
    {
        Table items(kTuloDB, QStringLiteral("OpKopf.DB"));
        items.open();
        folder = items.database()->folder();
        Transaction tx(items.database());
        SettledItemLocks locks(items, cutoff);
        Table payments(kTuloDB, QStringLiteral("OPZahl.db"));
        OpenAuslagPayments(payments);
        for (items.first(); !items.eof(); items.next()) {
            locks.reach();
            if (!AuslagUpTo(items, cutoff) || !RowValue::Bool(items, "O_Erledigt"))
                continue;
            const QString rgNr = RowValue::Str(items, "R_Nr");
            if (SelectAuslagPayments(payments, rgNr)) {
                for (payments.first(); !payments.eof(); payments.next()) {
                    if (!IsAuslagPayment(payments, rgNr) || !RowValue::Bool(payments, "OZ_Selected"))
                        continue;
                    payments.edit();
                    RowValue::Set(payments, "OZ_Selected", false);
                    payments.post();
                }
            }
            if (RowValue::Bool(items, "R_Selected")) {
                items.edit();
                RowValue::Set(items, "R_Selected", false);
                items.post();
            }
        }
        tx.commit();
    }
    // The marked payments' deletion locks them in one step, not one by one.
    RecordLockBatch marked(folder, QStringLiteral("OPZahl.db"));
    marked.lockWhere(QStringLiteral("OZ_Selected"), {true});
    return DeleteRecordsWhere(kTuloDB, QStringLiteral("OPZahl.db"), QStringLiteral("OZ_Selected"), true);
}
