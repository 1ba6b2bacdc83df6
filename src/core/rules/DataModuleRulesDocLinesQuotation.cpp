// Rules of quotation lines and the quotation calculation: the unit price and the basis sales price
// per execution follow each other through the surcharge, the number of instalments and the
// executions per year of the line's interval.
#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/DataModuleRulesDocLines.h"
#include "core/rules/DocHeaderTotals.h"
#include "core/rules/DocLineRulesInternal.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <cmath>

namespace
{

using RowValue::Float;

// A factor of 0 counts as 1.
double Factor(double value)
{
    return value == 0 ? 1.0 : value;
}

// Keeps the two price rules from writing a value that is already there. Without the tolerance, a
// rounding remainder of the division would put an unchanged line into edit state.
bool Differs(double a, double b)
{
    return std::fabs(a - b) > 1e-9;
}

// An unset hook counts as a closed sheet, so callers need not test for it.
bool CalcSheetOpen()
{
    const DocLineUiHooks& ui = DocLineUi();
    return ui.CalcSheetOpen.isSet() && ui.CalcSheetOpen();
}

void TabAngSatzNewRecord(TDataModule1& dm, Table& t)
{
    {
        // The scope ends before the focus calls below, so the price rules that return on
        // NewRecordFlag stay quiet just while the defaults are written.
        NewRecordScope scope(dm);
        SetNewLineIdAndPosNr(t);
        t.fieldByName(QStringLiteral("S_PosTyp"))->setAsInteger(PosTypManuell);
        t.fieldByName(QStringLiteral("S_PosArt"))->setAsInteger(PosArtNormal);
        for (const char* name : {"S_MengBez", "S_Text", "S_SrcNr", "S_Kurztext"})
            t.fieldByName(QString::fromLatin1(name))->clear();
        t.fieldByName(QStringLiteral("S_Menge"))->setAsFloat(1);
        for (const char* name :
            {"S_EPreis", "S_Netto", "S_MwstBetrag", "S_Brutto", "S_BasisPreis", "S_BasisVkpreis"})
            t.fieldByName(QString::fromLatin1(name))->setAsFloat(0);
        SetNewLineMwst(t);
        t.fieldByName(QStringLiteral("S_MatID"))->setAsInteger(0);
        t.fieldByName(QStringLiteral("S_Origin"))->setAsInteger(0);
        t.fieldByName(QStringLiteral("S_Calculated"))->setAsBoolean(CalcSheetOpen());
        // The interval first: its rule proposes the executions, the default 1 follows.
        t.fieldByName(QStringLiteral("S_Intervall"))->setAsInteger(7);
        t.fieldByName(QStringLiteral("S_Einsaetze"))->setAsInteger(1);
    }
    const DocLineUiHooks& ui = DocLineUi();
    const QString field = QStringLiteral("TabAngSatzS_Menge");
    // With the calculation sheet open the focus goes there and not to the editor grid, even when
    // FocusCalcField is unset.
    if (CalcSheetOpen()) {
        if (ui.FocusCalcField.isSet())
            ui.FocusCalcField(field);
    } else if (ui.FocusAngEditField.isSet()) {
        ui.FocusAngEditField(field);
    }
}

// The basis sales price per execution that gives the line's unit price.
void WriteBasisVkpreis(TDataModule1& dm, Table& t)
{
    // With a surcharge of 20, 4 executions, 2 instalments and a unit price of 24, the divisor is
    // 1.2 * 4 = 4.8 and the basis price 24 * 2 / 4.8 = 10. TabAngSatzKalkChange is the exact
    // reverse, so a change to one formula needs the matching change in the other.
    const Table* header = dm.TabAngKopf;
    const double divisor = (100 + Float(header, "R_CalcAufschlag")) / 100
        * Factor(FieldAsIntDef(&t, QStringLiteral("S_Einsaetze"), 0));
    // Factor never gives 0, so this happens just with a surcharge of -100; no basis price could
    // then lead to the unit price, and the stored one stays.
    if (divisor == 0)
        return;
    const double g
        = Float(&t, "S_EPreis") * Factor(FieldAsIntDef(header, QStringLiteral("R_CalcRaten"), 0)) / divisor;
    if (!Differs(Float(&t, "S_BasisVkpreis"), g))
        return;
    DocLineState& state = DocLineStateOf(dm);
    EnsureEditState(&t);
    // Writing S_BasisVkpreis fires TabAngSatzKalkChange, which would calculate the unit price back
    // over the one the user has just entered. The flag makes it return, and it must be cleared on
    // the error path too, or that rule would stay off.
    state.basisPriceWrite = true;
    try {
        t.fieldByName(QStringLiteral("S_BasisVkpreis"))->setAsFloat(g);
    } catch (...) {
        state.basisPriceWrite = false;
        throw;
    }
    state.basisPriceWrite = false;
}

// Starts from the unit price side: calculates the line's amounts, then lets the basis price
// follow. It does nothing while a new record is filled, while LineCalcLock is set, or for lines
// from PosArtText upwards.
void TabAngSatzChange(TDataModule1& dm, Table& t)
{
    if (dm.NewRecordFlag || dm.LineCalcLock || FieldAsIntDef(&t, QStringLiteral("S_PosArt"), 0) >= PosArtText)
        return;
    CalcDocLine(t, *dm.TabAngKopf);
    WriteBasisVkpreis(dm, t);
}

// The unit price from the basis sales price per execution.
void TabAngSatzKalkChange(TDataModule1& dm, Table& t)
{
    if (dm.LineCalcLock || DocLineStateOf(dm).basisPriceWrite || dm.NewRecordFlag
        || FieldAsIntDef(&t, QStringLiteral("S_PosArt"), 0) > PosArtBedarf)
        return;
    // The reverse of WriteBasisVkpreis: a surcharge of 20, a basis price of 10, 4 executions and 2
    // instalments give 120 * 10 / 100 * 4 / 2 = 24.
    const Table* header = dm.TabAngKopf;
    const double g = ((100 + Float(header, "R_CalcAufschlag")) * Float(&t, "S_BasisVkpreis") / 100)
        * Factor(FieldAsIntDef(&t, QStringLiteral("S_Einsaetze"), 0))
        / Factor(FieldAsIntDef(header, QStringLiteral("R_CalcRaten"), 0));
    if (!Differs(Float(&t, "S_EPreis"), g))
        return;
    EnsureEditState(&t);
    // This write fires TabAngSatzChange, which brings the line's amounts up to date. The chain
    // ends there, because WriteBasisVkpreis either finds the basis price unchanged or sets the
    // flag that stops this rule.
    t.fieldByName(QStringLiteral("S_EPreis"))->setAsFloat(g);
}

// The executions per year of the chosen calculation interval, rounded half to even (6.5 gives 6).
void TabAngSatzS_IntervallChange(Table& t, const Field& sender)
{
    // Stays 0 when the interval is not in CalcIV.db. The price formulas then count it as one
    // execution through Factor, as they do for a value such as 0.5, which rounds to 0.
    int einsaetze = 0;
    Table intervals(kTuloDB, QStringLiteral("CalcIV.db"));
    intervals.open();
    if (intervals.locate(QStringLiteral("CI_ID"), sender.asInteger()))
        einsaetze = int(std::nearbyint(FieldAsFloatDef(&intervals, QStringLiteral("CI_ApJ"), 0)));
    EnsureEditState(&t);
    // The write fires TabAngSatzKalkChange, so choosing another interval also reprices the line
    // from its basis price.
    t.fieldByName(QStringLiteral("S_Einsaetze"))->setAsInteger(einsaetze);
}

void TabAngSatzS_PosArtChange(TDataModule1& dm, Table& t, const Field& sender)
{
    if (dm.NewRecordFlag)
        return;
    const int kind = sender.asInteger();
    ClearUnpricedLine(t, kind);
    if (kind >= PosArtText && kind <= PosArtNeueSeite) {
        EnsureEditState(&t);
        // This in turn runs the interval rule, which sets S_Einsaetze as well.
        t.fieldByName(QStringLiteral("S_Intervall"))->setAsInteger(0);
    }
    // Comes last, so that the totals are built after the writes to the line.
    CalcDocTotalsKeepLines(t, *dm.TabAngKopf);
}

void TabAngKopfR_CalczeitGetText(Field& sender, QString& text)
{
    if (sender.isNull()) {
        text.clear();
        return;
    }
    // Changes the display alone. The field holds minutes, possibly with a fraction, and lround
    // takes halves away from zero: 89.5 is shown as 90 minutes.
    text = MinutesToText(int(std::lround(sender.asFloat())), 10) + QStringLiteral(" Std ");
}

} // namespace

