#include "core/documents/DMFakturaInit.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"

#include <cmath>
#include <limits>
#include <tuple>

namespace
{

using RowValue::Float;
using RowValue::Int;
using RowValue::SetFloat;
using RowValue::SetInt;
using RowValue::SetStr;
using RowValue::Str;

// The payment-term fields and the term's number, only when the term exists.
bool fillZahlbed(int termNr, TFakturaInitRec& rec)
{
    if (!GetZahlbedData(termNr, rec.ZahlBed, rec.ZahlBedSkonto, rec.ZahlBedTage, rec.ZahlBedSkonto2,
            rec.ZahlBedTage2, rec.ZahlBedNettoTage))
        return false;
    rec.ZahlBedID = termNr;
    return true;
}

// The account of a customer or supplier: its bookkeeping account, its number when that is 0.
int accountOf(const Table& table, const char* accountField, int number)
{
    const double account = Float(table, accountField);
    const double rounded = std::round(account);
    if (rounded == 0 || std::fabs(rounded) > std::numeric_limits<int>::max())
        return number;
    return int(rounded);
}

// A table object of its own, on the row whose field holds the number; null when none does.
bool locateNumber(Table& table, const char* field, int number)
{
    table.open();
    return table.locate(QLatin1String(field), number);
}

// The header's object address block, filled from the object or from the customer.
void setObjektAnschrift(Table& header, const QString& name1, const QString& name2, const QString& name3,
    const QString& plz, const QString& ort, const QString& strasse)
{
    SetStr(header, "R_OName1", name1);
    SetStr(header, "R_OName2", name2);
    SetStr(header, "R_OName3", name3);
    SetStr(header, "R_OPlz", plz);
    SetStr(header, "R_OOrt", ort);
    SetStr(header, "R_OStrasse", strasse);
}

} // namespace

void ClearFakturaInitRec(TFakturaInitRec& rec)
{
    rec = TFakturaInitRec{};
}

void SetFakturaInitZahlbed(int termNr, TFakturaInitRec& rec)
{
    if (fillZahlbed(termNr, rec))
        return;
    std::tie(rec.ZahlBedID, rec.ZahlBed, rec.ZahlBedSkonto, rec.ZahlBedSkonto2, rec.ZahlBedTage,
        rec.ZahlBedTage2, rec.ZahlBedNettoTage)
        = std::tuple(0, QString(), 0.0, 0.0, 0, 0, 0);
}

void FillFakturaInitObjektData(int objektNr, TFakturaInitRec& rec)
{
    Table objekte(kTuloDB, QStringLiteral("Objekte.DB"));
    if (!locateNumber(objekte, "O_Nr", objektNr))
        return;
    rec.OMatch = Str(objekte, "O_Match");
    rec.OName1 = Str(objekte, "O_Name1");
    rec.OName2 = Str(objekte, "O_Name2");
    rec.OName3 = Str(objekte, "O_Name3");
    rec.OStrasse = Str(objekte, "O_Strasse");
    rec.OPlz = Str(objekte, "O_Plz");
    rec.OOrt = Str(objekte, "O_Ort");
    rec.OTelefon = Str(objekte, "O_Telefon");
    rec.OFax = Str(objekte, "O_Fax");
    rec.OMemo = Str(objekte, "O_Langbezeich");
    fillZahlbed(Int(objekte, "O_RgZahlbed1"), rec);
}

void FillFakturaInitFromObjekt(int objektNr, TFakturaInitRec& rec)
{
    FillFakturaInitObjektData(objektNr, rec);
    int kunde = 0;
    {
        Table objekte(kTuloDB, QStringLiteral("Objekte.DB"));
        if (locateNumber(objekte, "O_Nr", objektNr))
            kunde = Int(objekte, "O_Kunde");
    }
    rec.KundenNr = kunde;
    if (kunde != 0)
        FillFakturaInitFromKunde(kunde, rec);
}

void FillFakturaInitFromKunde(int kundenNr, TFakturaInitRec& rec)
{
    Table kunden(kTuloDB, QStringLiteral("Kunden.DB"));
    if (!locateNumber(kunden, "K_Nr", kundenNr))
        return;
    rec.KundenNr = kundenNr;
    rec.KMatch = Str(kunden, "K_Match");
    rec.KName1 = Str(kunden, "K_Name1");
    rec.KName2 = Str(kunden, "K_Name2");
    rec.KName3 = Str(kunden, "K_Name3");
    rec.KStrasse = Str(kunden, "K_Strasse");
    rec.KPlz = Str(kunden, "K_Plz");
    rec.KOrt = Str(kunden, "K_Ort");
    rec.KTelefon = Str(kunden, "K_Tel1");
    rec.KFax = Str(kunden, "K_Fax");
    rec.FKontoNr = accountOf(kunden, "K_FibuKonto", kundenNr);
    if (rec.ZahlBedID == 0) {
        const int term = Int(kunden, "K_RechBed");
        if (term != 0)
            fillZahlbed(term, rec);
    }
}

