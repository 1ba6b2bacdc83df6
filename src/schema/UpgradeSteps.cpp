/*
 * Lists, as constant data, what the upgrade does with each table of the working and the archive
 * database. Five macros turn a table's name into a row of function pointers and a data rule, the
 * two arrays hold the rows in the order of the rebuild, and the two functions hand them out as
 * spans. Nothing is created or copied here; that is left to the code that walks a span.
 */
#include "schema/UpgradeSteps.h"

// T is pasted into the function name while the file name is given apart, since its extension is
// written .DB for some tables and .db for others. COPY(Kunden, "Kunden.DB", true) becomes
// {"Kunden.DB", &CreateTableKunden, UpgradeDataRule::Copy, true, nullptr, nullptr}. The values go
// by position, so a change to the members of UpgradeStep has to be followed in all five macros.
#define COPY(T, file, forced)                                                                                \
    {                                                                                                        \
        file, &CreateTable##T, UpgradeDataRule::Copy, forced, nullptr, nullptr                               \
    }
// T must stand in VERIMO_SCHEMA_FIELD_DEFAULT_TABLES, or SetFieldDefaults##T is not declared and
// the row does not compile.
#define COPY_WITH_DEFAULTS(T, file)                                                                          \
    {                                                                                                        \
        file, &CreateTable##T, UpgradeDataRule::Copy, false, nullptr, &SetFieldDefaults##T                   \
    }
// Carries FillDefaults##T as the fallback for an old table that brings no rows; one that does
// bring rows keeps them and gets no default ones. T must stand in VERIMO_SCHEMA_FILLED_TABLES.
#define COPY_OR_DEFAULTS(T, file, forced)                                                                    \
    {                                                                                                        \
        file, &CreateTable##T, UpgradeDataRule::CopyOrDefaults, forced, &FillDefaults##T, nullptr            \
    }
// Rows the user added to such a table do not survive the upgrade, so it suits tables whose content
// the program itself defines.
#define DEFAULTS_ONLY(T, file)                                                                               \
    {                                                                                                        \
        file, &CreateTable##T, UpgradeDataRule::DefaultsOnly, false, &FillDefaults##T, nullptr               \
    }
// Passes the same pointers as DEFAULTS_ONLY; the rule alone tells the two apart.
#define DEFAULTS_AND_MERGE(T, file)                                                                          \
    {                                                                                                        \
        file, &CreateTable##T, UpgradeDataRule::DefaultsAndMerge, false, &FillDefaults##T, nullptr           \
    }

