/*
 * Calculates the amounts of document lines and the totals of document headers. CalcDocLine fills
 * the line being edited; the totals functions end in calcStoredTotals, which reads the stored
 * lines through a cursor of its own, refreshes the subtotal rows and fills the header. A line must
 * therefore be posted before it counts. Line and header are left in edit state for the caller to
 * post. The two busy flags and the module's new-record flag and calculation lock decide whether a
 * call does anything.
 */
#include "core/documents/DMFaktura.h"

#include "core/base/Money.h"
#include "core/data/Datamod1.h"
#include "core/data/MasterDataLookups.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRulesFlagScope.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QDate>

#include <array>
#include <cmath>
#include <optional>

namespace
{

using RowValue::Date;
using RowValue::Float;
using RowValue::Int;
using RowValue::IsNull;
using RowValue::SetFloatIfPresent;
using RowValue::Str;

// Set while CalcDocLine or CalcDocTotals runs, so that a nested call of the same function returns
// at once.
bool g_lineBusy = false;
bool g_totalsBusy = false;

bool newRecordFlag()
{
    return DataModule1 && DataModule1->GetNewRecordFlag();
}

bool lineCalcLock()
{
    return DataModule1 && DataModule1->GetLineCalcLock();
}

bool isTable(const Table& table, const char* key)
{
    return Database::tableKey(table.tableName()) == QLatin1String(key);
}

bool isQuotationLines(const Table& lines)
{
    return isTable(lines, "angsatz");
}

bool isIncomingInvoiceLines(const Table& lines)
{
    return isTable(lines, "ersatz");
}

const QDate kEuroEra(2000, 1, 1);

// The date of a line's rate: R_DatumDruck (today when null), before 2000 R_DatumErstell.
QDate lineRateDate(const Table& header)
{
    // A null print date means today here, whereas GetDocMwstDate goes on to the creation date.
    QDate date = IsNull(header, "R_DatumDruck") ? QDate::currentDate() : Date(header, "R_DatumDruck");
    if (date < kEuroEra) {
        date = Date(header, "R_DatumErstell");
        if (!date.isValid())
            date = QDate::currentDate();
    }
    return date;
}

// A row already in edit or insert keeps its state and its pending values.
void ensureEditing(Table& table)
{
    if (table.state() != dsEdit && table.state() != dsInsert)
        table.edit();
}

// Computed doubles rarely match stored ones exactly; the tolerance lies far below a cent, so a
// real change still counts.
bool sameMoney(double a, double b)
{
    return std::fabs(a - b) < 0.000001;
}

// The six calculation figures of a quotation line, in field order.
constexpr std::array<const char*, 6> kCalcFields{"S_GesamtPreis", "S_IntervallPreis", "S_GesamtKosten",
    "S_IntervallKosten", "S_GesamtZeit", "S_IntervallZeit"};
using CalcSums = std::array<double, 6>;

// The caller must have the line in edit state. Example: S_EPreis 12, S_Menge 2, S_Einsaetze 4,
// R_CalcRaten 2 and R_CalcAufschlag 20 give a visit price of 24 / 4.8 = 5, with surcharge 6, so
// S_GesamtPreis is 6 * 2 * 4 = 48 and S_IntervallPreis is 24.
void calcQuotationLine(Table& lines, const Table& header)
{
    const double b = Float(lines, "S_BasisPreis");
    const double t = Float(lines, "S_BasisMinuten");
    const double a = Float(header, "R_CalcAufschlag");
    // R_CalcRaten and S_Einsaetze are divisors below, so a zero or empty value counts as 1.
    int r = Int(header, "R_CalcRaten");
    if (r == 0)
        r = 1;
    int e = Int(lines, "S_Einsaetze");
    if (e == 0)
        e = 1;
    const double p = Float(lines, "S_EPreis");
    const double q = Float(lines, "S_Menge");
    const double visitPrice = r * p / ((a + 100.0) / 100.0 * e);
    const double visitPriceWithSurcharge = (a + 100.0) * visitPrice / 100.0;
    SetFloatIfPresent(lines, "S_IntervallPreis", p * q);
    SetFloatIfPresent(lines, "S_GesamtPreis", visitPriceWithSurcharge * q * e);
    SetFloatIfPresent(lines, "S_IntervallKosten", b * q * e / r);
    SetFloatIfPresent(lines, "S_GesamtKosten", b * q * e);
    SetFloatIfPresent(lines, "S_IntervallZeit", t * q * e / r);
    SetFloatIfPresent(lines, "S_GesamtZeit", t * q * e);
}

} // namespace

