#include "accounts/OpostenAuslagRules.h"

#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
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
    for (t.first(); !t.eof(); t.next()) {
        if (RowValue::Bool(t, field) == value)
            continue;
        t.edit();
        RowValue::Set(t, field, value);
        t.post();
    }
    tx.commit();
}

// The payments of one invoice, as the window's payment grid shows them.
bool OpenAuslagPayments(Table& payments, const QString& rgNr)
{
    payments.setIndexName(QStringLiteral("I_RgNo"));
    return OpenStoredRows(payments, {QStringLiteral("OZ_RgNo")}, {rgNr});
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
    for (items.first(); !items.eof(); items.next()) {
        if (progress && !progress(++position, total)) {
            tx.commit();
            return false;
        }
        if (!AuslagUpTo(items, cutoff) || !RowValue::Bool(items, "O_Erledigt"))
            continue;
        QString history;
        Table payments(kTuloDB, QStringLiteral("OPZahl.db"));
        if (OpenAuslagPayments(payments, RowValue::Str(items, "R_Nr"))) {
            for (payments.first(); !payments.eof(); payments.next()) {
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
    Table items(kTuloDB, QStringLiteral("OpKopf.DB"));
    items.open();
    Transaction tx(items.database());
    for (items.first(); !items.eof(); items.next()) {
        if (!AuslagUpTo(items, cutoff) || !RowValue::Bool(items, "O_Erledigt"))
            continue;
        Table payments(kTuloDB, QStringLiteral("OPZahl.db"));
        if (OpenAuslagPayments(payments, RowValue::Str(items, "R_Nr"))) {
            for (payments.first(); !payments.eof(); payments.next()) {
                if (!RowValue::Bool(payments, "OZ_Selected"))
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
    return DeleteRecordsWhere(kTuloDB, QStringLiteral("OPZahl.db"), QStringLiteral("OZ_Selected"), true);
}