void FillFakturaInitObjektRgAdresse(int objektNr, TFakturaInitRec& rec)
{
    Table objekte(kTuloDB, QStringLiteral("Objekte.DB"));
    if (!locateNumber(objekte, "O_Nr", objektNr))
        return;
    rec.OName1 = Str(objekte, "O_RgName1");
    rec.OName2 = Str(objekte, "O_RgName2");
    rec.OName3 = Str(objekte, "O_RgName3");
    rec.OStrasse = Str(objekte, "O_RgStrasse");
    rec.OPlz = Str(objekte, "O_RgPlz");
    rec.OOrt = Str(objekte, "O_RgOrt");
}

void FillFakturaInitFromLieferant(int lieferantNr, TFakturaInitRec& rec)
{
    Table lieferanten(kTuloDB, QStringLiteral("Liefrnt.db"));
    if (!locateNumber(lieferanten, "K_Nr", lieferantNr))
        return;
    rec.KundenNr = lieferantNr;
    rec.OMatch = Str(lieferanten, "K_Match");
    rec.OName1 = Str(lieferanten, "K_Name1");
    rec.OName2 = Str(lieferanten, "K_Name2");
    rec.OName3 = Str(lieferanten, "K_Name3");
    rec.OPlz = Str(lieferanten, "K_Plz");
    rec.OOrt = Str(lieferanten, "K_Ort");
    rec.FKontoNr = accountOf(lieferanten, "K_Fibukonto", lieferantNr);
    const int term = Int(lieferanten, "K_Rechbed");
    if (term != 0)
        fillZahlbed(term, rec);
}

void ApplyFakturaInitObjekt(Table& header, const TFakturaInitRec& rec)
{
    EnsureEditState(&header);
    SetStr(header, "R_OMatch", rec.OMatch);
    setObjektAnschrift(header, rec.OName1, rec.OName2, rec.OName3, rec.OPlz, rec.OOrt, rec.OStrasse);
    SetStr(header, "R_Memo", rec.OMemo);
}

void ApplyFakturaInitKunde(Table& header, const TFakturaInitRec& rec)
{
    EnsureEditState(&header);
    SetInt(header, "R_KundenNr", rec.KundenNr);
    SetStr(header, "R_KMatch", rec.KMatch);
    SetStr(header, "R_Kname1", rec.KName1);
    SetStr(header, "R_Kname2", rec.KName2);
    SetStr(header, "R_Kname3", rec.KName3);
    SetStr(header, "R_KPlz", rec.KPlz);
    SetStr(header, "R_KOrt", rec.KOrt);
    SetStr(header, "R_KStrasse", rec.KStrasse);
}

void ApplyFakturaInitKundeAsAnschrift(Table& header, const TFakturaInitRec& rec)
{
    EnsureEditState(&header);
    setObjektAnschrift(header, rec.KName1, rec.KName2, rec.KName3, rec.KPlz, rec.KOrt, rec.KStrasse);
}

void ApplyFakturaInitZahlbed(Table& header, const TFakturaInitRec& rec, bool withAccount)
{
    EnsureEditState(&header);
    SetInt(header, "R_ZahlBedID", rec.ZahlBedID);
    SetStr(header, "R_ZahlBed", rec.ZahlBed);
    SetFloat(header, "R_ZahlBedSkonto", rec.ZahlBedSkonto);
    SetInt(header, "R_ZahlBedTage", rec.ZahlBedTage);
    SetFloat(header, "R_ZahlBedSkonto2", rec.ZahlBedSkonto2);
    SetInt(header, "R_ZahlBedTage2", rec.ZahlBedTage2);
    SetInt(header, "R_ZahlBedNettoTage", rec.ZahlBedNettoTage);
    if (withAccount)
        SetInt(header, "R_FKontoNr", rec.FKontoNr);
}

void ApplyFakturaInitZusatzAdressen(Table& header, const TFakturaInitRec& rec)
{
    EnsureEditState(&header);
    const int ids[] = {rec.AnrID0, rec.AnrID1, rec.AnrID2};
    const QString* purposes[] = {&rec.AdrZweck0, &rec.AdrZweck1, &rec.AdrZweck2};
    for (int i = 0; i < 3; ++i)
        SetInt(header, QStringLiteral("R_AnrID%1").arg(i), ids[i]);
    for (int i = 0; i < 3; ++i)
        SetStr(header, QStringLiteral("R_AdrZweck%1").arg(i), *purposes[i]);
}

bool GetZahlbedData(
    int termNr, QString& text, double& skonto, int& tage, double& skonto2, int& tage2, int& nettoTage)
{
    Table terms(kTuloDB, QStringLiteral("Zahlbed.DB"));
    terms.open();
    if (!terms.findKey({termNr}))
        return false;
    text = Str(terms, "Z_Text");
    skonto = Float(terms, "Z_Skonto");
    tage = Int(terms, "Z_Tage");
    skonto2 = Float(terms, "Z_Skonto2");
    tage2 = Int(terms, "Z_Tage2");
    nettoTage = Int(terms, "Z_NettoTage");
    return true;
}

void ApplyZahlbedToHeader(int termNr, Table& header)
{
    TFakturaInitRec rec;
    if (fillZahlbed(termNr, rec))
        ApplyFakturaInitZahlbed(header, rec, false);
}