// Takes the print date, then the creation date, then today. A print date before 2000 is passed
// over, but a creation date that old is used as it is.
TDateTime GetDocMwstDate(Table& header)
{
    QDate date = Date(header, "R_DatumDruck"); // invalid (no date) counts as before 2000
    if (!date.isValid() || date < kEuroEra) {
        date = Date(header, "R_DatumErstell");
        if (!date.isValid())
            date = QDate::currentDate();
    }
    return DateValueFromDate(date);
}

void GetDocMwstRates(Table& header, double& rate0, double& rate1, double& rate2)
{
    GetMwstSaetze(rate0, rate1, rate2, GetDocMwstDate(header));
}

// The net is rounded first and the VAT taken from the rounded net: 3 * 3.333 gives 10.00, at a
// rate of 19 the VAT is 1.90 and the gross 11.90.
void CalcDocLine(Table& lines, Table& header)
{
    if (g_lineBusy || newRecordFlag())
        return;
    RuleRunning busy(g_lineBusy);
    // Kinds from PosArtText upward carry no price of their own; incoming-invoice lines are
    // calculated whatever their kind.
    if (Int(lines, "S_PosArt") >= PosArtText && !isIncomingInvoiceLines(lines))
        return;
    const double net = RoundMoney(Float(lines, "S_Menge") * Float(lines, "S_EPreis"));
    const int key = Int(lines, "S_MwstKz", DefaultMwstKz);
    const double rate = GetMwstSatz(key, DateValueFromDate(lineRateDate(header)));
    const double vat = CalcMwstBetrag(rate, net);
    ensureEditing(lines);
    SetFloatIfPresent(lines, "S_Netto", net);
    SetFloatIfPresent(lines, "S_Mwst", rate);
    SetFloatIfPresent(lines, "S_MwstBetrag", vat);
    SetFloatIfPresent(lines, "S_Brutto", RoundMoney(net + vat));
    if (isQuotationLines(lines))
        calcQuotationLine(lines, header);
}