namespace
{

// Four steps are forced: Firmen, Kunden, TourObj and TourPers. The six tables with a field-default
// callback use COPY_WITH_DEFAULTS, and each of the 27 with default rows uses one of the three
// macros that pass FillDefaults; a table moved to plain COPY would lose them without a compile
// error.
const UpgradeStep workingSteps[] = {
    COPY(Adress, "Adress.DB", false),
    COPY(AdrJour, "AdrJour.DB", false),
    COPY(AdrProto, "AdrProto.DB", false),
    DEFAULTS_ONLY(Apnames, "Apnames.DB"),
    COPY(AAnsp, "AAnsp.DB", false),
    COPY(Angkopf, "Angkopf.DB", false),
    COPY(AngSatz, "AngSatz.DB", false),
    COPY_WITH_DEFAULTS(Artikel, "Artikel.DB"),
    COPY(Rgvkopf, "Rgvkopf.DB", false),
    COPY(RgvSatz, "RgvSatz.DB", false),
    COPY(Auftkopf, "Auftkopf.DB", false),
    COPY(AuftSatz, "AuftSatz.DB", false),
    COPY(AUmsatz, "AUmsatz.DB", false),
    DEFAULTS_ONLY(AusfIV, "AusfIV.DB"),
    DEFAULTS_ONLY(CalcIV, "CalcIV.DB"),
    COPY_OR_DEFAULTS(Banken, "Banken.DB", false),
    COPY(BerSatz, "BerSatz.db", false),
    COPY(BerKopf, "BerKopf.db", false),
    DEFAULTS_ONLY(Bermodus, "Bermodus.DB"),
    DEFAULTS_ONLY(BerUnerl, "BerUnerl.db"),
    COPY(BerText, "BerText.db", false),
    COPY(RAListe, "RAListe.db", false),
    COPY(ERKopf, "ERKopf.DB", false),
    COPY(ERSatz, "ERSatz.DB", false),
    COPY(ERZahl, "ERZahl.db", false),
    COPY_OR_DEFAULTS(Firmen, "Firmen.DB", true),
    COPY(Fremdlst, "Fremdlst.DB", false),
    COPY_OR_DEFAULTS(IvDefH, "IvDefH.DB", false),
    COPY_OR_DEFAULTS(IvDef, "IvDef.DB", false),
    COPY(Kostart, "Kostart.DB", false),
    COPY(Kosten, "Kosten.DB", false),
    COPY(KostSumD, "KostSumD.db", false),
    COPY(KostSumH, "KostSumH.db", false),
    COPY_OR_DEFAULTS(Krkassen, "Krkassen.db", false),
    COPY(KUmsatz, "KUmsatz.DB", false),
    COPY(Kunden, "Kunden.DB", true),
    COPY(Liefart, "Liefart.DB", false),
    COPY(Liefrnt, "Liefrnt.DB", false),
    COPY(LSkopf, "LSkopf.DB", false),
    COPY(LSsatz, "LSsatz.DB", false),
    COPY(LUmsatz, "LUmsatz.DB", false),
    COPY_OR_DEFAULTS(MwstSatz, "MwstSatz.DB", false),
    COPY(Notdnst, "Notdnst.DB", false),
    COPY_WITH_DEFAULTS(Objekte, "Objekte.DB"),
    COPY(ObjektND, "ObjektND.db", false),
    COPY(OMieter, "OMieter.DB", false),
    COPY_OR_DEFAULTS(DVgroups, "DVgroups.DB", false),
    COPY(ObjDV, "ObjDV.DB", false),
    COPY(KundDV, "KundDV.DB", false),
    COPY(PersDV, "PersDV.DB", false),
    COPY_WITH_DEFAULTS(ORgDef, "ORgDef.db"),
    COPY_OR_DEFAULTS(ORgHDef, "ORgHDef.DB", false),
    COPY_WITH_DEFAULTS(ObjTaet, "ObjTaet.db"),
    DEFAULTS_ONLY(Functype, "Functype.db"),
    COPY(OERkopf, "OERkopf.DB", false),
    COPY(OERsatz, "OERsatz.DB", false),
    COPY(OpKopf, "OpKopf.DB", false),
    COPY(OpSatz, "OpSatz.DB", false),
    COPY(Personal, "Personal.DB", false),
    DEFAULTS_ONLY(Posart, "Posart.db"),
    DEFAULTS_AND_MERGE(QrFrmDef, "QrFrmDef.DB"),
    COPY(Rechkopf, "Rechkopf.DB", false),
    COPY(RechSatz, "RechSatz.DB", false),
    DEFAULTS_ONLY(RechMode, "RechMode.DB"),
    COPY(Gskopf, "Gskopf.DB", false),
    COPY(GsSatz, "GsSatz.DB", false),
    DEFAULTS_ONLY(Rubrik, "Rubrik.db"),
    COPY(Schluess, "Schluess.DB", false),
    COPY_WITH_DEFAULTS(Taetig, "Taetig.DB"),
    COPY(TermObj, "TermObj.DB", false),
    COPY(TglObj, "TglObj.DB", false),
    COPY(TglFunc, "TglFunc.DB", false),
    DEFAULTS_ONLY(TgLSrc, "TgLSrc.DB"),
    DEFAULTS_ONLY(TgLStat, "TgLStat.DB"),
    COPY(TglTaet, "TglTaet.DB", false),
    COPY(TglTour, "TglTour.DB", false),
    COPY_WITH_DEFAULTS(Touren, "Touren.DB"),
    COPY(TourObj, "TourObj.db", true),
    COPY(TourPers, "TourPers.DB", true),
    COPY_OR_DEFAULTS(MgEinh, "MgEinh.db", false),
    DEFAULTS_ONLY(Wochtag, "Wochtag.db"),
    COPY_OR_DEFAULTS(Zahlart, "Zahlart.DB", false),
    COPY_OR_DEFAULTS(Zahlbed, "Zahlbed.DB", false),
    COPY_OR_DEFAULTS(ZahlIV, "ZahlIV.DB", false),
    COPY(OPZahl, "OPZahl.db", false),
    COPY_OR_DEFAULTS(Zeitart, "Zeitart.DB", false),
    COPY(Zeiterf, "Zeiterf.DB", false),
    COPY(Zeitsum, "Zeitsum.DB", false),
    COPY(ZeitsumO, "ZeitsumO.DB", false),
    COPY(TglFterm, "TglFterm.DB", false),
    COPY(ExpStamm, "ExpStamm.DB", false),
    COPY(ExpKopf, "ExpKopf.DB", false),
    COPY(ExpSatz, "ExpSatz.DB", false),
    COPY(Rechplan, "Rechplan.DB", false),
    COPY(BVListe, "BVListe.DB", false),
    COPY(BVObjekt, "BVObjekt.DB", false),
    DEFAULTS_ONLY(Bestmode, "Bestmode.db"),
    COPY(Bestkopf, "Bestkopf.DB", false),
    COPY(BestSatz, "BestSatz.DB", false),
    COPY(BestObj, "BestObj.DB", false),
};

// Each of these tables also stands in workingSteps with the same CreateTable function, so a change
// to its definition reaches both databases. None is forced.
const UpgradeStep archiveSteps[] = {
    COPY(Angkopf, "Angkopf.DB", false),
    COPY(AngSatz, "AngSatz.DB", false),
    COPY(Auftkopf, "Auftkopf.DB", false),
    COPY(AuftSatz, "AuftSatz.DB", false),
    COPY(BerSatz, "BerSatz.db", false),
    COPY(BerKopf, "BerKopf.db", false),
    COPY(ERKopf, "ERKopf.DB", false),
    COPY(ERSatz, "ERSatz.DB", false),
    COPY(LSkopf, "LSkopf.DB", false),
    COPY(LSsatz, "LSsatz.DB", false),
    COPY(Rechkopf, "Rechkopf.DB", false),
    COPY(RechSatz, "RechSatz.DB", false),
    COPY(Gskopf, "Gskopf.DB", false),
    COPY(GsSatz, "GsSatz.DB", false),
    COPY(Bestkopf, "Bestkopf.DB", false),
    COPY(BestSatz, "BestSatz.DB", false),
    COPY(Zeiterf, "Zeiterf.DB", false),
};

} // namespace

// The span points into a static array and stays valid for the whole run; its length comes from the
// array, so a new row needs no count here.
std::span<const UpgradeStep> WorkingUpgradeSteps()
{
    return workingSteps;
}

std::span<const UpgradeStep> ArchiveUpgradeSteps()
{
    return archiveSteps;
}
