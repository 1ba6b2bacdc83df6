#include "core/documents/DMFakturaInit.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/documents/DocFieldRead.h"
#include "platform/db/Table.h"

#include <cmath>
#include <limits>

namespace
{

struct Zahlbed {
    QString text;
    double skonto = 0, skonto2 = 0;
    int tage = 0, tage2 = 0, nettoTage = 0;
};

bool readZahlbed(int termNr, Zahlbed& z)
{
    Table terms(kTuloDB, QStringLiteral("Zahlbed.DB"));
    terms.open();
    if (!terms.findKey({termNr}))
        return false;
    z.text = DocStr(terms, "Z_Text");
    z.skonto = DocFloat(terms, "Z_Skonto");
    z.tage = DocInt(terms, "Z_Tage");
    z.skonto2 = DocFloat(terms, "Z_Skonto2");
    z.tage2 = DocInt(terms, "Z_Tage2");
    z.nettoTage = DocInt(terms, "Z_NettoTage");
    return true;
}

// The payment-term fields and the term's number, only when the term exists.
void fillZahlbed(int termNr, TFakturaInitRec& rec)
{
    Zahlbed z;
    if (!readZahlbed(termNr, z))
        return;
    rec.ZahlBedID = termNr;
    rec.ZahlBed = z.text;
    rec.ZahlBedSkonto = z.skonto;
    rec.ZahlBedSkonto2 = z.skonto2;
    rec.ZahlBedTage = z.tage;
    rec.ZahlBedTage2 = z.tage2;
    rec.ZahlBedNettoTage = z.nettoTage;
}

// The account of a customer or supplier: its bookkeeping account, its number when that is 0.
int accountOf(const Table& table, const char* accountField, int number)
{
    const double account = DocFloat(table, accountField);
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

void set(Table& header, const char* field, const QString& value)
{
    header.fieldByName(QLatin1String(field))->setAsString(value);
}

void set(Table& header, const char* field, int value)
{
    header.fieldByName(QLatin1String(field))->setAsInteger(value);
}

void setHeaderFloat(Table& header, const char* field, double value)
{
    header.fieldByName(QLatin1String(field))->setAsFloat(value);
}

} // namespace

void ClearFakturaInitRec(TFakturaInitRec& rec)
{
    rec = TFakturaInitRec{};
}

void FillFakturaInitObjektData(int objektNr, TFakturaInitRec& rec)
{
    Table objekte(kTuloDB, QStringLiteral("Objekte.DB"));
    if (!locateNumber(objekte, "O_Nr", objektNr))
        return;
    rec.OMatch = DocStr(objekte, "O_Match");
    rec.OName1 = DocStr(objekte, "O_Name1");
    rec.OName2 = DocStr(objekte, "O_Name2");
    rec.OName3 = DocStr(objekte, "O_Name3");
    rec.OStrasse = DocStr(objekte, "O_Strasse");
    rec.OPlz = DocStr(objekte, "O_Plz");
    rec.OOrt = DocStr(objekte, "O_Ort");
    rec.OTelefon = DocStr(objekte, "O_Telefon");
    rec.OFax = DocStr(objekte, "O_Fax");
    rec.OMemo = DocStr(objekte, "O_Langbezeich");
    fillZahlbed(DocInt(objekte, "O_RgZahlbed1"), rec);
}

void FillFakturaInitFromObjekt(int objektNr, TFakturaInitRec& rec)
{
    FillFakturaInitObjektData(objektNr, rec);
    int kunde = 0;
    {
        Table objekte(kTuloDB, QStringLiteral("Objekte.DB"));
        if (locateNumber(objekte, "O_Nr", objektNr))
            kunde = DocInt(objekte, "O_Kunde");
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
    rec.KMatch = DocStr(kunden, "K_Match");
    rec.KName1 = DocStr(kunden, "K_Name1");
    rec.KName2 = DocStr(kunden, "K_Name2");
    rec.KName3 = DocStr(kunden, "K_Name3");
    rec.KStrasse = DocStr(kunden, "K_Strasse");
    rec.KPlz = DocStr(kunden, "K_Plz");
    rec.KOrt = DocStr(kunden, "K_Ort");
    rec.KTelefon = DocStr(kunden, "K_Tel1");
    rec.KFax = DocStr(kunden, "K_Fax");
    rec.FKontoNr = accountOf(kunden, "K_FibuKonto", kundenNr);
    if (rec.ZahlBedID == 0) {
        const int term = DocInt(kunden, "K_RechBed");
        if (term != 0)
            fillZahlbed(term, rec);
    }
}

void FillFakturaInitObjektRgAdresse(int objektNr, TFakturaInitRec& rec)
{
    Table objekte(kTuloDB, QStringLiteral("Objekte.DB"));
    if (!locateNumber(objekte, "O_Nr", objektNr))
        return;
    rec.OName1 = DocStr(objekte, "O_RgName1");
    rec.OName2 = DocStr(objekte, "O_RgName2");
    rec.OName3 = DocStr(objekte, "O_RgName3");
    rec.OStrasse = DocStr(objekte, "O_RgStrasse");
    rec.OPlz = DocStr(objekte, "O_RgPlz");
    rec.OOrt = DocStr(objekte, "O_RgOrt");
}

void FillFakturaInitFromLieferant(int lieferantNr, TFakturaInitRec& rec)
{
    Table lieferanten(kTuloDB, QStringLiteral("Liefrnt.db"));
    if (!locateNumber(lieferanten, "K_Nr", lieferantNr))
        return;
    rec.KundenNr = lieferantNr;
    rec.OMatch = DocStr(lieferanten, "K_Match");
    rec.OName1 = DocStr(lieferanten, "K_Name1");
    rec.OName2 = DocStr(lieferanten, "K_Name2");
    rec.OName3 = DocStr(lieferanten, "K_Name3");
    rec.OPlz = DocStr(lieferanten, "K_Plz");
    rec.OOrt = DocStr(lieferanten, "K_Ort");
    rec.FKontoNr = accountOf(lieferanten, "K_Fibukonto", lieferantNr);
    const int term = DocInt(lieferanten, "K_Rechbed");
    if (term != 0)
        fillZahlbed(term, rec);
}

void ApplyFakturaInitObjekt(Table& header, const TFakturaInitRec& rec)
{
    EnsureEditState(&header);
    set(header, "R_OMatch", rec.OMatch);
    set(header, "R_OName1", rec.OName1);
    set(header, "R_OName2", rec.OName2);
    set(header, "R_OName3", rec.OName3);
    set(header, "R_OPlz", rec.OPlz);
    set(header, "R_OOrt", rec.OOrt);
    set(header, "R_OStrasse", rec.OStrasse);
    set(header, "R_Memo", rec.OMemo);
}

void ApplyFakturaInitKunde(Table& header, const TFakturaInitRec& rec)
{
    EnsureEditState(&header);
    set(header, "R_KundenNr", rec.KundenNr);
    set(header, "R_KMatch", rec.KMatch);
    set(header, "R_Kname1", rec.KName1);
    set(header, "R_Kname2", rec.KName2);
    set(header, "R_Kname3", rec.KName3);
    set(header, "R_KPlz", rec.KPlz);
    set(header, "R_KOrt", rec.KOrt);
    set(header, "R_KStrasse", rec.KStrasse);
}

void ApplyFakturaInitKundeAsAnschrift(Table& header, const TFakturaInitRec& rec)
{
    EnsureEditState(&header);
    set(header, "R_OName1", rec.KName1);
    set(header, "R_OName2", rec.KName2);
    set(header, "R_OName3", rec.KName3);
    set(header, "R_OPlz", rec.KPlz);
    set(header, "R_OOrt", rec.KOrt);
    set(header, "R_OStrasse", rec.KStrasse);
}

void ApplyFakturaInitZahlbed(Table& header, const TFakturaInitRec& rec, bool withAccount)
{
    EnsureEditState(&header);
    set(header, "R_ZahlBedID", rec.ZahlBedID);
    set(header, "R_ZahlBed", rec.ZahlBed);
    setHeaderFloat(header, "R_ZahlBedSkonto", rec.ZahlBedSkonto);
    set(header, "R_ZahlBedTage", rec.ZahlBedTage);
    setHeaderFloat(header, "R_ZahlBedSkonto2", rec.ZahlBedSkonto2);
    set(header, "R_ZahlBedTage2", rec.ZahlBedTage2);
    set(header, "R_ZahlBedNettoTage", rec.ZahlBedNettoTage);
    if (withAccount)
        set(header, "R_FKontoNr", rec.FKontoNr);
}

void ApplyFakturaInitZusatzAdressen(Table& header, const TFakturaInitRec& rec)
{
    EnsureEditState(&header);
    set(header, "R_AnrID0", rec.AnrID0);
    set(header, "R_AnrID1", rec.AnrID1);
    set(header, "R_AnrID2", rec.AnrID2);
    set(header, "R_AdrZweck0", rec.AdrZweck0);
    set(header, "R_AdrZweck1", rec.AdrZweck1);
    set(header, "R_AdrZweck2", rec.AdrZweck2);
}

bool GetZahlbedData(
    int termNr, QString& text, double& skonto, int& tage, double& skonto2, int& tage2, int& nettoTage)
{
    Zahlbed z;
    if (!readZahlbed(termNr, z))
        return false;
    text = z.text;
    skonto = z.skonto;
    tage = z.tage;
    skonto2 = z.skonto2;
    tage2 = z.tage2;
    nettoTage = z.nettoTage;
    return true;
}

void ApplyZahlbedToHeader(int termNr, Table& header)
{
    Zahlbed z;
    if (!readZahlbed(termNr, z))
        return;
    EnsureEditState(&header);
    set(header, "R_ZahlBedID", termNr);
    set(header, "R_ZahlBed", z.text);
    setHeaderFloat(header, "R_ZahlBedSkonto", z.skonto);
    set(header, "R_ZahlBedTage", z.tage);
    setHeaderFloat(header, "R_ZahlBedSkonto2", z.skonto2);
    set(header, "R_ZahlBedTage2", z.tage2);
    set(header, "R_ZahlBedNettoTage", z.nettoTage);
}
