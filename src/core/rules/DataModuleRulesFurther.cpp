/*
 * Hangs new-record defaults, post rules and a delete cascade on a number of master and order
 * tables, and offers lookups, a record count and turnover bookings to other code.
 * InstallFurtherRules connects the handlers; from then on the tables drive them. Deleting a
 * calendar head first removes its rows inside a cascade, which is finished after the head is gone.
 * Posting a purchase-order line with a changed quantity hands that quantity to
 * DistributeBestellMenge, which spreads it over the rows of TabBestObj, while FurtherState keeps
 * the rule from entering itself.
 */
#include "core/rules/DataModuleRulesFurther.h"

#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DataToolUmsatz.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/DataModuleRulesFlagScope.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "core/rules/DocHeaderTotals.h"
#include "core/rules/MasterRulesHooks.h"
#include "core/rules/RulesCascade.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

#include <QDate>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace
{

using RowValue::Float;

struct FurtherState {
    bool bestSatzRunning = false; // the purchase-order line rule writes its own line
};

// An article without description is described by its description lines.
void TabArtikelBeforePost(Table& t)
{
    // A filled description is left alone, even when the description lines change later.
    if (!FieldAsStrDef(&t, QStringLiteral("A_Beschreibung"), QString()).isEmpty())
        return;
    QString text = FieldAsStrDef(&t, QStringLiteral("A_Bezeich1"), QString());
    for (const char* name : {"A_Bezeich2", "A_Bezeich3"}) {
        const QString line = FieldAsStrDef(&t, QString::fromLatin1(name), QString());
        // Empty lines are skipped together with their comma: "Rohr", an empty second line and
        // "verzinkt" give "Rohr, verzinkt".
        if (!line.isEmpty())
            text += QStringLiteral(", ") + line;
    }
    t.fieldByName(QStringLiteral("A_Beschreibung"))->setAsString(text);
}

void TabDvGroupsNewRecord(Table& t)
{
    SetNextFreeID(t, QStringLiteral("DG_ID"));
    t.fieldByName(QStringLiteral("DG_Name"))->clear();
    t.fieldByName(QStringLiteral("DG_Type"))->setAsInteger(0);
    t.fieldByName(QStringLiteral("DG_Prefix"))->setAsString(QStringLiteral("File://"));
    for (const char* name : {"DG_Suffix", "DG_Mask", "DG_Defpath"})
        t.fieldByName(QString::fromLatin1(name))->clear();
}

void TabDefYearHNewRecord(TDataModule1& dm, Table& t)
{
    NewRecordScope scope(dm);
    SetNextFreeID(t, QStringLiteral("I_ID"));
    // The lowest free number from 1 upwards. It is this number, not I_ID, that the calendar's rows
    // carry in their field Def.
    t.fieldByName(QStringLiteral("I_DefNo"))
        ->setAsInteger(FirstFreeNumber(kTuloDB, QStringLiteral("IvDefH.DB"), QStringLiteral("I_DefNo"), 1));
}

// The calendar's rows go with it, in one transaction with the head.
void TabDefYearHBeforeDelete(TDataModule1& dm, Table& t)
{
    BeginMasterCascade(dm, t);
    // Deletes through TabDefYear, which therefore has to show the rows of the head being deleted
    // and no others.
    RunInMasterCascade(dm, t, [&] { dm.DeleteAllRecords(dm.TabDefYear); });
}

// S_Oldmenge holds the quantity that was last distributed. With S_Menge 12 and S_Oldmenge 10 the
// 12 is distributed and remembered; posting the line again without a change does nothing.
void TabBestSatzBeforePost(TDataModule1& dm, Table& t)
{
    FurtherState& state = dm.ruleState<FurtherState>();
    if (state.bestSatzRunning)
        return;
    RuleFlagScope running(state.bestSatzRunning);
    const double menge = Float(&t, "S_Menge");
    if (std::abs(menge - Float(&t, "S_Oldmenge")) <= 1e-9)
        return;
    DistributeBestellMenge(dm, menge);
    EnsureEditState(&t);
    // Written after the distribution: if that throws, the old value stays and the next post tries
    // again.
    t.fieldByName(QStringLiteral("S_Oldmenge"))->setAsFloat(menge);
}

} // namespace