namespace
{

// The totals of the header's stored lines into the header row.
void calcStoredTotals(const Table& lines, Table& header, bool rewriteLines)
{
    // An empty header table in browse state has no row to fill; one in insert state has its first
    // row pending.
    if (!header.isActive() || (header.isEmpty() && header.state() == dsBrowse))
        return;

    const bool quotation = isQuotationLines(lines);
    double rates[3];
    GetDocMwstRates(header, rates[0], rates[1], rates[2]);

    double net[3] = {0, 0, 0};
    CalcSums docSums{};
    double subNet = 0, subVat = 0;
    CalcSums subSums{};

    // A separate cursor leaves the caller's position alone but sees only what is stored, not a
    // pending edit in lines.
    Table doc(lines.databaseName(), lines.tableName());
    doc.setIndexName(QStringLiteral("S_IRef"));
    const int docId = Int(header, "R_ID");
    // Limits the cursor to this document. The order the index gives within it matters, because a
    // subtotal covers the normal lines read since the previous one.
    doc.setRange({docId}, {docId});
    doc.open();
    // The line writes form one transaction, begun at the first write.
    std::optional<Transaction> tx;
    const auto beginWrite = [&] {
        if (!tx)
            tx.emplace(doc.database());
        doc.edit();
    };
    for (doc.first(); !doc.eof(); doc.next()) {
        const int kind = Int(doc, "S_PosArt");
        if (kind == PosArtNormal) {
            const int key = Int(doc, "S_MwstKz", DefaultMwstKz);
            // A key other than 1 or 2 counts towards rate 0, so no line drops out of the net
            // total.
            const int bucket = key == 1 || key == 2 ? key : 0;
            const double x = Float(doc, "S_Netto");
            net[bucket] += x;
            if (rewriteLines) {
                const double rate = rates[bucket];
                const double vat = CalcMwstBetrag(rate, x);
                const double gross = RoundMoney(x + vat);
                // Only lines that differ are written. The null test is needed because an empty
                // S_Mwst reads as 0 and would pass for a rate of 0.
                if (Float(doc, "S_Mwst") != rate || !sameMoney(Float(doc, "S_MwstBetrag"), vat)
                    || !sameMoney(Float(doc, "S_Brutto"), gross) || IsNull(doc, "S_Mwst")) {
                    beginWrite();
                    SetFloatIfPresent(doc, "S_Mwst", rate);
                    SetFloatIfPresent(doc, "S_MwstBetrag", vat);
                    SetFloatIfPresent(doc, "S_Brutto", gross);
                    doc.post();
                }
            }
            subNet += x;
            // Uses the rate stored in the line, so the rewrite above has to come first. The VAT
            // stays unrounded until the subtotal: two lines of 10.03 at 19 add up to 3.8114, thus
            // 3.81, while their rounded amounts would give 3.82.
            subVat += x * Float(doc, "S_Mwst") / 100.0;
            if (quotation) {
                for (size_t i = 0; i < kCalcFields.size(); ++i) {
                    const double v = Float(doc, kCalcFields[i]);
                    docSums[i] += v;
                    subSums[i] += v;
                }
            }
        } else if (kind == PosArtZwischensumme) {
            const double n = RoundMoney(subNet);
            const double v = RoundMoney(subVat);
            const double g = RoundMoney(subNet + subVat);
            // An empty S_Netto counts as changed, so that a subtotal of zero is stored as 0 and
            // not left empty.
            bool changed = !sameMoney(Float(doc, "S_Netto"), n) || !sameMoney(Float(doc, "S_MwstBetrag"), v)
                || !sameMoney(Float(doc, "S_Brutto"), g) || IsNull(doc, "S_Netto");
            if (quotation) {
                for (size_t i = 0; i < kCalcFields.size(); ++i)
                    changed = changed || Float(doc, kCalcFields[i]) != subSums[i];
            }
            if (changed) {
                beginWrite();
                SetFloatIfPresent(doc, "S_Netto", n);
                SetFloatIfPresent(doc, "S_MwstBetrag", v);
                SetFloatIfPresent(doc, "S_Brutto", g);
                if (quotation) {
                    for (size_t i = 0; i < kCalcFields.size(); ++i)
                        SetFloatIfPresent(doc, kCalcFields[i], subSums[i]);
                }
                doc.post();
            }
            // The next subtotal starts from zero; net and docSums run on for the whole document.
            subNet = subVat = 0;
            subSums = {};
        }
    }
    if (tx)
        tx->commit();
    doc.close();

    // VAT is taken once per rate from the summed net, so it can differ by cents from the sum of
    // the lines' S_MwstBetrag.
    const double vat0 = CalcMwstBetrag(rates[0], net[0]);
    const double vat1 = CalcMwstBetrag(rates[1], net[1]);
    const double vat2 = CalcMwstBetrag(rates[2], net[2]);
    ensureEditing(header);
    SetFloatIfPresent(header, "R_Netto0", RoundMoney(net[0]));
    SetFloatIfPresent(header, "R_Netto1", RoundMoney(net[1]));
    SetFloatIfPresent(header, "R_Netto2", RoundMoney(net[2]));
    SetFloatIfPresent(header, "R_Mwst0", vat0);
    SetFloatIfPresent(header, "R_Mwst1", vat1);
    SetFloatIfPresent(header, "R_Mwst2", vat2);
    SetFloatIfPresent(header, "R_Netto", RoundMoney(net[0] + net[1] + net[2]));
    SetFloatIfPresent(header, "R_Mwst", RoundMoney(vat0 + vat1 + vat2));
    SetFloatIfPresent(header, "R_Brutto", RoundMoney(net[0] + net[1] + net[2] + vat0 + vat1 + vat2));
    if (quotation) {
        // docSums: GesamtPreis, IntervallPreis, GesamtKosten, IntervallKosten, GesamtZeit, IntervallZeit
        const double betragInt = RoundMoney(docSums[1]);
        const double betragEinsatz = RoundMoney(docSums[0]);
        const double kostenIntervall = RoundMoney(docSums[3]);
        const double kostenEinsatz = RoundMoney(docSums[2]);
        SetFloatIfPresent(header, "R_CalcBetragInt", betragInt);
        SetFloatIfPresent(header, "R_CalcBetragEinsatz", betragEinsatz);
        SetFloatIfPresent(header, "R_CalczeitInt", RoundMoney(docSums[5]));
        SetFloatIfPresent(header, "R_CalczeitEinsatz", RoundMoney(docSums[4]));
        SetFloatIfPresent(header, "KostenIntervall", kostenIntervall);
        SetFloatIfPresent(header, "KostenEinsatz", kostenEinsatz);
        // Taken from the rounded amounts, so the profit agrees with the price and cost figures
        // stored beside it.
        SetFloatIfPresent(header, "GewinnIntervall", betragInt - kostenIntervall);
        SetFloatIfPresent(header, "GewinnEinsatz", betragEinsatz - kostenEinsatz);
    }
}

} // namespace

