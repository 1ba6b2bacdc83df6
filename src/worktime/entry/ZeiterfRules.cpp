#include "worktime/entry/ZeiterfRules.h"

#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DataToolKosten.h"
#include "core/documents/DsTools.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "worktime/entry/ZeitSums.h"

QString UnknownObjektText()
{
    return QStringLiteral("Unbekanntes Objekt!");
}

QString UnknownKostartText()
{
    return QStringLiteral("Kostenart: Sie müssen eine gültige Nummer eingeben");
}

void CheckZeiterfObjekt(int objektNr)
{
    if (objektNr != 0
        && !RecordExistsInt(kTuloDB, QStringLiteral("Objekte.DB"), QStringLiteral("O_Nr"), objektNr))
        throw EDatabaseError(UnknownObjektText());
}

void CheckZeiterfKostart(int kostart)
{
    if (kostart != 0
        && !RecordExistsInt(kTuloDB, QStringLiteral("Kostart.DB"), QStringLiteral("A_Nr"), kostart))
        throw EDatabaseError(UnknownKostartText());
}

ZeiterfRules::ZeiterfRules(Table& table, TDataModule1& dm)
    : table_(table)
    , dm_(dm)
{
    table.beforePost = [this](Table& t) { beforePost(t); };
    table.afterPost = [this](Table& t) { afterPost(t); };
    table.beforeDelete = [this](Table& t) { beforeDelete(t); };
    table.afterDelete = [this](Table& t) { afterDelete(t); };
}

void ZeiterfRules::touch(int personalNr, const QDate& day)
{
    if (personalNr == 0 || !day.isValid())
        return;
    if (!touched_.contains(std::pair{personalNr, day}))
        touched_.append({personalNr, day});
}

void ZeiterfRules::beforePost(Table& t)
{
    touched_.clear();
    CheckZeiterfObjekt(RowValue::Int(t, "Z_ObjNr"));
    CheckZeiterfKostart(RowValue::Int(t, "Z_Kostart"));
    const QDate date = RowValue::Date(t, "Z_Datum");
    const int personalNr = RowValue::Int(t, "Z_PersNr");
    // A changed record may leave a month or an employee: both months are recomputed.
    if (t.state() == dsEdit) {
        const QVariant oldDate = t.fieldByName(QStringLiteral("Z_Datum"))->oldValue();
        const QVariant oldPers = t.fieldByName(QStringLiteral("Z_PersNr"))->oldValue();
        touch(oldPers.toInt(), oldDate.toDate());
    }
    touch(personalNr, date);
    if (!KostenAusZeiterf)
        return;
    const double hours = RowValue::Float(t, "Z_Stunden");
    const double amount = RoundMoney(RowValue::Float(t, "Z_EkPreis") * hours);
    const int objektNr = RowValue::Int(t, "Z_ObjNr");
    const int objektId = objektNr == 0 ? 0 : dm_.GetObjektIdByNr(objektNr);
    const int kostart = RowValue::Int(t, "Z_Kostart");
    const int oldKostId = RowValue::Int(t, "Z_KostID");
    if (oldKostId != 0)
        CancelKosten(dm_, oldKostId);
    // The cost belongs to the day the record is for, whatever day a window shows.
    const int kostId = BookKosten(dm_, QString(), 0, objektId,
        DateValueFromDate(date.isValid() ? date : QDate::currentDate()), hours, amount, kostart, true);
    if (kostId != 0)
        RowValue::SetInt(t, "Z_KostID", kostId);
}

void ZeiterfRules::afterPost(Table&)
{
    const auto months = std::exchange(touched_, {});
    for (const auto& [personalNr, day] : months) {
        if (deferTotals_)
            pending_.insert({personalNr, day.year() * 12 + day.month() - 1});
        else
            RecalcZeitsumMonth(personalNr, day);
    }
}

void ZeiterfRules::beforeDelete(Table& t)
{
    touched_.clear();
    touch(RowValue::Int(t, "Z_PersNr"), RowValue::Date(t, "Z_Datum"));
    if (const int kostId = RowValue::Int(t, "Z_KostID"); kostId != 0)
        CancelKosten(dm_, kostId);
}

void ZeiterfRules::afterDelete(Table& t)
{
    afterPost(t);
}

void ZeiterfRules::flushTotals()
{
    const auto months = std::exchange(pending_, {});
    for (const auto& [personalNr, monthIndex] : months)
        RecalcZeitsumMonth(personalNr, QDate(monthIndex / 12, monthIndex % 12 + 1, 1));
}
