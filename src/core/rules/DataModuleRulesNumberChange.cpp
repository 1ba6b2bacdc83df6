// Remembered master numbers (taken before an edit) and the cost-type number cascade.
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/RulesCascade.h"
#include "core/rules/RulesNumberChange.h"
#include "platform/db/table/Table.h"

#include <array>

namespace
{

using RowValue::Int;

struct CostTypeUse {
    const char* table;
    const char* field;
};

// Every table of the working database that carries a cost-type number, in rewrite order; the
// archive keeps the old numbers.
constexpr std::array<CostTypeUse, 14> kCostTypeUses{{
    {"Artikel.DB", "A_Kostart"},
    {"Taetig.DB", "T_Kostart"},
    {"Kosten.DB", "K_Kostart"},
    {"KostsumH.DB", "K_Kostart"},
    {"KostsumD.DB", "K_Kostart"},
    {"Rechsatz.DB", "S_Erloeskonto"},
    {"GsSatz.DB", "S_Erloeskonto"},
    {"OpSatz.DB", "S_Erloeskonto"},
    {"ORgDef.DB", "T_Erloeskonto"},
    {"ERSatz.DB", "S_Kostart"},
    {"OERSatz.DB", "S_Kostart"},
    {"FremdLst.DB", "S_Kostart"},
    {"Zeiterf.DB", "Z_Kostart"},
    {"Zeitart.DB", "ZA_Kostart"},
}};

int KostartNr(const TDataModule1& dm)
{
    return Int(dm.TabKostart, "A_Nr");
}

void TabKostartBeforePost(TDataModule1& dm)
{
    if (KostartNr(dm) != Remembered(dm).OldKostartNr)
        BeginMasterCascade(dm, *dm.TabKostart);
}

} // namespace

RememberedNumbers& Remembered(TDataModule1& dm)
{
    return dm.ruleState<RememberedNumbers>();
}

void RememberKundenNr(TDataModule1& dm)
{
    dm.OldKundenNr = Int(dm.TabKunden, "K_Nr");
}

void RememberLieferantNr(TDataModule1& dm)
{
    dm.OldLieferantNr = Int(dm.TabLieferant, "K_Nr");
}

void RememberTaetigNr(TDataModule1& dm)
{
    dm.OldTaetigNr = Int(dm.TabTaetig, "T_Nr");
}

void RememberObjektNr(TDataModule1& dm)
{
    dm.OldObjektNr = Int(dm.TabObjekt, "O_Nr");
}

void RememberTourNr(TDataModule1& dm)
{
    dm.OldTourNr = Int(dm.TabTour, "TO_Nr");
}

void RememberArtikelArtNo(TDataModule1& dm)
{
    dm.OldArtikelArtNo = FieldAsStrDef(dm.TabArtikel, QStringLiteral("A_ArtNo"), QString());
}

void RememberPersonalNr(TDataModule1& dm)
{
    dm.OldPersonalNr = Int(dm.TabPersonal, "P_Nr");
}

void RememberNotdienstNr(TDataModule1& dm)
{
    Remembered(dm).OldNotdienstNr = Int(dm.TabNotdienst, "ND_Nr");
}

void RememberKostartNr(TDataModule1& dm)
{
    Remembered(dm).OldKostartNr = KostartNr(dm);
}

void TabKostartAfterScroll(TDataModule1& dm)
{
    RememberKostartNr(dm);
}

void TabKostartAfterPost(TDataModule1& dm)
{
    Table* t = dm.TabKostart;
    const int nr = KostartNr(dm);
    const int old = Remembered(dm).OldKostartNr;
    if (nr == old) {
        FinishMasterCascade(dm, *t);
        return;
    }
    FinishMasterCascade(dm, *t, [&] {
        // 0 is "no cost type" in the rows: they do not follow a renumbered cost type.
        if (old == 0)
            return;
        if (CascadeCount(QStringLiteral("Artikel.DB"), QStringLiteral("A_Kostart"), old) == 0
            && CascadeCount(QStringLiteral("Taetig.DB"), QStringLiteral("T_Kostart"), old) == 0)
            return;
        for (const CostTypeUse& use : kCostTypeUses)
            CascadeReplace(QString::fromLatin1(use.table), QString::fromLatin1(use.field), old, nr);
    });
    // Reached only when the cascade went through; after a failure the cost type keeps its old
    // number, and so does the remembered one.
    Remembered(dm).OldKostartNr = nr;
}

void InstallNumberChangeRules(TDataModule1& dm)
{
    const auto remember = [&dm](Table* table, void (*fn)(TDataModule1&)) {
        ChainHandler(table->beforeEdit, [&dm, fn](Table&) { fn(dm); });
    };
    remember(dm.TabKunden, RememberKundenNr); // TabKundenBeforeEdit
    remember(dm.TabObjekt, RememberObjektNr); // TabObjektBeforeEdit
    remember(dm.TabTour, RememberTourNr); // TabTourBeforeEdit
    remember(dm.TabArtikel, RememberArtikelArtNo); // TabArtikelBeforeEdit
    remember(dm.TabLieferant, RememberLieferantNr); // TabLieferantBeforeEdit
    remember(dm.TabTaetig, RememberTaetigNr); // TabTaetigBeforeEdit
    remember(dm.TabPersonal, RememberPersonalNr); // TabPersonalBeforeEdit
    remember(dm.TabNotdienst, RememberNotdienstNr); // TabNotdienstBeforeEdit
    remember(dm.TabKostart, RememberKostartNr); // TabKostartBeforeEdit

    Table* k = dm.TabKostart;
    ChainHandler(k->afterScroll, [&dm](Table&) { TabKostartAfterScroll(dm); });
    // After the cost-type rules' own checks: the post and its cascade form one transaction.
    ChainHandler(k->beforePost, [&dm](Table&) { TabKostartBeforePost(dm); });
    ChainHandler(k->afterPost, [&dm](Table&) { TabKostartAfterPost(dm); });
    AttachMasterCascadeCleanup(dm, k);
}