// The year chosen in the user interface, or the current calendar year when no hook is set.
int StatistikJahr()
{
    MasterRulesHooks& ui = MasterRulesUi();
    return ui.AktJahr.isSet() ? ui.AktJahr() : QDate::currentDate().year();
}

bool GetDvGroup(
    int dgId, int& type, QString& name, QString& mask, QString& prefix, QString& suffix, QString& defPath)
{
    // Cleared before the search, so that a caller who ignores the result does not go on with
    // values of an earlier group.
    type = 0;
    name.clear();
    mask.clear();
    prefix.clear();
    suffix.clear();
    defPath.clear();
    Table groups(kTuloDB, QStringLiteral("DVgroups.db"));
    if (!OpenFirstStoredRow(groups, {QStringLiteral("DG_ID")}, {dgId}))
        return false;
    type = FieldAsIntDef(&groups, QStringLiteral("DG_Type"), 0);
    name = FieldAsStrDef(&groups, QStringLiteral("DG_Name"), QString());
    mask = FieldAsStrDef(&groups, QStringLiteral("DG_Mask"), QString());
    prefix = FieldAsStrDef(&groups, QStringLiteral("DG_Prefix"), QString());
    suffix = FieldAsStrDef(&groups, QStringLiteral("DG_Suffix"), QString());
    defPath = FieldAsStrDef(&groups, QStringLiteral("DG_Defpath"), QString());
    return true;
}

void AddKundenUmsatz(int kundenNr, double amount, double cost, TDateTime date)
{
    BookKundenUmsatzKosten(kundenNr, amount, cost, date);
}

void AddArtikelUmsatz(int artikelId, double amount, double cost, TDateTime date)
{
    BookMonthTurnover(kTuloDB, QStringLiteral("AUmsatz.DB"), QStringLiteral("U_IArtJahr"),
        QStringLiteral("U_ArtikelID"), artikelId, amount, cost, false, date);
}

int CountMasterRecords(TDataModule1& dm)
{
    // Added up in 64 bits, so that the range check below sees the true sum and not one that has
    // already overflowed.
    qint64 sum = 0;
    for (Table* t : {dm.TabObjekt, dm.TabKunden, dm.TabLieferant, dm.TabPersonal, dm.TabNotdienst}) {
        // Lets a table that is closed be counted too.
        ScopedTableOpen open(t);
        sum += t->recordCount();
    }
    if (sum > std::numeric_limits<int>::max())
        throw std::overflow_error("Integerüberlauf");
    return int(sum);
}

// Gives 0 both for an unknown id and for a row without a number of weeks, so callers cannot tell
// the two apart.
int GetAusfIntervWochen(int aiId)
{
    const QVariant weeks = StoredValue(
        QStringLiteral("AusfIV.DB"), QStringLiteral("AI_ID"), aiId, QStringLiteral("AI_Wochen"));
    return weeks.isNull() ? 0 : weeks.toInt();
}

