/*
 * Builds the configurations of the small reference tables and opens their windows. Four of them
 * are put together here from ReferenceSpec and, where new rows need values, ReferenceNewRecord;
 * the insurers and cost types come from functions defined elsewhere. The Show functions pass a
 * configuration to ShowRefTableForm, which opens the window's own table and closes it afterwards.
 * ShowBankenForm first posts a pending edit in the data module's separate bank table.
 */
#include "masterdata/reference/ReferenceTables.h"

#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/SimpleListReports.h"

#include <utility>

namespace
{

// The settings menu's function covers the reference tables.
constexpr TRightFunction kReferenceRight = 33;

// Holds what the four tables share: right, placement file and size. A caller can still change the
// result, as ZahlbedConfig does with its width of 900.
MasterDataSpec ReferenceSpec(const char* objectName, const char* caption, int formType, const char* helpPage,
    const char* section, const char* gridName)
{
    MasterDataSpec s = MasterDataSpec::Of(
        {objectName, caption, kReferenceRight, formType, helpPage, "VRPlan01.ini", section, gridName});
    // Goes together with fullNavigator, which each of the four configurations sets: there the
    // navigator carries post and cancel.
    s.postCancelActions = false;
    s.width = 640;
    s.height = 420;
    s.minWidth = 520;
    s.minHeight = 300;
    return s;
}

// The key of a new row and the emptied texts and zeroed numbers of the table.
std::function<void(Table&)> ReferenceNewRecord(
    const char* keyField, std::initializer_list<const char*> texts, std::initializer_list<const char*> zeros)
{
    // The names are copied into strings because the returned function runs when a row is added,
    // long after the initializer lists have gone.
    const QString key = QString::fromLatin1(keyField);
    QStringList emptied;
    for (const char* f : texts)
        emptied << QString::fromLatin1(f);
    QStringList zeroed;
    for (const char* f : zeros)
        zeroed << QString::fromLatin1(f);
    return [key, emptied, zeroed](Table& t) {
        SetNextFreeID(t, key);
        for (const QString& f : emptied)
            RowValue::SetStr(t, f, QString());
        for (const QString& f : zeroed)
            RowValue::SetInt(t, f, 0);
    };
}

RefTableConfig BankenConfig()
{
    RefTableConfig c;
    c.spec = ReferenceSpec("F_Banken", "Banken", 45000, "banken.html", "Banken", "GridBanken");
    c.tableName = QStringLiteral("Banken.DB");
    c.columns = {{QStringLiteral("BankName"), QStringLiteral("Name der Bank"), 300},
        {QStringLiteral("BankBLZ"), QStringLiteral("BLZ"), 100}};
    // There is no newRecord rule here, so the table's onNewRecord stays unset and a new bank
    // starts as the append leaves it.
    c.fullNavigator = true;
    c.print = PrintBanklistReport;
    return c;
}

// Payment terms that a customer uses stay (suppliers' terms are not looked at).
void ZahlbedBeforeDelete(Table& t)
{
    const int id = RowValue::Int(&t, "Z_ID");
    // The exception is what stops the deletion. Example: with Z_ID 5, a single customer whose
    // K_Rechbed is 5 gives a count of 1 and blocks it; a count of 0 lets it go on.
    if (CountRecordsWhere(kTuloDB, QStringLiteral("Kunden.DB"), QStringLiteral("K_Rechbed"), id) > 0)
        throw EDatabaseError(QStringLiteral("Datensatz wird von der Kundendatei verwendet!\r\r"
                                            "Sie können diesen Datensatz erst löschen,\r"
                                            "nachdem Sie alle Referenzen in der Kundendatei\r"
                                            "gelöscht haben"));
}

RefTableConfig ZahlbedConfig()
{
    RefTableConfig c;
    c.spec = ReferenceSpec(
        "F_ZahlBed", "Zahlungsbedingungen", 53000, "zahlungsbedingungen.html", "ZahlBed", "GridZahlbed");
    c.spec.width = 900;
    c.tableName = QStringLiteral("Zahlbed.DB");
    c.columns = {{QStringLiteral("Z_Kurz"), QStringLiteral("Kurztext"), 120},
        {QStringLiteral("Z_Text"), QStringLiteral("Text"), 320},
        {QStringLiteral("Z_Tage"), QStringLiteral("Skto1 Tg"), 60},
        {QStringLiteral("Z_Skonto"), QStringLiteral("Skto1 %"), 60},
        {QStringLiteral("Z_Tage2"), QStringLiteral("Skto2 Tg"), 60},
        {QStringLiteral("Z_Skonto2"), QStringLiteral("Skto2 %"), 60},
        {QStringLiteral("Z_NettoTage"), QStringLiteral("Netto Tg"), 60}};
    c.fullNavigator = true;
    // A new row gets a free Z_ID, empty Z_Kurz and Z_Text, and 0 in Z_Tage and Z_Skonto; fields
    // not listed are not set by this rule.
    c.newRecord = ReferenceNewRecord("Z_ID", {"Z_Kurz", "Z_Text"}, {"Z_Tage", "Z_Skonto"});
    c.beforeDelete = ZahlbedBeforeDelete;
    c.print = PrintZahlbed01Report;
    return c;
}

RefTableConfig ZahlartConfig()
{
    RefTableConfig c;
    c.spec
        = ReferenceSpec("F_Zahlart", "Zahlungsarten", 52000, "zahlungsarten.html", "Zahlart", "GridZahlart");
    c.tableName = QStringLiteral("Zahlart.DB");
    c.columns = {{QStringLiteral("ZA_Text"), QStringLiteral("Beschreibung"), 300}};
    c.fullNavigator = true;
    // With both lists empty, a new row is given only its ZA_ID.
    c.newRecord = ReferenceNewRecord("ZA_ID", {}, {});
    c.print = PrintZahlart01Report;
    return c;
}

RefTableConfig MengEinhConfig()
{
    RefTableConfig c;
    c.spec = ReferenceSpec(
        "F_MengEinh", "Mengeneinheiten", 48000, "mengeneinheiten.html", "MengEinh", "GridMengEinh");
    c.tableName = QStringLiteral("MgEinh.db");
    c.columns = {{QStringLiteral("VE_Kurz"), QStringLiteral("Kurztext"), 100},
        {QStringLiteral("VE_Lang"), QStringLiteral("Text"), 260}};
    c.fullNavigator = true;
    c.newRecord = ReferenceNewRecord("VE_ID", {"VE_Kurz", "VE_Lang"}, {});
    c.print = PrintMengEH01Report;
    return c;
}

} // namespace