void RecalcAngebot(TDataModule1& dm)
{
    Table& lines = *dm.TabAngSatz;
    // Settles an edit the user still has open before the bookmark is taken and the transaction
    // begins, so a failure here leaves nothing to undo.
    lines.checkBrowseMode();
    if (!lines.isEmpty()) {
        const TBookmark mark = lines.getBookmark();
        // The lines are written in one transaction and the totals built once, at the end: a
        // commit and a pass over all lines per line made a long quotation slow.
        DocLineState& state = DocLineStateOf(dm);
        ++state.quotationRecalcs;
        try {
            // Declared inside the try block, so on an exception it is destroyed, and its writes
            // rolled back, before the catch block refreshes the lines.
            Transaction tx(lines.database());
            for (lines.first(); !lines.eof(); lines.next()) {
                TabAngSatzKalkChange(dm, lines);
                // Settles the line before the move to the next one, so that its write belongs to
                // the transaction.
                lines.checkBrowseMode();
            }
            tx.commit();
        } catch (...) {
            --state.quotationRecalcs;
            // The line that failed may still be in edit state; its values are dropped before the
            // refresh.
            if (lines.state() == dsEdit)
                lines.cancel();
            // The rollback took the lines written so far back.
            lines.refresh();
            lines.gotoBookmark(mark);
            throw;
        }
        --state.quotationRecalcs;
        lines.gotoBookmark(mark);
    }
    // Runs for an empty quotation too, and after the commit; when a line fails, the exception
    // skips it.
    CalcDocTotalsKeepLines(lines, *dm.TabAngKopf);
}

