/*
 * Computes the gross sums of billing events and stores them as plan rows within one transaction.
 * Calls must come as begin(), then writeRow() per event, then finish(), because begin() creates
 * the table object the other two dereference. ComputeRechplanAmounts() works on the caller's
 * tables alone, while writeRow() stores its result and adds it to running sums. finish() turns
 * those sums into the total row, commits and closes the table.
 */
#include "sales/plan/RechplanWriter.h"

#include "core/base/DateValue.h"
#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/MwstLookup.h"
#include "core/data/RowValues.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"

namespace
{

// The net sums by VAT code 0, 1 and 2; codes other than 1 and 2 count as 0.
struct PlanNetSums {
    double net[3] = {0, 0, 0};
    void add(int mwstKz, double amount) { net[(mwstKz == 1 || mwstKz == 2) ? mwstKz : 0] += amount; }
    // Tax is worked out once per VAT code on the summed net, not line by line. Rounding the final
    // sum is left to the caller.
    double gross(const double (&rates)[3]) const
    {
        double sum = 0;
        for (int i = 0; i < 3; ++i)
            sum += net[i] + CalcMwstBetrag(rates[i], net[i]);
        return sum;
    }
};

int PlanLineMwstKz(const Table& line)
{
    return RowValue::IsNull(line, "S_MwstKz") ? DefaultMwstKz : RowValue::Int(line, "S_MwstKz");
}

} // namespace

RechplanAmounts ComputeRechplanAmounts(
    int objektNr, const BillingEvent& event, const RechplanSource& source, double alreadyInvoiced)
{
    const Table& tpl = *source.templateHead;
    double rates[3] = {0, 0, 0};
    // The rates are asked for the event's bill date, so a plan for a later period is not tied to
    // today's rates.
    GetMwstSaetze(rates[0], rates[1], rates[2], DateValueFromDate(event.billDate));

    PlanNetSums sums;
    const int templateId = RowValue::Int(tpl, "R_ID");
    Table& lines = *source.templateLines;
    // Needs the index S_IRef to be active on the caller's table; the range stays set after the
    // call.
    lines.setRange({templateId}, {templateId});
    for (lines.first(); !lines.eof(); lines.next()) {
        const int posArt = RowValue::Int(lines, "S_Posart");
        if (posArt != 0 && posArt != 3 && posArt != 4 && posArt != 5)
            continue;
        sums.add(PlanLineMwstKz(lines), source.quantity(lines) * RowValue::Float(lines, "S_EPreis"));
    }
    RechplanAmounts a;
    // Has to be taken before the delivery notes go into the same sums; afterwards the template's
    // share could no longer be told apart.
    a.templateSum = sums.gross(rates);

    if (RowValue::Bool(tpl, "R_AutoLS")) {
        Table& notes = *source.deliveryNotes;
        notes.setRange({objektNr}, {objektNr});
        for (notes.first(); !notes.eof(); notes.next()) {
            // A note without a valid delivery date passes the date test, and one delivered on the
            // bill date still counts; one from the day after is left out.
            const QDate delivered = RowValue::Date(notes, "R_LiefDatum");
            // As the run: a note billed before is not billed again.
            if (!RowValue::Bool(notes, "R_AutoLS") || RowValue::Int(notes, "R_Buchung") != 0
                || (delivered.isValid() && delivered > event.billDate))
                continue;
            const int noteId = RowValue::Int(notes, "R_ID");
            Table& src = *source.deliveryLines;
            src.setRange({noteId}, {noteId});
            for (src.first(); !src.eof(); src.next()) {
                // S_Menge 10 with S_MengeGeliefert 4 adds 6 units; 4 against 6 gives -2 and adds
                // nothing, so such a line does not lower the sum.
                const double open
                    = RowValue::Float(src, "S_Menge") - RowValue::Float(src, "S_MengeGeliefert");
                if (open > 0)
                    sums.add(PlanLineMwstKz(src), open * RowValue::Float(src, "S_EPreis"));
            }
        }
    }
    a.total = RoundMoney(sums.gross(rates));
    // Derived from the total instead of summed separately: a total of 357.00 and a template sum of
    // 238.00 leave 119.00 for the delivery notes.
    a.deliverySum = RoundMoney(a.total - a.templateSum);
    a.alreadyInvoiced = RoundMoney(alreadyInvoiced);
    return a;
}

RechplanWriter::RechplanWriter(const QDate& today)
    : today_(today)
{
}