// Brings the rows of TabBestObj into line with the ordered quantity. Rows with a BO_ObjID belong
// to objects, the row with 0 is stock. A surplus over the objects' needs goes to stock; a shortage
// empties the stock and cuts the objects in proportion.
void DistributeBestellMenge(TDataModule1& dm, double menge)
{
    Table* rows = dm.TabBestObj;
    ScopedTableOpen open(rows);
    auto objId = [rows] { return FieldAsIntDef(rows, QStringLiteral("BO_ObjID"), 0); };
    double objects = 0;
    double stock = 0;
    for (rows->first(); !rows->eof(); rows->next()) {
        if (objId() != 0)
            objects = RoundMoney(objects + Float(rows, "BO_BestMenge"));
        else
            stock = RoundMoney(Float(rows, "BO_BestMenge"));
    }
    const double total = RoundMoney(objects + stock);
    // Writes nothing when the rows already add up to the quantity, give or take less than half a
    // hundredth.
    if (std::abs(RoundMoney(menge) - total) < 0.005)
        return;
    const double rest = RoundMoney(menge - objects);
    Field* quantity = rows->fieldByName(QStringLiteral("BO_BestMenge"));
    // The rows change together: an exception before the commit leaves the old distribution in
    // place.
    Transaction tx(rows->database());
    // Enough for the objects: with 5 and 3 for objects and 12 ordered, the rest is 4. The first
    // stock row is set to 4 and the object rows stay as they are.
    if (rest >= 0) {
        for (rows->first(); !rows->eof(); rows->next()) {
            if (objId() != 0)
                continue;
            rows->edit();
            quantity->setAsFloat(rest);
            rows->post();
            break;
        }
    } else {
        // Too little for the objects: with 5 and 3 and just 6 ordered, the rest is -2 and the
        // factor 2 / 8 = 0.25, so the objects get 3.75 and 2.25 and the stock 0. The test for 0
        // avoids a division by zero when a negative quantity meets no object quantities.
        const double factor = objects != 0 ? std::abs(rest / objects) : 0.0;
        for (rows->first(); !rows->eof(); rows->next()) {
            const double old = Float(rows, "BO_BestMenge");
            rows->edit();
            quantity->setAsFloat(objId() != 0 ? RoundMoney(old - old * factor) : 0.0);
            rows->post();
        }
    }
    tx.commit();
}

void InstallFurtherRules(TDataModule1& dm)
{
    TDataModule1* m = &dm;

    for (Table* t : {dm.TabObjDV, dm.TabKdDV, dm.TabPersDV})
        ChainHandler(t->onNewRecord, [](Table& r) { SetNextFreeID(r, QStringLiteral("OD_ID")); });
    ChainHandler(dm.TabDvGroups->onNewRecord, [](Table& t) { TabDvGroupsNewRecord(t); });

    Table* heads = dm.TabDefYearH;
    // Ends a cascade whose head could not be deleted after all; the handlers below begin and
    // finish it in the normal case.
    AttachMasterCascadeCleanup(dm, heads);
    ChainHandler(heads->onNewRecord, [m](Table& t) { TabDefYearHNewRecord(*m, t); });
    // The calendar's rows are open just while their head table is: they open after it and close
    // before it.
    ChainHandler(heads->afterOpen, [m](Table&) { m->TabDefYear->open(); });
    ChainHandler(heads->beforeClose, [m](Table&) { m->TabDefYear->close(); });
    ChainHandler(heads->beforeDelete, [m](Table& t) { TabDefYearHBeforeDelete(*m, t); });
    ChainHandler(heads->afterDelete, [m](Table& t) { FinishMasterCascade(*m, t); });
    ChainHandler(dm.TabDefYear->onNewRecord, [m](Table& t) {
        SetNextFreeID(t, QStringLiteral("ID"));
        // Ties the new row to the current head, so TabDefYearH has to stand on the right calendar
        // when a row is added.
        t.fieldByName(QStringLiteral("Def"))
            ->setAsInteger(FieldAsIntDef(m->TabDefYearH, QStringLiteral("I_DefNo"), 0));
    });

    // The other way round than for the calendar: TabTourPers opens first and closes last, so it is
    // available the whole time TabTour is open.
    ChainHandler(dm.TabTour->beforeOpen, [m](Table&) { m->TabTourPers->open(); });
    ChainHandler(dm.TabTour->afterClose, [m](Table&) { m->TabTourPers->close(); });
    ChainHandler(dm.TabTourPers->onNewRecord, [](Table& t) { SetNextFreeID(t, QStringLiteral("TP_ID")); });

    ChainHandler(dm.TabArtikel->beforePost, [](Table& t) { TabArtikelBeforePost(t); });

    ChainHandler(dm.TabRAListe->onNewRecord, [](Table& t) {
        SetNextFreeID(t, QStringLiteral("R_ID"));
        t.fieldByName(QStringLiteral("R_Satzart"))->setAsInteger(0);
    });

    Table* lines = dm.TabBestSatz;
    ChainHandler(lines->beforePost, [m](Table& t) { TabBestSatzBeforePost(*m, t); });
    AttachLineTotals(dm, lines, dm.TabBestKopf);
}