RefTableConfig ReferenceTableConfig(ReferenceTable table)
{
    switch (table) {
    case ReferenceTable::Banken:
        return BankenConfig();
    case ReferenceTable::Zahlbed:
        return ZahlbedConfig();
    case ReferenceTable::Zahlart:
        return ZahlartConfig();
    case ReferenceTable::MengEinh:
        return MengEinhConfig();
    case ReferenceTable::Krankenkasse:
        return KrankenkasseConfig();
    // This configuration uses the data module's table. ShowKostartForm is its way in, because
    // ShowRefTableForm would move the shared cursor to the last row or append to it.
    case ReferenceTable::Kostart:
        return KostartConfig();
    }
    // Reached only by a value without a case above; the result names neither a table nor columns.
    return {};
}

void ShowBankenForm(bool append)
{
    // The bank drop-downs of the other windows must not keep a half-typed bank.
    if (Table* banks = DataModule1->TabBanken; banks->isActive() && banks->state() != dsBrowse) {
        // This is the data module's cursor, not the table the window is about to create. If the
        // pending bank cannot be posted, the window does not open and the edit stays pending.
        if (!RunDbAction([banks] { banks->post(); }))
            return;
    }
    ShowRefTableForm(BankenConfig(), append);
}

void ShowZahlbedForm(bool append)
{
    ShowRefTableForm(ZahlbedConfig(), append);
}

void ShowZahlartForm(bool append)
{
    ShowRefTableForm(ZahlartConfig(), append);
}

void ShowMengEinhForm(bool append)
{
    ShowRefTableForm(MengEinhConfig(), append);
}

void ShowKrankenkasseForm(bool append)
{
    // The insurers' table is the window's own, so append or the move to the last row disturbs no
    // cursor of the data module.
    ShowRefTableForm(KrankenkasseConfig(), append);
}