RechplanWriter::~RechplanWriter()
{
    // An unfinished plan is rolled back before its table closes.
    tx_.reset();
}

void RechplanWriter::begin()
{
    plan_ = std::make_unique<Table>(kTuloDB, QStringLiteral("Rechplan.DB"));
    plan_->open();
    // Started before emptyTable(), so that deleting the old rows belongs to the transaction and
    // can be rolled back.
    tx_ = std::make_unique<Transaction>(plan_->database());
    plan_->emptyTable();
    plan_->refresh();
    rows_ = 0;
    sumTemplates_ = sumDelivery_ = sumInvoiced_ = 0;
}

RechplanAmounts RechplanWriter::writeRow(
    int objektNr, const BillingEvent& event, const RechplanSource& source, double alreadyInvoiced)
{
    const RechplanAmounts a = ComputeRechplanAmounts(objektNr, event, source, alreadyInvoiced);
    const Table& tpl = *source.templateHead;
    Table& t = *plan_;
    t.append();
    RowValue::SetInt(t, "RP_ID", NextFreeID(t, QStringLiteral("RP_ID")));
    // rows_ is raised after the post, so numbering starts at 1; 0 is kept for the total row, which
    // rowCount() does not include.
    RowValue::SetInt(t, "RP_LfdNr", rows_ + 1);
    RowValue::SetInt(t, "RP_ObjektNr", objektNr);
    RowValue::SetStr(t, "RP_ObjMatch", RowValue::Str(tpl, "R_OMatch"));
    RowValue::SetDate(t, "RP_ErstellDatum", event.planDate);
    RowValue::SetDate(t, "RP_RgDatum", event.billDate);
    RowValue::SetDate(t, "RP_VonDatum", event.rangeStart);
    RowValue::SetDate(t, "RP_BisDatum", event.rangeEnd);
    RowValue::SetStr(t, "RP_FrmNr", RowValue::Str(tpl, "R_Nr"));
    RowValue::SetInt(t, "RP_Fibukonto2", RowValue::Int(tpl, "R_FibuKonto2"));
    RowValue::SetMoney(t, "RP_SummeRG", a.templateSum);
    RowValue::SetMoney(t, "RP_SummeLS", a.deliverySum);
    RowValue::SetMoney(t, "RP_SummeGesamt", a.total);
    RowValue::SetMoney(t, "RP_SummeBerechnet", a.alreadyInvoiced);
    // Negative when more was invoiced than planned: 100.00 planned and 119.00 invoiced gives
    // -19.00.
    RowValue::SetMoney(t, "RP_SummeDiff", a.total - a.alreadyInvoiced);
    t.post();
    ++rows_;
    sumTemplates_ += a.templateSum;
    sumDelivery_ += a.deliverySum;
    sumInvoiced_ += a.alreadyInvoiced;
    return a;
}

double RechplanWriter::finish(const QDate& from, const QDate& to)
{
    Table& t = *plan_;
    const double gross = RoundMoney(sumDelivery_ + sumTemplates_);
    t.append();
    RowValue::SetInt(t, "RP_ID", NextFreeID(t, QStringLiteral("RP_ID")));
    RowValue::SetInt(t, "RP_LfdNr", 0);
    RowValue::SetInt(t, "RP_ObjektNr", 0);
    RowValue::SetStr(t, "RP_ObjMatch", QStringLiteral("Gesamt"));
    RowValue::SetDate(t, "RP_ErstellDatum", today_);
    RowValue::SetDate(t, "RP_RgDatum", today_);
    RowValue::SetDate(t, "RP_VonDatum", from);
    RowValue::SetDate(t, "RP_BisDatum", to);
    RowValue::SetStr(t, "RP_FrmNr", QString());
    RowValue::SetInt(t, "RP_Fibukonto2", 0);
    RowValue::SetMoney(t, "RP_SummeRG", sumTemplates_);
    RowValue::SetMoney(t, "RP_SummeLS", sumDelivery_);
    RowValue::SetMoney(t, "RP_SummeGesamt", gross);
    RowValue::SetMoney(t, "RP_SummeBerechnet", sumInvoiced_);
    RowValue::SetMoney(t, "RP_SummeDiff", gross - sumInvoiced_);
    t.post();
    // The commit comes before the table closes. With both pointers reset, further rows need a new
    // begin().
    tx_->commit();
    tx_.reset();
    plan_.reset();
    return gross;
}
