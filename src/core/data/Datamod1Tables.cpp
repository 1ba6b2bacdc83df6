// The components of the data module: tables with their order, data sources, master-detail links,
// lookup and calculated fields and the field settings beyond the defaults.
#include "core/data/Datamod1.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/db/values/FieldTypes.h"
#include "platform/ui/desktop/NewNamed.h"
#include "platform/ui/source/DataSource.h"

#include <QTimer>

namespace
{

using TableMember = Table* TDataModule1::*;
using SourceMember = DataSource* TDataModule1::*;

// One row describes one table and, if it has one, its data source. Members are held as pointers to
// members, not as addresses, so the list can be a constant built before a module exists;
// CreateComponents resolves them with this->* on the instance it is filling. Adding a table means
// adding one row here, plus the member in the class.
struct ComponentDef {
    TableMember table;
    // Becomes the object name of the table through NewNamed. It repeats the member's name as text,
    // so a renamed member needs both parts of its row changed.
    const char* name;
    // The file within TuloDB. Several rows may share one file, and each then gets a Table of its
    // own with its own index and links: Objekte.DB serves TabKundObj, TabLUObjekt and TabObjekt.
    // Settings and lookups are therefore given per table, not per file.
    const char* tableName;
    // An empty string leaves the index unset. It must not be null, because CreateComponents reads
    // the first character to test for emptiness. For a detail table whose link has empty detail
    // fields this index also decides what the master fields are matched against.
    const char* indexName;
    // Orders the table by fields instead of by a named index; empty skips it, and null is not
    // allowed here either. Only TabFremdLeist uses it, with S_ID. No row fills both this and
    // indexName, and a new one should keep to that, since CreateComponents would set both on the
    // same table.
    const char* indexFields;
    SourceMember source; // null: no data source
    // Read only when source is set, so the rows without a data source carry null in both places.
    const char* sourceName;
};

// In the module's order.
const ComponentDef kComponents[] = {
    {&TDataModule1::TabKunden, "TabKunden", "Kunden", "K_INr", "", &TDataModule1::DsKunden, "DsKunden"},
    {&TDataModule1::TabKUmsatz, "TabKUmsatz", "KUmsatz.DB", "", "", &TDataModule1::DsKUmsatz, "DsKUmsatz"},
    {&TDataModule1::TabBanken, "TabBanken", "Banken.DB", "", "", &TDataModule1::DsBanken, "DsBanken"},
    {&TDataModule1::TabZahlbed, "TabZahlbed", "Zahlbed.DB", "", "", &TDataModule1::DsZahlbed, "DsZahlbed"},
    {&TDataModule1::TabZahlart, "TabZahlart", "Zahlart.DB", "", "", &TDataModule1::DsZahlart, "DsZahlart"},
    {&TDataModule1::TabArtikel, "TabArtikel", "Artikel.db", "", "", &TDataModule1::DsArtikel, "DsArtikel"},
    {&TDataModule1::TabMwst, "TabMwst", "Mwstsatz.db", "", "", &TDataModule1::DsMwst, "DsMwst"},
    {&TDataModule1::TabAUmsatz, "TabAUmsatz", "AUmsatz.DB", "", "", &TDataModule1::DsAUmsatz, "DsAUmsatz"},
    {&TDataModule1::TabArtLU, "TabArtLU", "Artikel.DB", "", "", &TDataModule1::DsArtLU, "DsArtLU"},
    {&TDataModule1::TabTaetig, "TabTaetig", "Taetig.DB", "I_TNr", "", &TDataModule1::DsTaetig, "DsTaetig"},
    {&TDataModule1::TabPersonal, "TabPersonal", "Personal.DB", "", "", &TDataModule1::DsPersonal,
        "DsPersonal"},
    {&TDataModule1::TabKrankenkassen, "TabKrankenkassen", "Krkassen.db", "I_KKMatch", "",
        &TDataModule1::DsKrankenkassen, "DsKrankenkassen"},
    {&TDataModule1::TabObjTaetig, "TabObjTaetig", "ObjTaet.db", "I_TsObjekt", "", &TDataModule1::DsObjTaetig,
        "DsObjTaetig"},
    {&TDataModule1::TabTour, "TabTour", "Touren.db", "T_I_Nr", "", &TDataModule1::DsTour, "DsTour"},
    {&TDataModule1::TabWochentage, "TabWochentage", "Wochtag.db", "", "", &TDataModule1::DsWochentage,
        "DsWochentage"},
    {&TDataModule1::TabKundObj, "TabKundObj", "Objekte.DB", "O_IKunde", "", &TDataModule1::DsKundObj,
        "DsKundObj"},
    {&TDataModule1::TabZahlinterv, "TabZahlinterv", "ZahlIV.DB", "", "", &TDataModule1::DsZahlinterv,
        "DsZahlinterv"},
    {&TDataModule1::TabTourObj, "TabTourObj", "TourObj.db", "", "", &TDataModule1::DsTourObj, "DsTourObj"},
    {&TDataModule1::TabTourTaetig, "TabTourTaetig", "ObjTaet.db", "I_TsObjekt", "",
        &TDataModule1::DsTourTaetig, "DsTourTaetig"},
    {&TDataModule1::TabLUTour, "TabLUTour", "Touren.DB", "T_I_Nr", "", &TDataModule1::DsLUTour, "DsLUTour"},
    {&TDataModule1::TabLUKunden, "TabLUKunden", "Kunden.DB", "K_IMatch", "", &TDataModule1::DsLUKunden,
        "DsLUKunden"},
    {&TDataModule1::TabLUObjekt, "TabLUObjekt", "Objekte.DB", "O_INr", "", &TDataModule1::DsLUObjekt,
        "DsLUObjekt"},
    {&TDataModule1::TabLUTaetig, "TabLUTaetig", "Taetig.DB", "", "", &TDataModule1::DsLUTaetig, "DsLUTaetig"},
    {&TDataModule1::TabVE, "TabVE", "MgEinh.db", "", "", &TDataModule1::DsVE, "DsVE"},
    {&TDataModule1::TabLUTgLState, "TabLUTgLState", "TgLStat.db", "S_INr", "", nullptr, nullptr},
    {&TDataModule1::TabLUTgLSource, "TabLUTgLSource", "TgLSrc.db", "S_INr", "", nullptr, nullptr},
    {&TDataModule1::TabRechKopf, "TabRechKopf", "Rechkopf.DB", "R_IObjektNr", "", &TDataModule1::DsRechkopf,
        "DsRechkopf"},
    {&TDataModule1::TabRechSatz, "TabRechSatz", "Rechsatz.db", "S_IRef", "", &TDataModule1::DsRechsatz,
        "DsRechsatz"},
    {&TDataModule1::TabOposten, "TabOposten", "OpKopf.DB", "", "", &TDataModule1::DsOPosten, "DsOPosten"},
    {&TDataModule1::TabBerMod, "TabBerMod", "Bermodus.DB", "", "", &TDataModule1::DsBerMod, "DsBerMod"},
    {&TDataModule1::TabBerUnerl, "TabBerUnerl", "BerUnerl.db", "", "", &TDataModule1::DsBerUnerl,
        "DsBerUnerl"},
    {&TDataModule1::TabAusfInterv, "TabAusfInterv", "AusfIV.DB", "", "", &TDataModule1::DsAusfInterv,
        "DsAusfInterv"},
    {&TDataModule1::TabBerText, "TabBerText", "BerText.db", "", "", &TDataModule1::DsBerText, "DsBerText"},
    {&TDataModule1::TabObjTour, "TabObjTour", "TourObj.DB", "T_IObjNr", "", &TDataModule1::DsObjTour,
        "DsObjTour"},
    {&TDataModule1::TabTermObj, "TabTermObj", "TermObj.DB", "M_IDateObj", "", &TDataModule1::DsTermObj,
        "DsTermObj"},
    {&TDataModule1::TabKostart, "TabKostart", "Kostart.DB", "ANr", "", &TDataModule1::DsKostart, "DsKostart"},
    {&TDataModule1::TabRubrik, "TabRubrik", "Rubrik.db", "RNr", "", &TDataModule1::DsRubrik, "DsRubrik"},
    {&TDataModule1::TabNotdienst, "TabNotdienst", "Notdnst.DB", "ND_I_Nr", "", &TDataModule1::DsNotdienst,
        "DsNotdienst"},
    {&TDataModule1::TabFirmen, "TabFirmen", "Firmen.DB", "", "", &TDataModule1::DsFirmen, "DsFirmen"},
    {&TDataModule1::TabObjND, "TabObjND", "ObjektND.db", "", "", &TDataModule1::DsObjND, "DsObjND"},
    {&TDataModule1::TabMieter, "TabMieter", "OMieter.db", "OM_I_OBN", "", &TDataModule1::DsMieter,
        "DsMieter"},
    {&TDataModule1::TabSchluessel, "TabSchluessel", "Schluess.db", "", "", &TDataModule1::DsSchluessel,
        "DsSchluessel"},
    {&TDataModule1::TabTourPers, "TabTourPers", "TourPers", "I_TourNr", "", &TDataModule1::DsTourPers,
        "DsTourPers"},
    {&TDataModule1::TabAngKopf, "TabAngKopf", "Angkopf.DB", "", "", &TDataModule1::DsAngKopf, "DsAngKopf"},
    {&TDataModule1::TabAngSatz, "TabAngSatz", "AngSatz.DB", "S_IRef", "", &TDataModule1::DsAngSatz,
        "DsAngSatz"},
    {&TDataModule1::TabPosArt, "TabPosArt", "PosArt.db", "I_Anr", "", &TDataModule1::DsPosArt, "DsPosArt"},
    {&TDataModule1::TabAuftKopf, "TabAuftKopf", "Auftkopf.DB", "", "", &TDataModule1::DsAuftKopf,
        "DsAuftKopf"},
    {&TDataModule1::TabAuftSatz, "TabAuftSatz", "Auftsatz.DB", "", "", &TDataModule1::DsAuftSatz,
        "DsAuftSatz"},
    {&TDataModule1::TabLieferant, "TabLieferant", "Liefrnt.db", "", "", &TDataModule1::DsLieferant,
        "DsLieferant"},
    {&TDataModule1::TabLUmsatz, "TabLUmsatz", "LUmsatz.db", "", "", &TDataModule1::DsLumsatz, "DsLumsatz"},
    {&TDataModule1::TabLiefArt, "TabLiefArt", "Liefart.db", "A_IArtNo", "", &TDataModule1::DsLiefart,
        "DsLiefart"},
    {&TDataModule1::TabERKopf, "TabERKopf", "ERkopf.DB", "", "", &TDataModule1::DsERKopf, "DsERKopf"},
    {&TDataModule1::TabERSatz, "TabERSatz", "ERsatz.db", "", "", &TDataModule1::DsERSatz, "DsERSatz"},
    {&TDataModule1::TabKosten, "TabKosten", "Kosten.db", "", "", &TDataModule1::DsKosten, "DsKosten"},
    {&TDataModule1::TabFremdLeist, "TabFremdLeist", "FremdLst.db", "", "S_ID", &TDataModule1::DsFremdleist,
        "DsFremdleist"},
    {&TDataModule1::TabLSKopf, "TabLSKopf", "LSkopf.DB", "", "", &TDataModule1::DsLSKopf, "DsLSKopf"},
    {&TDataModule1::TabLSSatz, "TabLSSatz", "LSsatz.DB", "", "", &TDataModule1::DsLSSatz, "DsLSSatz"},
    {&TDataModule1::TabOPSatz, "TabOPSatz", "OPSatz.db", "", "", &TDataModule1::DsOPSatz, "DsOPSatz"},
    {&TDataModule1::TabOErKopf, "TabOErKopf", "OERkopf.DB", "", "", &TDataModule1::DsOErKopf, "DsOErKopf"},
    {&TDataModule1::TabOErSatz, "TabOErSatz", "OERsatz.db", "", "", &TDataModule1::DsOErSatz, "DsOErSatz"},
    {&TDataModule1::TabTglTour, "TabTglTour", "TglTour.DB", "I_DateTour", "", &TDataModule1::DsTglTour,
        "DsTglTour"},
    {&TDataModule1::TabTglObjekt, "TabTglObjekt", "TglObj.DB", "I_TourID", "", &TDataModule1::DsTglObjekt,
        "DsTglObjekt"},
    {&TDataModule1::TabTglTaetig, "TabTglTaetig", "TglTaet.DB", "", "", &TDataModule1::DsTglTaetig,
        "DsTglTaetig"},
    {&TDataModule1::TabDefYear, "TabDefYear", "IvDef.DB", "", "", &TDataModule1::DsDefYear, "DsDefYear"},
    {&TDataModule1::TabDefYearH, "TabDefYearH", "IvDefH.DB", "I_Def", "", &TDataModule1::DsDefYearH,
        "DsDefYearH"},
    {&TDataModule1::TabKostH, "TabKostH", "KostSumH.db", "", "", &TDataModule1::DsKostH, "DsKostH"},
    {&TDataModule1::TabKostD, "TabKostD", "KostSumD.db", "", "", &TDataModule1::DsKostD, "DsKostD"},
    {&TDataModule1::TabZeitart, "TabZeitart", "Zeitart.db", "", "", &TDataModule1::DsZeitart, "DsZeitart"},
    {&TDataModule1::TabTglFixTerm, "TabTglFixTerm", "TglFterm", "", "", &TDataModule1::DsTglFixTerm,
        "DsTglFixTerm"},
    {&TDataModule1::TabCalcIV, "TabCalcIV", "CalcIV.db", "", "", &TDataModule1::DsCalcIV, "DsCalcIV"},
    {&TDataModule1::TabRAListe, "TabRAListe", "raliste.db", "", "", &TDataModule1::DsRAListe, "DsRAListe"},
    {&TDataModule1::TabZeitsumme, "TabZeitsumme", "Zeitsum.DB", "", "", nullptr, nullptr},
    {&TDataModule1::TabGsKopf, "TabGsKopf", "GSkopf.DB", "R_IObjektNr", "", &TDataModule1::DsGsKopf,
        "DsGsKopf"},
    {&TDataModule1::TabGsSatz, "TabGsSatz", "GSSatz.DB", "S_IRef", "", &TDataModule1::DsGsSatz, "DsGsSatz"},
    {&TDataModule1::TabRechMode, "TabRechMode", "Rechmode.db", "", "", &TDataModule1::DsRechMode,
        "DsRechMode"},
    {&TDataModule1::TabTFunc, "TabTFunc", "Functype.db", "", "", &TDataModule1::DsTFunc, "DsTFunc"},
    {&TDataModule1::TabFunclist, "TabFunclist", "Tglfunc.db", "I_DTOT", "", &TDataModule1::DsFunclist,
        "DsFunclist"},
    {&TDataModule1::TabObjDV, "TabObjDV", "ObjDV.db", "", "", &TDataModule1::DsObjDV, "DsObjDV"},
    {&TDataModule1::TabDvGroups, "TabDvGroups", "DVgroups.db", "", "", &TDataModule1::DsDvGroups,
        "DsDvGroups"},
    {&TDataModule1::TabKdDV, "TabKdDV", "KundDV.DB", "", "", &TDataModule1::DsKdDV, "DsKdDV"},
    {&TDataModule1::TabPersDV, "TabPersDV", "PersDV.DB", "", "", &TDataModule1::DsPersDV, "DsPersDV"},
    {&TDataModule1::TabObjekt, "TabObjekt", "Objekte.DB", "O_INr", "", &TDataModule1::DsObjekt, "DsObjekt"},
    {&TDataModule1::TabBestMode, "TabBestMode", "Bestmode.db", "", "", &TDataModule1::DsBestmode,
        "DsBestmode"},
    {&TDataModule1::TabBestObj, "TabBestObj", "BestObj.DB", "BO_IRef", "", &TDataModule1::DsBestObj,
        "DsBestObj"},
    {&TDataModule1::TabBestKopf, "TabBestKopf", "bestkopf.db", "", "", &TDataModule1::DsBestkopf,
        "DsBestkopf"},
    {&TDataModule1::TabBestSatz, "TabBestSatz", "bestsatz.db", "", "", &TDataModule1::DsBestsatz,
        "DsBestsatz"},
    {&TDataModule1::TabBvListe, "TabBvListe", "BVliste.db", "", "", &TDataModule1::DsBvListe, "DsBvListe"},
    {&TDataModule1::TabBvObj, "TabBvObj", "BVObjekt.DB", "I_ArtNr", "", &TDataModule1::DsBvObj, "DsBvObj"},
    {&TDataModule1::TabApNames, "TabApNames", "ApNames.DB", "I_ApSort", "", &TDataModule1::DsApNames,
        "DsApNames"},
    {&TDataModule1::TabAdress, "TabAdress", "Adress.DB", "A_INr", "", &TDataModule1::DsAdress, "DsAdress"},
    {&TDataModule1::TabLUAdress, "TabLUAdress", "Adress.DB", "A_INr", "", nullptr, nullptr},
    {&TDataModule1::TabFDUser, "TabFDUser", "QrFrmDef.DB", "Q_I_Formtype", "", nullptr, nullptr},
    {&TDataModule1::TabPlz, "TabPlz", "PLZ.DB", "I_VwlPlz", "", &TDataModule1::DsPlz, "DsPlz"},
};

// Detail fields empty: the detail's index supplies them.
struct LinkDef {
    // The table that follows the master. It may itself be the master of another link, which gives
    // chains such as TabTour to TabTourObj to TabTourTaetig.
    TableMember detail;
    // A table, not a data source: CreateComponents passes it straight to setMasterSource, so a
    // master needs no DataSource of its own.
    TableMember master;
    // Semicolon-separated, and set as the detail's index fields. Empty must be written as an empty
    // string, not null, since the first character is tested.
    const char* detailFields;
    // Listed in the same order as the detail's fields. For TabTglTaetig, A_TourID;A_ObjNr stands
    // against A_TourID;A_ObjektNr, so the tour pairs with the tour and the object number with the
    // object number, although the second names differ.
    const char* masterFields;
};

// A row either names the detail fields or relies on the index, and the two kinds fit kComponents.
// Every detail with empty fields here has an indexName there: TabKundObj uses O_IKunde and is
// matched against K_Nr. Every detail with named fields has no indexName there. Keep both lists in
// step when an index changes, or a link loses the fields it matches on.
const LinkDef kLinks[] = {
    {&TDataModule1::TabKUmsatz, &TDataModule1::TabKunden, "U_Kunde;U_Jahr", "K_Nr;K_Aktjahr"},
    {&TDataModule1::TabAUmsatz, &TDataModule1::TabArtikel, "U_ArtikelID;U_Jahr", "A_ID;A_AktJahr"},
    {&TDataModule1::TabObjTaetig, &TDataModule1::TabObjekt, "", "O_Nr"},
    {&TDataModule1::TabKundObj, &TDataModule1::TabKunden, "", "K_Nr"},
    {&TDataModule1::TabTourObj, &TDataModule1::TabTour, "TO_TourNr", "TO_Nr"},
    {&TDataModule1::TabTourTaetig, &TDataModule1::TabTourObj, "", "TO_Objekt"},
    {&TDataModule1::TabRechSatz, &TDataModule1::TabRechKopf, "", "R_ID"},
    {&TDataModule1::TabObjTour, &TDataModule1::TabObjekt, "", "O_Nr"},
    {&TDataModule1::TabObjND, &TDataModule1::TabObjekt, "OND_ObjNr", "O_Nr"},
    {&TDataModule1::TabMieter, &TDataModule1::TabObjekt, "", "O_Nr"},
    {&TDataModule1::TabTourPers, &TDataModule1::TabTour, "", "TO_Nr"},
    {&TDataModule1::TabAngSatz, &TDataModule1::TabAngKopf, "", "R_ID"},
    {&TDataModule1::TabAuftSatz, &TDataModule1::TabAuftKopf, "S_Ref", "R_ID"},
    {&TDataModule1::TabLUmsatz, &TDataModule1::TabLieferant, "U_Kunde;U_Jahr", "K_Nr;K_Aktjahr"},
    {&TDataModule1::TabERSatz, &TDataModule1::TabERKopf, "S_Ref", "R_ID"},
    {&TDataModule1::TabLSSatz, &TDataModule1::TabLSKopf, "S_Ref", "R_ID"},
    {&TDataModule1::TabOPSatz, &TDataModule1::TabOposten, "S_Ref", "R_ID"},
    {&TDataModule1::TabOErSatz, &TDataModule1::TabOErKopf, "S_Ref", "R_ID"},
    {&TDataModule1::TabTglObjekt, &TDataModule1::TabTglTour, "", "A_TourID"},
    {&TDataModule1::TabTglTaetig, &TDataModule1::TabTglObjekt, "A_TourID;A_ObjNr", "A_TourID;A_ObjektNr"},
    {&TDataModule1::TabDefYear, &TDataModule1::TabDefYearH, "Def", "I_DefNo"},
    {&TDataModule1::TabGsSatz, &TDataModule1::TabGsKopf, "", "R_ID"},
    {&TDataModule1::TabObjDV, &TDataModule1::TabObjekt, "OD_ObjID", "O_ID"},
    {&TDataModule1::TabKdDV, &TDataModule1::TabKunden, "OD_KundID", "K_ID"},
    {&TDataModule1::TabPersDV, &TDataModule1::TabPersonal, "OD_PersID", "P_ID"},
    {&TDataModule1::TabBestObj, &TDataModule1::TabBestSatz, "", "S_ID"},
    {&TDataModule1::TabBestSatz, &TDataModule1::TabBestKopf, "S_Ref", "R_ID"},
    {&TDataModule1::TabBvObj, &TDataModule1::TabBvListe, "", "BV_ArtNr"},
};

// A field that is not stored in its table but found through another one. The value of keyFields in
// the row is matched with lookupKeyFields in lookupTable, and resultField of the match is shown.
// For a TabTour row, TO_Person is matched with P_Nr in TabPersonal, and P_Name1 appears as
// TO_PersonalName.
struct LookupDef {
    TableMember table;
    // The name the new field gets in its table. Settings refer to it by this name just like a
    // stored field, as those for TsTaetigSaisonVon do.
    const char* name;
    TFieldType type;
    // The length for string fields; the integer, smallint and date rows all pass 0.
    int size;
    // Normally a stored field, but it may be another lookup field of the same table, as with
    // TourTagName, whose key is TourTagNr.
    const char* keyFields;
    // May stand anywhere in kComponents, even after the table that uses it, because lookups are
    // added only once all the tables exist.
    TableMember lookupTable;
    const char* lookupKeyFields;
    const char* resultField;
};

// The TabObjTour rows form a chain: TO_TourNr finds the tour in TabLUTour and yields its
// TO_Wochentag as TourTagNr, and TourTagNr then finds the weekday's name in TabWochentage. The row
// for TourTagNr stands before the one that uses it as a key; keep that order, and rename the field
// in both rows together.
const LookupDef kLookups[] = {
    {&TDataModule1::TabArtikel, "LieferantNr", ftInteger, 0, "A_HauptLiefID", &TDataModule1::TabLieferant,
        "K_ID", "K_Nr"},
    {&TDataModule1::TabArtikel, "LieferantMatch", ftString, 40, "A_HauptLiefID", &TDataModule1::TabLieferant,
        "K_ID", "K_Match"},
    {&TDataModule1::TabArtikel, "KostartText", ftString, 40, "A_Kostart", &TDataModule1::TabKostart, "A_Nr",
        "A_Text"},
    {&TDataModule1::TabTaetig, "Funcname", ftString, 20, "T_Func", &TDataModule1::TabTFunc, "FT_ID",
        "FT_Text"},
    {&TDataModule1::TabPersonal, "KostartText1", ftString, 40, "P_Kostart1", &TDataModule1::TabKostart,
        "A_Nr", "A_Text"},
    {&TDataModule1::TabPersonal, "KostartText2", ftString, 40, "P_Kostart2", &TDataModule1::TabKostart,
        "A_Nr", "A_Text"},
    {&TDataModule1::TabPersonal, "KostartText3", ftString, 40, "P_Kostart3", &TDataModule1::TabKostart,
        "A_Nr", "A_Text"},
    {&TDataModule1::TabPersonal, "KostartText4", ftString, 40, "P_Kostart4", &TDataModule1::TabKostart,
        "A_Nr", "A_Text"},
    {&TDataModule1::TabPersonal, "KostartText5", ftString, 40, "P_Kostart5", &TDataModule1::TabKostart,
        "A_Nr", "A_Text"},
    {&TDataModule1::TabPersonal, "KostartText6", ftString, 40, "P_Kostart6", &TDataModule1::TabKostart,
        "A_Nr", "A_Text"},
    {&TDataModule1::TabPersonal, "KostartText7", ftString, 40, "P_Kostart7", &TDataModule1::TabKostart,
        "A_Nr", "A_Text"},
    {&TDataModule1::TabPersonal, "KostartText8", ftString, 40, "P_Kostart8", &TDataModule1::TabKostart,
        "A_Nr", "A_Text"},
    {&TDataModule1::TabObjTaetig, "TsTaetigname", ftString, 50, "TS_Taetigkeit", &TDataModule1::TabLUTaetig,
        "T_Nr", "T_Match"},
    {&TDataModule1::TabObjTaetig, "TsTaetigSaisonVon", ftDate, 0, "TS_Taetigkeit", &TDataModule1::TabTaetig,
        "T_Nr", "T_SaisonVon"},
    {&TDataModule1::TabObjTaetig, "TsTaetigSaisonBis", ftDate, 0, "TS_Taetigkeit", &TDataModule1::TabTaetig,
        "T_Nr", "T_SaisonBis"},
    {&TDataModule1::TabObjTaetig, "TsGruppe", ftString, 30, "TS_Taetigkeit", &TDataModule1::TabLUTaetig,
        "T_Nr", "T_Gruppe"},
    {&TDataModule1::TabObjTaetig, "ModusName", ftString, 30, "TS_Modus", &TDataModule1::TabAusfInterv,
        "AI_ID", "AI_Text"},
    {&TDataModule1::TabTour, "TO_PersonalName", ftString, 40, "TO_Person", &TDataModule1::TabPersonal, "P_Nr",
        "P_Name1"},
    {&TDataModule1::TabTour, "TO_WochentagName", ftString, 10, "TO_Wochentag", &TDataModule1::TabWochentage,
        "WT_NR", "WT_Name"},
    {&TDataModule1::TabTourObj, "To_Objektname", ftString, 40, "TO_Objekt", &TDataModule1::TabLUObjekt,
        "O_Nr", "O_Match"},
    {&TDataModule1::TabTourTaetig, "TsTaetigName", ftString, 80, "TS_Taetigkeit", &TDataModule1::TabTaetig,
        "T_Nr", "T_Match"},
    {&TDataModule1::TabTourTaetig, "TsTaetigSaisonVon", ftDate, 0, "TS_Taetigkeit", &TDataModule1::TabTaetig,
        "T_Nr", "T_SaisonVon"},
    {&TDataModule1::TabTourTaetig, "TsTaetigSaisonBis", ftDate, 0, "TS_Taetigkeit", &TDataModule1::TabTaetig,
        "T_Nr", "T_SaisonBis"},
    {&TDataModule1::TabTourTaetig, "TsTaetigGruppe", ftString, 30, "TS_Taetigkeit", &TDataModule1::TabTaetig,
        "T_Nr", "T_Gruppe"},
    {&TDataModule1::TabTourTaetig, "IntervName", ftString, 30, "TS_Modus", &TDataModule1::TabAusfInterv,
        "AI_ID", "AI_Text"},
    {&TDataModule1::TabLUTour, "TO_PersonName", ftString, 40, "TO_Person", &TDataModule1::TabPersonal, "P_Nr",
        "P_Match"},
    {&TDataModule1::TabLUTour, "TO_WochentagName", ftString, 10, "TO_Wochentag", &TDataModule1::TabWochentage,
        "WT_NR", "WT_Name"},
    {&TDataModule1::TabRechKopf, "PrintformBezeich", ftString, 60, "R_PrintFormNo", &TDataModule1::TabFDUser,
        "QF_ID", "Q_Comment"},
    {&TDataModule1::TabRechSatz, "PosartText", ftString, 10, "S_PosArt", &TDataModule1::TabPosArt, "A_Nr",
        "A_Text"},
    {&TDataModule1::TabRechSatz, "KostartName", ftString, 40, "S_ErloesKonto", &TDataModule1::TabKostart,
        "A_Nr", "A_Text"},
    {&TDataModule1::TabOposten, "PrintformBezeich", ftString, 60, "R_PrintFormNo", &TDataModule1::TabFDUser,
        "QF_ID", "Q_Comment"},
    {&TDataModule1::TabObjTour, "TourTagNr", ftSmallint, 0, "TO_TourNr", &TDataModule1::TabLUTour, "TO_Nr",
        "TO_Wochentag"},
    {&TDataModule1::TabObjTour, "TourTagName", ftString, 10, "TourTagNr", &TDataModule1::TabWochentage,
        "WT_NR", "WT_Name"},
    {&TDataModule1::TabObjTour, "TourPattern", ftString, 10, "TO_TourNr", &TDataModule1::TabLUTour, "TO_Nr",
        "TO_ServPatt"},
    {&TDataModule1::TabTermObj, "LsNummer", ftString, 20, "T_LsID", &TDataModule1::TabLSKopf, "R_ID", "R_Nr"},
    {&TDataModule1::TabObjND, "NdMatch", ftString, 40, "OND_NdNr", &TDataModule1::TabNotdienst, "ND_Nr",
        "ND_Match"},
    {&TDataModule1::TabObjND, "NdBranche", ftString, 40, "OND_NdNr", &TDataModule1::TabNotdienst, "ND_Nr",
        "ND_Branche"},
    {&TDataModule1::TabTourPers, "PersName", ftString, 30, "TP_Pnr", &TDataModule1::TabPersonal, "P_Nr",
        "P_Match"},
    {&TDataModule1::TabAngKopf, "PrintformBezeich", ftString, 60, "R_PrintFormNo", &TDataModule1::TabFDUser,
        "QF_ID", "Q_Comment"},
    {&TDataModule1::TabAngSatz, "AusIntText", ftString, 40, "S_Intervall", &TDataModule1::TabCalcIV, "CI_ID",
        "CI_Text"},
    {&TDataModule1::TabAngSatz, "PosartText", ftString, 10, "S_PosArt", &TDataModule1::TabPosArt, "A_Nr",
        "A_Text"},
    {&TDataModule1::TabAuftKopf, "PrintformBezeich", ftString, 60, "R_PrintFormNo", &TDataModule1::TabFDUser,
        "QF_ID", "Q_Comment"},
    {&TDataModule1::TabAuftSatz, "PosartText", ftString, 10, "S_PosArt", &TDataModule1::TabPosArt, "A_Nr",
        "A_Text"},
    {&TDataModule1::TabAuftSatz, "AusIntText", ftString, 40, "S_AusfInterv", &TDataModule1::TabAusfInterv,
        "AI_ID", "AI_Text"},
    {&TDataModule1::TabLiefArt, "LieferantenNr", ftInteger, 0, "A_LieferantID", &TDataModule1::TabLieferant,
        "K_ID", "K_Nr"},
    {&TDataModule1::TabLiefArt, "LieferantenMatch", ftString, 40, "A_LieferantID",
        &TDataModule1::TabLieferant, "K_ID", "K_Match"},
    {&TDataModule1::TabERKopf, "KundenName1", ftString, 40, "R_KundenNr", &TDataModule1::TabLieferant, "K_Nr",
        "K_Name1"},
    {&TDataModule1::TabERKopf, "KundenName2", ftString, 40, "R_KundenNr", &TDataModule1::TabLieferant, "K_Nr",
        "K_Name2"},
    {&TDataModule1::TabERKopf, "KundenName3", ftString, 40, "R_KundenNr", &TDataModule1::TabLieferant, "K_Nr",
        "K_Name3"},
    {&TDataModule1::TabERKopf, "KundenPlz", ftString, 10, "R_KundenNr", &TDataModule1::TabLieferant, "K_Nr",
        "K_Plz"},
    {&TDataModule1::TabERKopf, "KundenOrt", ftString, 40, "R_KundenNr", &TDataModule1::TabLieferant, "K_Nr",
        "K_Ort"},
    {&TDataModule1::TabERKopf, "KundenStrasse", ftString, 40, "R_KundenNr", &TDataModule1::TabLieferant,
        "K_Nr", "K_Strasse"},
    {&TDataModule1::TabERSatz, "ObjektNr", ftInteger, 0, "S_ObjID", &TDataModule1::TabLUObjekt, "O_ID",
        "O_Nr"},
    {&TDataModule1::TabERSatz, "KostenartText", ftString, 40, "S_KostArt", &TDataModule1::TabKostart, "A_Nr",
        "A_Text"},
    {&TDataModule1::TabFremdLeist, "ObjNr", ftInteger, 0, "S_ObjID", &TDataModule1::TabLUObjekt, "O_ID",
        "O_Nr"},
    {&TDataModule1::TabFremdLeist, "ObjName", ftString, 40, "S_ObjID", &TDataModule1::TabLUObjekt, "O_ID",
        "O_Match"},
    {&TDataModule1::TabLSKopf, "PrintformBezeich", ftString, 60, "R_PrintFormNo", &TDataModule1::TabFDUser,
        "QF_ID", "Q_Comment"},
    {&TDataModule1::TabLSSatz, "PosartText", ftString, 10, "S_PosArt", &TDataModule1::TabPosArt, "A_Nr",
        "A_Text"},
    {&TDataModule1::TabOPSatz, "PosartText", ftString, 10, "S_PosArt", &TDataModule1::TabPosArt, "A_Nr",
        "A_Text"},
    {&TDataModule1::TabTglTaetig, "AStatusName", ftString, 20, "A_State", &TDataModule1::TabLUTgLState,
        "St_Nr", "St_Text"},
    {&TDataModule1::TabTglTaetig, "ASourceName", ftString, 20, "A_Source", &TDataModule1::TabLUTgLSource,
        "So_Nr", "So_Text"},
    {&TDataModule1::TabGsKopf, "PrintformBezeich", ftString, 60, "R_PrintFormNo", &TDataModule1::TabFDUser,
        "QF_ID", "Q_Comment"},
    {&TDataModule1::TabGsSatz, "PosartText", ftString, 10, "S_PosArt", &TDataModule1::TabPosArt, "A_Nr",
        "A_Text"},
    {&TDataModule1::TabGsSatz, "KostartName", ftString, 40, "S_ErloesKonto", &TDataModule1::TabKostart,
        "A_Nr", "A_Text"},
    {&TDataModule1::TabObjekt, "O_KundenMatch", ftString, 40, "O_Kunde", &TDataModule1::TabLUKunden, "K_Nr",
        "K_Match"},
    {&TDataModule1::TabBestObj, "ObjektBezeichnung", ftString, 40, "BO_ObjID", &TDataModule1::TabLUObjekt,
        "O_ID", "O_Match"},
    {&TDataModule1::TabBestObj, "ObjektNr", ftInteger, 0, "BO_ObjID", &TDataModule1::TabLUObjekt, "O_ID",
        "O_Nr"},
    {&TDataModule1::TabBestSatz, "Kostenbezeichnung", ftString, 40, "S_KostenKonto",
        &TDataModule1::TabKostart, "A_Nr", "A_Text"},
    {&TDataModule1::TabBvListe, "Lieferantenname", ftString, 40, "BV_LiefNr", &TDataModule1::TabLieferant,
        "K_Nr", "K_Match"},
    {&TDataModule1::TabBvListe, "Artikelbezeich", ftString, 40, "BV_ArtNr", &TDataModule1::TabArtikel,
        "A_ArtNo", "A_Bezeich1"},
    {&TDataModule1::TabBvObj, "ObjektBezeichnung", ftString, 40, "BO_ObjID", &TDataModule1::TabLUObjekt,
        "O_ID", "O_Match"},
    {&TDataModule1::TabBvObj, "ObjektNr", ftInteger, 0, "BO_ObjID", &TDataModule1::TabLUObjekt, "O_ID",
        "O_Nr"},
};

// Selects the Field setter and how the text in SettingDef::value is read. A new kind needs its own
// case in ApplySetting, which has no default branch and would pass over it without effect.
enum SettingKind { DisplayFormat, DisplayWidth, DisplayValues, EditMask, Align, Minimum, Maximum, Required };

// One property of one field. A field that needs several has several rows: A_Nr of TabKostart has
// one for its minimum of -1 and one for its maximum of 99999. Rows are applied from top to bottom,
// so if the same kind were given twice for a field, the later row would win.
struct SettingDef {
    TableMember table;
    // Found by name at run time, so nothing reports a misspelt name: findField gives null and the
    // row is skipped.
    const char* field;
    SettingKind kind;
    // Always text, even for numbers, and converted in ApplySetting according to the kind. Required
    // takes no value and leaves it empty.
    const char* value;
};

// Rows apply to one Table member and not to the file behind it. K_Bankname is therefore listed for
// both TabKunden and TabLUKunden, which open the same customer file. Lookup fields appear beside
// stored ones, for example TsTaetigSaisonVon, which gets a display format and an edit mask in
// separate rows.
const SettingDef kSettings[] = {
    {&TDataModule1::TabKunden, "K_FibuKonto", DisplayFormat, "#####"},
    {&TDataModule1::TabKunden, "K_Bankname", DisplayWidth, "40"},
    {&TDataModule1::TabKunden, "K_Mahnsperre", DisplayValues, "Ja;Nein"},
    {&TDataModule1::TabKunden, "K_UmsLetztDat", Align, "right"},
    {&TDataModule1::TabBanken, "BankName", DisplayWidth, "40"},
    {&TDataModule1::TabBanken, "BankBLZ", DisplayWidth, "8"},
    {&TDataModule1::TabZahlbed, "Z_Kurz", DisplayWidth, "20"},
    {&TDataModule1::TabArtikel, "A_ArtNo", Align, "right"},
    {&TDataModule1::TabArtikel, "A_Aufschlag1", DisplayFormat, "#0.00 %"},
    {&TDataModule1::TabMwst, "Mwst_Satz", DisplayFormat, "#0.00 %"},
    {&TDataModule1::TabTaetig, "T_Gruppe", Align, "right"},
    {&TDataModule1::TabTaetig, "T_SaisonVon", DisplayFormat, "dd.mm"},
    {&TDataModule1::TabTaetig, "T_SaisonBis", DisplayFormat, "dd/mm"},
    {&TDataModule1::TabTglObjekt, "A_VonUhr", DisplayFormat, "hh:nn"},
    {&TDataModule1::TabTglObjekt, "A_BisUhr", DisplayFormat, "hh:nn"},
    {&TDataModule1::TabTaetig, "T_KostArt", Maximum, "999999"},
    {&TDataModule1::TabObjTaetig, "TsTaetigname", DisplayWidth, "40"},
    {&TDataModule1::TabObjTaetig, "TsTaetigSaisonVon", DisplayFormat, "dd.mm"},
    {&TDataModule1::TabObjTaetig, "TsTaetigSaisonVon", EditMask, "!90/90;1;_"},
    {&TDataModule1::TabObjTaetig, "TsTaetigSaisonBis", DisplayFormat, "dd.mm"},
    {&TDataModule1::TabObjTaetig, "TsTaetigSaisonBis", EditMask, "!90/90;1;_"},
    {&TDataModule1::TabTourTaetig, "TsTaetigSaisonVon", DisplayFormat, "dd.mm"},
    {&TDataModule1::TabTourTaetig, "TsTaetigSaisonVon", EditMask, "!90/90;1;_"},
    {&TDataModule1::TabTourTaetig, "TsTaetigSaisonBis", DisplayFormat, "dd.mm"},
    {&TDataModule1::TabTourTaetig, "TsTaetigSaisonBis", EditMask, "!90/90;1;_"},
    {&TDataModule1::TabLUKunden, "K_Bankname", DisplayWidth, "40"},
    {&TDataModule1::TabLUObjekt, "O_Match", DisplayWidth, "40"},
    {&TDataModule1::TabLUObjekt, "O_Name1", DisplayWidth, "40"},
    {&TDataModule1::TabLUObjekt, "O_Name2", DisplayWidth, "40"},
    {&TDataModule1::TabLUObjekt, "O_Name3", DisplayWidth, "40"},
    {&TDataModule1::TabLUObjekt, "O_Strasse", DisplayWidth, "40"},
    {&TDataModule1::TabRechKopf, "R_Selected", DisplayValues, "Ja;Nein"},
    {&TDataModule1::TabOposten, "R_IVname", DisplayWidth, "40"},
    {&TDataModule1::TabTermObj, "T_Erledigt", DisplayValues, "Ja;Nein"},
    {&TDataModule1::TabKostart, "A_Nr", Minimum, "-1"},
    {&TDataModule1::TabKostart, "A_Nr", Maximum, "99999"},
    {&TDataModule1::TabKostart, "A_Personal", DisplayValues, "Ja;Nein"},
    {&TDataModule1::TabKostart, "A_Marked", DisplayValues, "Ja;Nein"},
    {&TDataModule1::TabFirmen, "F_AutoSichernOP", DisplayValues, "Ja;Nein"},
    {&TDataModule1::TabFirmen, "F_AutoSichernKontroll", DisplayValues, "Ja;Nein"},
    {&TDataModule1::TabFirmen, "F_AutoSichernAblage", DisplayValues, "Ja;Nein"},
    {&TDataModule1::TabFirmen, "F_AutoSichernRechErst", DisplayValues, "Ja;Nein"},
    {&TDataModule1::TabFirmen, "F_AutoSichernRechDruck", DisplayValues, "Ja;Nein"},
    {&TDataModule1::TabFirmen, "F_Aufschlag1", DisplayFormat, "#0.00 %"},
    {&TDataModule1::TabObjND, "OND_NdNr", Required, ""},
    {&TDataModule1::TabAngKopf, "R_ZahlBedNettoTage", DisplayFormat, "##0"},
    {&TDataModule1::TabAngKopf, "R_CalcAufschlag", DisplayFormat, "##0.00 %"},
    {&TDataModule1::TabAngKopf, "R_CalcRaten", Minimum, "1"},
    {&TDataModule1::TabAngKopf, "R_CalcRaten", Maximum, "100"},
    {&TDataModule1::TabAngKopf, "R_CalczeitEinsatz", DisplayFormat, "####0.00 min"},
    {&TDataModule1::TabAngKopf, "R_Selected", DisplayValues, "Ja;Nein"},
    {&TDataModule1::TabAngSatz, "S_BasisVkpreis", DisplayFormat, "0.000"},
    {&TDataModule1::TabAngSatz, "S_BasisMinuten", DisplayFormat, "##0.000"},
    {&TDataModule1::TabAuftKopf, "R_Selected", DisplayValues, "Ja;Nein"},
    {&TDataModule1::TabLSKopf, "R_Selected", DisplayValues, "Ja;Nein"},
    {&TDataModule1::TabZeitsumme, "ZS_StdNormal", DisplayFormat, "##0.00 Std"},
    {&TDataModule1::TabZeitsumme, "ZS_StdUeb1", DisplayFormat, "##0.00 Std"},
    {&TDataModule1::TabZeitsumme, "ZS_StdUeb2", DisplayFormat, "##0.00 Std"},
    {&TDataModule1::TabZeitsumme, "ZS_StdUeb3", DisplayFormat, "##0.00 Std"},
    {&TDataModule1::TabZeitsumme, "ZS_StdKrank", DisplayFormat, "##0.00 Std"},
    {&TDataModule1::TabZeitsumme, "ZS_StdUrlaub", DisplayFormat, "##0.00 Std"},
    {&TDataModule1::TabZeitsumme, "ZS_StdLeerlauf", DisplayFormat, "##0.00 Std"},
    {&TDataModule1::TabZeitsumme, "ZS_StdFreizeit", DisplayFormat, "##0.00 Std"},
    {&TDataModule1::TabZeitsumme, "ZS_StdGesamt", DisplayFormat, "##0.00 Std"},
    {&TDataModule1::TabGsKopf, "R_Selected", DisplayValues, "Ja;Nein"},
    {&TDataModule1::TabObjekt, "O_Aktiv", DisplayValues, "Ja;Nein"},
    {&TDataModule1::TabObjekt, "O_Selected", DisplayValues, "Ja;Nein"},
    {&TDataModule1::TabBestKopf, "R_Selected", DisplayValues, "Ja;Nein"},
    {&TDataModule1::TabBestKopf, "R_EigeneKdNr", Align, "left"},
    {&TDataModule1::TabBvObj, "BO_Tagbedarf", DisplayFormat, "###0.000"},
    {&TDataModule1::TabBvObj, "BO_Vorschlag", DisplayFormat, "####0.00"},
    {&TDataModule1::TabBvObj, "BO_BestMenge", DisplayFormat, "####0.##"},
    {&TDataModule1::TabAdress, "A_Selected", DisplayValues, "Ja;Nein"},
    {&TDataModule1::TabAdress, "A_Selected", Align, "centred"},
};

// Turns the word of an Align row into Qt flags, always adding vertical centring because Qt keeps
// both directions in one value. The words are compared exactly, including case.
Qt::Alignment AlignmentOf(const QString& text)
{
    // Used, for instance, for K_UmsLetztDat and A_ArtNo.
    if (text == QLatin1String("right"))
        return Qt::AlignRight | Qt::AlignVCenter;
    // The spelling matters: "center" or "centered" would not match and would end up left-aligned.
    if (text == QLatin1String("centred"))
        return Qt::AlignHCenter | Qt::AlignVCenter;
    // Reached by "left" and equally by an empty or unknown word, so a typing error in an Align row
    // shows as left alignment and not as an error.
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Carries out one row on a field that has already been found; the pointer is used without a test,
// so both callers check the result of findField first. It only sets properties, which makes it
// harmless to run the same row again on the same field.
void ApplySetting(Field* field, const SettingDef& s)
{
    // Values are read as UTF-8, while table, index and field names go through Latin-1. A format
    // may therefore contain characters outside ASCII if the source is saved as UTF-8, but names
    // should stay plain ASCII.
    const QString value = QString::fromUtf8(s.value);
    // There is no default branch, which lets a compiler with switch warnings point out a kind that
    // was added to the enum but not handled here.
    switch (s.kind) {
    case DisplayFormat:
        field->setDisplayFormat(value);
        break;
    case DisplayWidth:
        // toInt gives 0 for text that is not a whole number, so the width must be written as bare
        // digits, such as "40".
        field->setDisplayWidth(value.toInt());
        break;
    case DisplayValues:
        // The text for true comes first and the one for false second, separated by a semicolon, as
        // in "Ja;Nein".
        field->setDisplayValues(value);
        break;
    case EditMask:
        // The mask is passed on whole. Its semicolons belong to it and separate its parts, so it
        // must not be split as a list.
        field->setEditMask(value);
        break;
    case Align:
        field->setAlignment(AlignmentOf(value));
        break;
    case Minimum:
        field->setMinValue(value.toDouble());
        break;
    case Maximum:
        // Converted like the minimum. The two limits are independent rows, so a field may have
        // only one, as T_KostArt does with 999999.
        field->setMaxValue(value.toDouble());
        break;
    case Required:
        // The row's presence is the setting. Writing "false" as the value would still make the
        // field required; to lift the rule, remove the row.
        field->setRequired(true);
        break;
    }
}

} // namespace

// Builds the module in stages, each relying on the one before: all tables, then the data sources
// on them, then links and lookups between tables, then calculated fields, filters and handlers,
// and the settings last. Tables refer to one another in both directions of the list, so merging
// the stages into one loop would use members that have not been assigned yet.
void TDataModule1::CreateComponents()
{
    // Created and connected, but not started here; setting an interval does not start a QTimer.
    Timer1 = NewNamed<QTimer>("Timer1", this);
    // In milliseconds, so Timer1Timer is called every 15 seconds while the timer runs.
    Timer1->setInterval(15000);
    connect(Timer1, &QTimer::timeout, this, &TDataModule1::Timer1Timer);

    // Only creates the tables and ties them to the module. Nothing here may use another table:
    // TabObjTaetig, for example, is made long before its master TabObjekt.
    for (const ComponentDef& c : kComponents) {
        // The table is bound to the TuloDB database and its file at construction; the index
        // follows only where the row names one.
        auto* table = NewNamed<Table>(
            QString::fromLatin1(c.name), QStringLiteral("TuloDB"), QString::fromLatin1(c.tableName), this);
        // Tests the first character, which is the terminator for an empty string, and so skips
        // tables without a named index.
        if (*c.indexName)
            table->setIndexName(QString::fromLatin1(c.indexName));
        // Same test for an order by fields. It takes effect for TabFremdLeist alone.
        if (*c.indexFields)
            table->setIndexFieldNames(QString::fromLatin1(c.indexFields));
        // Before any data source connects, so settings are in place when controls first read.
        connect(table, &Table::activeChanged, this, [this, table](bool active) {
            // The signal reports closing as well, with false, and then nothing is done. On each
            // opening the module gets the table itself, captured by pointer, so one handler serves
            // them all. Because this is the connection's context object, Qt drops the connection
            // when the module is destroyed.
            if (active)
                FieldsReady(table);
        });
        // From here on the module's member points to the table. The later stages dereference these
        // members without a test, so every table they name must have a row in kComponents.
        this->*c.table = table;
    }
    // A second pass, so that whatever a source connects to its table comes after the activeChanged
    // connection made above. Qt calls directly connected slots in the order they were connected,
    // and FieldsReady thus runs first.
    for (const ComponentDef& c : kComponents) {
        // TabLUTgLState, TabLUTgLSource, TabZeitsumme, TabLUAdress and TabFDUser have no source.
        // Without this test the null member pointer would be used in the assignment below.
        if (!c.source)
            continue;
        // The table member was filled in the first pass, so the source is attached to a finished
        // table from the start.
        auto* source = NewNamed<DataSource>(QString::fromLatin1(c.sourceName), this->*c.table, this);
        this->*c.source = source;
    }
    // Joins details to masters. For TabKUmsatz, the index fields become U_Kunde;U_Jahr and the
    // master fields K_Nr;K_Aktjahr of TabKunden, so its rows are those of the current customer in
    // that customer's current year.
    for (const LinkDef& l : kLinks) {
        Table* detail = this->*l.detail;
        // When the fields are left empty, the index name from the first pass must stay untouched,
        // since it is what the master fields are matched against. Setting an empty list here would
        // risk replacing it.
        if (*l.detailFields)
            detail->setIndexFieldNames(QString::fromLatin1(l.detailFields));
        // The index is chosen before the link is made, so the detail already has the right key
        // fields when the master is attached.
        detail->setMasterSource(this->*l.master);
        detail->setMasterFields(QString::fromLatin1(l.masterFields));
    }
    // Needs all tables, since both the owner and the lookup table are dereferenced or handed over
    // as pointers. TabArtikel, for example, looks up TabLieferant, which comes much later in
    // kComponents. It must also run before the settings at the end, which address some of these
    // fields by name.
    for (const LookupDef& l : kLookups) {
        (this->*l.table)
            ->addLookupField(QString::fromLatin1(l.name), l.type, l.size, QString::fromLatin1(l.keyFields),
                this->*l.lookupTable, QString::fromLatin1(l.lookupKeyFields),
                QString::fromLatin1(l.resultField));
    }

    // Month names of the turnover rows.
    TabKUmsatz->addCalculatedField(QStringLiteral("U_MonatsName"), ftString, 20)->onGetText
        = [this](Field& f, QString& text, bool display) { TabKUmsatzU_MonatsNameGetText(f, text, display); };
    // The list copies the two pointers as they are now, so this must stay after the tables are
    // created. Article and supplier turnover share one handler, whereas customer turnover above
    // has its own and also spells the field name differently, U_MonatsName with a capital N.
    for (Table* t : {TabAUmsatz, TabLUmsatz}) {
        t->addCalculatedField(QStringLiteral("U_Monatsname"), ftString, 20)->onGetText
            = [this](
                  Field& f, QString& text, bool display) { TabAUmsatzU_MonatsnameGetText(f, text, display); };
    }
    // Filled by the quotation rules.
    for (const char* name : {"GewinnEinsatz", "GewinnIntervall", "KostenEinsatz", "KostenIntervall"})
        TabAngKopf->addCalculatedField(QString::fromLatin1(name), ftCurrency);

    // Stores the condition only; switching a filter on is a separate call, as made for TabFDUser
    // below.
    TabObjekt->setFilter(QStringLiteral("O_Aktiv='true'"));
    // TabFDUser is also the lookup table behind PrintformBezeich in the invoice, open item,
    // quotation, order, delivery note and credit tables. Check those fields too when this
    // condition changes.
    TabFDUser->setFilter(QStringLiteral("Q_Protect='false'"));
    TabFDUser->setFiltered(true);
    TabFunclist->setFiltered(true);
    // TabObjTour shows the tour assignments from the object's side. TabTourObj opens the same file
    // from the tour's side and is not made read-only here.
    TabObjTour->setReadOnly(true);

    // These handlers are set on finished objects: the table comes from the first pass and both
    // sources from the second. Moving them further up would dereference members that are not yet
    // assigned.
    TabAUmsatz->onNewRecord = [this](Table& t) { TabAUmsatzNewRecord(t); };
    // The source argument is dropped because each handler belongs to one source; only the field is
    // passed on, as the pointer it arrives as.
    DsKunden->onDataChange = [this](DataSource&, Field* f) { DsKundenDataChange(f); };
    DsArtikel->onDataChange = [this](DataSource&, Field* f) { DsArtikelDataChange(f); };

    // Lookup and calculated fields exist from now on.
    for (const SettingDef& s : kSettings) {
        // A field that does not exist at this moment is skipped, not treated as an error. The same
        // rows can be applied later through ApplyFieldSettings, once the table has the field.
        if (Field* f = (this->*s.table)->findField(QString::fromLatin1(s.field)))
            ApplySetting(f, s);
    }
}

// Applies the rows of a single table again, using the same list and the same setter as
// CreateComponents, so the two cannot drift apart. Tables without rows are left unchanged, and
// repeated calls give the same result.
void TDataModule1::ApplyFieldSettings(Table* table)
{
    // Walks the whole list because the rows of one table are not always adjacent: those of
    // TabTaetig are interrupted by two for TabTglObjekt. Stopping at the first foreign row would
    // lose the maximum for T_KostArt.
    for (const SettingDef& s : kSettings) {
        // Compares the objects, not names or files, so TabObjekt and TabLUObjekt keep separate
        // settings although both open Objekte.DB.
        if (this->*s.table != table)
            continue;
        // Skips rows whose field the table does not have, so one missing field does not hold up
        // the settings of the others.
        if (Field* f = table->findField(QString::fromLatin1(s.field)))
            ApplySetting(f, s);
    }
}
