/*
 * Lays out list columns from tables of constants and sums up the amounts as they are printed. For
 * each column a caption goes to the header band and a data text to the row band, both at the same
 * left edge and width. The sums work through print hooks: an amount's hook adds to a slot, the
 * label's hook reads that slot, and the report's start hook clears the slots. The hooks point into
 * the caller's vector, which must outlive printing and must not be resized after connecting.
 */
#include "printforms/frame/AmountListParts.h"

#include "core/base/Money.h"
#include "platform/db/values/DisplayFormat.h"
#include "platform/report/ReportDesign.h"
#include "printforms/frame/ReportFormDesign.h"

#include <QDateTime>

#include <algorithm>

namespace
{

// The columns span 180 mm: the last one starts at 162 and is 18 wide.
const AmountColumn kDocumentJournalColumns[] = {
    {"L_RgDatum", "Rg-Datum", "R_RgDatum", "R_DatumDruck", 0, 0, 17, acDate},
    {"L_RgNr", "Rg-Nr.", "R_RgNr", "R_Nr", 17, 0, 19},
    {"L_KundenNr", "Kd-Nr.", "R_KundenNr", "R_KundenNr", 36, 0, 11, acRight},
    {"L_KundenName", "Kundenname", "R_KundenName", "R_KMatch", 48, 0, 34},
    {"L_ObjNr", "Obj-Nr", "R_ObjNr", "R_ObjektNr", 82, 0, 11, acRight},
    {"L_ObjName", "Objektbezeichnung", "R_ObjName", "R_OMatch", 94, 0, 34},
    {"L_Netto", "Netto", "R_Netto", "R_Netto", 128, 0, 18, acRight},
    {"L_Mwst", "Mwst", "R_Mwst", "R_Mwst", 146, 0, 16, acRight},
    {"L_Brutto", "Brutto", "R_Brutto", "R_Brutto", 162, 0, 18, acRight},
};

// A column keeps a millimetre clear before the next one, unless the next one's text is
// right-aligned: then a name ahead of it prints on to that column's edge before it is cut.
double PrintedWidth(const AmountColumn& c, std::span<const AmountColumn> columns)
{
    if (c.flags & acRight)
        return c.width - 1;
    // Kundenname starts at 48 and is 34 wide, so it meets the right-aligned Obj-Nr at 82 and keeps
    // all 34; Rg-Datum meets the left-aligned Rg-Nr. at 17 and gets 16. The 1 is added to the tops
    // because qFuzzyCompare is unreliable when a value is 0.
    for (const AmountColumn& next : columns)
        if ((next.flags & acRight) && !(next.flags & acOff) && qFuzzyCompare(next.top + 1, c.top + 1)
            && qFuzzyCompare(next.left, c.left + c.width))
            return c.width;
    return c.width - 1;
}

} // namespace

std::span<const AmountColumn> DocumentJournalColumns()
{
    return kDocumentJournalColumns;
}

void PlaceAmountColumns(FormDesigner& d, ReportBand* header, ReportBand* rows, Table* table,
    std::span<const AmountColumn> columns, double captionTop)
{
    ReportBand* before = d.current();
    for (const AmountColumn& c : columns) {
        const bool off = c.flags & acOff;
        const double width = PrintedWidth(c, columns);
        if (header && c.label) {
            d.setCurrent(header);
            ReportElement* l = Bold(d.label(QString::fromLatin1(c.label), QString::fromUtf8(c.caption),
                Mm(c.left, captionTop + c.top, width, 4)));
            if (c.flags & acRight)
                Right(l);
            // A switched-off column is still placed, so its elements exist in the report under
            // their names.
            l->enabled = !off;
        }
        if (rows && c.text) {
            d.setCurrent(rows);
            ReportElement* e = d.text(QString::fromLatin1(c.text), table, QString::fromLatin1(c.field),
                Mm(c.left, c.top, width, 4));
            if (c.flags & acRight)
                Right(e);
            if (c.flags & acDate)
                Masked(e, QStringLiteral("dd.mm.yyyy"));
            e->enabled = !off;
        }
    }
    // Placing switches the designer's current band, so the caller's band is put back.
    d.setCurrent(before);
}

void ConnectPrintedSums(Report& report, std::span<const PrintedSum> sums, std::vector<double>& values)
{
    // Sized before the addresses below are taken, since a later reallocation would leave the hooks
    // with dangling pointers.
    values.assign(sums.size(), 0.0);
    report.beforePrint = [&values](Report&) { std::fill(values.begin(), values.end(), 0.0); };
    for (size_t i = 0; i < sums.size(); ++i) {
        AddPrintedAmount(report.element(QString::fromLatin1(sums[i].amount)), &values[i]);
        PrintSum(report.element(QString::fromLatin1(sums[i].sum)), &values[i]);
    }
}

void AddPrintedAmount(ReportElement* e, double* sum)
{
    // Reads the amount back from the printed text, so the total agrees with the figures on paper.
    // The outer rounding keeps binary fractions from building up over many rows.
    e->onPrint
        = [sum](ReportElement&, QString& text) { *sum = RoundMoney(*sum + RoundMoney(AmountToFloat(text))); };
}

void PrintSum(ReportElement* e, const double* sum)
{
    // The slot is read when the label prints, so the label shows the sum of the rows printed up to
    // then and belongs after them.
    e->onPrint = [sum](ReportElement&, QString& text) { text = MoneyToStr(1, RoundMoney(*sum)); };
}

QString PrintDateTimeText()
{
    return FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), QDateTime::currentDateTime())
        + QStringLiteral(" Uhr");
}