void CalcDocTotals(Table& lines, Table& header, bool rewriteLines)
{
    if (lineCalcLock() || newRecordFlag() || g_totalsBusy)
        return;
    RuleRunning busy(g_totalsBusy);
    // Posted so that the separate cursor sees this line. The flag is already set, so a
    // CalcDocTotals call raised by the post does nothing.
    if (lines.state() == dsEdit || lines.state() == dsInsert)
        lines.post();
    calcStoredTotals(lines, header, rewriteLines);
}

// Does not post, so an edit still open in lines is not counted. Normal lines stay as stored, but
// subtotal rows are still updated.
void CalcStoredDocTotals(const Table& lines, Table& header)
{
    if (lineCalcLock() || newRecordFlag())
        return;
    // May run inside another calculation (a line it posted): that one stays marked as running.
    RuleFlagScope busy(g_totalsBusy);
    calcStoredTotals(lines, header, false);
}

// The totals functions do not test this themselves; the caller has to ask before using them.
bool DocTotalsFollowLines(const Table& lines)
{
    return !isIncomingInvoiceLines(lines);
}

void CalcDocTotalsKeepLines(Table& lines, Table& header)
{
    CalcDocTotals(lines, header, false);
}

void CalcDocTotalsRecalcLines(Table& lines, Table& header)
{
    CalcDocTotals(lines, header, true);
}

// Acts only for text, subtotal and new-page kinds. The new kind comes as a parameter, S_PosArt is
// not read, and the row is left unposted.
void ClearUnpricedLine(Table& lines, int newPosArt)
{
    if (newPosArt != PosArtText && newPosArt != PosArtZwischensumme && newPosArt != PosArtNeueSeite)
        return;
    // The lock keeps the line rules from recalculating while the fields are cleared.
    const LineCalcLockScope calcLock(DataModule1);
    const QString shortText = Str(lines, "S_Kurztext");
    ensureEditing(lines);
    SetFloatIfPresent(lines, "S_Menge", 0);
    SetFloatIfPresent(lines, "S_EPreis", 0);
    SetFloatIfPresent(lines, "S_Mwst", 0);
    // A text the user has entered stays; only an empty one gets the default.
    if (newPosArt == PosArtZwischensumme && shortText.isEmpty())
        lines.fieldByName(QStringLiteral("S_Kurztext"))->setAsString(QStringLiteral("Zwischensumme"));
    // An explicit 0, because an empty key would read as DefaultMwstKz.
    lines.fieldByName(QStringLiteral("S_MwstKz"))->setAsInteger(0);
}