void InstallQuotationRules(TDataModule1& dm)
{
    TDataModule1* m = &dm;
    Table* lines = dm.TabAngSatz;
    ChainHandler(lines->onNewRecord, [m](Table& t) { TabAngSatzNewRecord(*m, t); });
    AttachLineTotals(dm, lines, dm.TabAngKopf);
    dm.WhenFieldsReady(lines, [m](Table& t) {
        // Fields that lead from the unit price to the basis price; the next group leads the other
        // way.
        for (const char* name : {"S_Menge", "S_EPreis", "S_MwstKz", "S_BasisMinuten"})
            ChainHandler(t.fieldByName(QString::fromLatin1(name))->onChange,
                [m](Field& f) { TabAngSatzChange(*m, *f.dataSet()); });
        for (const char* name : {"S_BasisVkpreis", "S_Einsaetze"})
            ChainHandler(t.fieldByName(QString::fromLatin1(name))->onChange,
                [m](Field& f) { TabAngSatzKalkChange(*m, *f.dataSet()); });
        ChainHandler(t.fieldByName(QStringLiteral("S_Intervall"))->onChange,
            [](Field& f) { TabAngSatzS_IntervallChange(*f.dataSet(), f); });
        ChainHandler(t.fieldByName(QStringLiteral("S_PosArt"))->onChange,
            [m](Field& f) { TabAngSatzS_PosArtChange(*m, *f.dataSet(), f); });
    });

    Table* header = dm.TabAngKopf;
    dm.WhenFieldsReady(header, [m](Table& t) {
        for (const char* name : {"R_CalcAufschlag", "R_CalcRaten"})
            ChainHandler(t.fieldByName(QString::fromLatin1(name))->onChange, [m](Field&) {
                // The new-record rule of TabAngKopf writes both fields as defaults; recalculating
                // then would work on lines before the header is filled.
                if (!m->NewRecordFlag)
                    RecalcAngebot(*m);
            });
        // Assigned and not chained, so this replaces a display handler set earlier.
        for (const char* name : {"R_CalczeitInt", "R_CalczeitEinsatz"})
            t.fieldByName(QString::fromLatin1(name))->onGetText
                = [](Field& f, QString& text, bool) { TabAngKopfR_CalczeitGetText(f, text); };
    });
}
