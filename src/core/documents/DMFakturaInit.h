#pragma once

#include <QString>

class Table;

// The values a document header takes over from the chosen object, customer or supplier. Callers
// clear the record before they fill it.
struct TFakturaInitRec {
    QString OMatch;
    QString OName1;
    QString OName2;
    QString OName3;
    QString OStrasse;
    QString OPlz;
    QString OOrt;
    QString OTelefon;
    QString OFax;
    QString OMemo;
    int ZahlBedID = 0;
    QString ZahlBed;
    double ZahlBedSkonto = 0;
    double ZahlBedSkonto2 = 0;
    int ZahlBedTage = 0;
    int ZahlBedTage2 = 0;
    int ZahlBedNettoTage = 0;
    int KundenNr = 0;
    QString AdrZweck0;
    QString AdrZweck1;
    QString AdrZweck2;
    QString KMatch;
    QString KName1;
    QString KName2;
    QString KName3;
    QString KStrasse;
    QString KPlz;
    QString KOrt;
    QString KTelefon;
    QString KFax;
    int AnrID0 = 0;
    int AnrID1 = 0;
    int AnrID2 = 0;
    int FKontoNr = 0;
};

void ClearFakturaInitRec(TFakturaInitRec& rec);

// The payment term termNr into the record; its payment-term fields emptied when the term does not
// exist.
void SetFakturaInitZahlbed(int termNr, TFakturaInitRec& rec);

// Fill operations read Objekte.DB, Kunden.DB, Liefrnt.db and Zahlbed.DB of the working database
// through table objects of their own. A record that is not found leaves `rec` as it was.
void FillFakturaInitObjektData(int objektNr, TFakturaInitRec& rec);
// The object, then its customer (when it has one).
void FillFakturaInitFromObjekt(int objektNr, TFakturaInitRec& rec);
// The customer; its payment term only when the record has none yet.
void FillFakturaInitFromKunde(int kundenNr, TFakturaInitRec& rec);
// The object's correspondence address replaces the address block (empty fields give empty texts).
void FillFakturaInitObjektRgAdresse(int objektNr, TFakturaInitRec& rec);
void FillFakturaInitFromLieferant(int lieferantNr, TFakturaInitRec& rec);

// Apply operations put the header into edit state and write; the caller posts.
void ApplyFakturaInitObjekt(Table& header, const TFakturaInitRec& rec);
void ApplyFakturaInitKunde(Table& header, const TFakturaInitRec& rec);
void ApplyFakturaInitKundeAsAnschrift(Table& header, const TFakturaInitRec& rec);
void ApplyFakturaInitZahlbed(Table& header, const TFakturaInitRec& rec, bool withAccount);
void ApplyFakturaInitZusatzAdressen(Table& header, const TFakturaInitRec& rec);

// The payment term Z_ID of Zahlbed.DB; false and nothing written when absent.
bool GetZahlbedData(
    int termNr, QString& text, double& skonto, int& tage, double& skonto2, int& tage2, int& nettoTage);
// When the term exists: edit the header and write the seven payment-term fields (caller posts).
void ApplyZahlbedToHeader(int termNr, Table& header);
