/*
 * Builds a fixed-width text list of the payments in a period and turns it into the bytes of a
 * file. OpostenPaymentListLines walks the payments in invoice order, gathers one invoice at a time
 * and hands it to PayListInvoiceLine, which looks up the item and adds to the shared totals. The
 * finished lines then go through OpostenPaymentListBytes into SaveOpostenPaymentList.
 */
#include "accounts/OpostenPaymentList.h"

#include "core/base/Money.h"
#include "core/base/PackedDate.h"
#include "core/base/SmallFiles.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/startup/Globals.h"
#include "platform/db/table/Table.h"
#include "platform/rtf/Codepage1252.h"

#include <QDate>
#include <QDir>

namespace
{

constexpr int kPayListIndent = 10;
// The columns add up to this: 14 + 6 + 1 + 20 + 11 + 11 + 3 * 13 + 3 = 105. A changed column width
// must be followed here, in the headings and in the filler blanks below.
constexpr int kPayListWidth = 105;

QString PayListDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString PayListMoney(double amount)
{
    return MoneyToStr(0, amount).rightJustified(13);
}

// The invoice's payments in the period, summed while the walk stays on its number.
struct PayListInvoice {
    QString nr;
    double paid = 0;
    QDate lastPaid;
    // Kept apart from the sum because payments of 50 and -50 give 0 and the invoice still needs
    // its line.
    bool any = false;
};

struct PayListTotals {
    double brutto = 0;
    double netto = 0;
    double paid = 0;
};

// Formatting also adds to the totals, so call it once per invoice.
QString PayListInvoiceLine(TDataModule1& dm, const PayListInvoice& inv, PayListTotals& totals)
{
    Table item(kTuloDB, QStringLiteral("OpKopf.DB"));
    if (!OpenFirstStoredRow(item, {QStringLiteral("R_Nr")}, {inv.nr})) {
        // Without a stored item only the payment is known: it still counts in the payment total,
        // while gross and net get nothing. The 75 blanks bring it under the payment column (14 +
        // 75 = 63 + 2 * 13).
        totals.paid = RoundMoney(totals.paid + inv.paid);
        return inv.nr.leftJustified(14) + QString(75, u' ') + PayListMoney(inv.paid)
            + QString().rightJustified(3);
    }
    const int objektNr = RowValue::Int(item, "R_ObjektNr");
    QString match;
    dm.GetObjektMatch(objektNr, match);
    const double brutto = RoundMoney(RowValue::Float(item, "R_Brutto"));
    const double netto = RoundMoney(RowValue::Float(item, "R_Netto"));
    totals.brutto = RoundMoney(totals.brutto + brutto);
    totals.netto = RoundMoney(totals.netto + netto);
    totals.paid = RoundMoney(totals.paid + inv.paid);
    const QString state = RowValue::Bool(item, "O_Erledigt") ? QStringLiteral("E") : QStringLiteral("O");
    return inv.nr.leftJustified(14) + QString::number(objektNr).rightJustified(5).rightJustified(6) + u' '
        + match.leftJustified(20) + PayListDate(RowValue::Date(item, "R_DatumDruck")).rightJustified(11)
        + PayListDate(inv.lastPaid).rightJustified(11) + PayListMoney(brutto) + PayListMoney(netto)
        + PayListMoney(inv.paid) + state.rightJustified(3);
}

} // namespace

QStringList OpostenPaymentListLines(TDataModule1& dm, TDateTime from, TDateTime to)
{
    QStringList body;
    body << QStringLiteral("Zahlungseingänge vom ") + PayListDate(DateFromDateValue(from))
            + QStringLiteral(" bis ") + PayListDate(DateFromDateValue(to))
         << QString()
         << QStringLiteral(
                "Rechnungs-Nr   ObjNr Objektbezeichnung      Rg-Datum  Zahldatum       Brutto        "
                "Netto      Zahlung St")
         << QString(kPayListWidth, u'-');

    PayListTotals totals;
    PayListInvoice current;
    Table payments(kTuloDB, QStringLiteral("OPZahl.db"));
    payments.setIndexName(QStringLiteral("I_RgNo"));
    payments.open();
    // One pass is enough because the index keeps the rows of a number together; in another order
    // an invoice would be split over several lines.
    for (payments.first(); !payments.eof(); payments.next()) {
        const QString nr = RowValue::Str(payments, "OZ_RgNo");
        if (nr != current.nr) {
            // False at the first change of number and for an invoice whose payments all lie
            // outside the period.
            if (current.any)
                body << PayListInvoiceLine(dm, current, totals);
            current = PayListInvoice{nr};
        }
        const QDate date = RowValue::Date(payments, "OZ_Datum");
        if (!DateInRange(date.isValid() ? DateValueFromDate(date) : NoDate, from, to))
            continue;
        current.paid = RoundMoney(current.paid + RoundMoney(RowValue::Float(payments, "OZ_Betrag")));
        // The first accepted payment sets the date; an undated one cannot replace a valid date,
        // since an invalid QDate sorts before it.
        if (!current.lastPaid.isValid() || date > current.lastPaid)
            current.lastPaid = date;
        current.any = true;
    }
    // No further number follows the last invoice, so its line is written here.
    if (current.any)
        body << PayListInvoiceLine(dm, current, totals);

    // 12 + 51 blanks make 63, the width in front of the gross column, so the sums stand under
    // their amounts.
    body << QString(kPayListWidth, u'-')
         << QStringLiteral("Summen").leftJustified(12) + QString(51, u' ') + PayListMoney(totals.brutto)
            + PayListMoney(totals.netto) + PayListMoney(totals.paid)
         << QString(kPayListWidth, u'-');

    QStringList lines;
    lines.reserve(body.size());
    for (const QString& line : body)
        lines << QString(kPayListIndent, u' ') + line;
    return lines;
}

QString OpostenPaymentListDefaultPath()
{
    return QDir(MandantImexPath).filePath(QStringLiteral("Datevexp.txt"));
}

QByteArray OpostenPaymentListBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        for (const QChar c : line) {
            // A result of 0 means the code page has no such character.
            const unsigned char b = UnicodeToCp1252(c);
            bytes.append(b ? char(b) : '?');
        }
        bytes.append("\r\n");
    }
    return bytes;
}

bool SaveOpostenPaymentList(const QString& path, const QStringList& lines, QString* errorText)
{
    return WriteFileReplacing(path, OpostenPaymentListBytes(lines), errorText);
}
