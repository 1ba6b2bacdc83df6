/*
 * Gathers address, account and payment-term values from the master tables into a TFakturaInitRec
 * and writes them from there into a document header. The record is the only state the two halves
 * share: fill functions change the record and never the header, apply functions change the header
 * and never the record. Object, customer and supplier fills partly write the same fields, so their
 * order decides which value remains. The payment-term number doubles as the mark that a term has
 * been loaded; the customer fill tests it before it offers its own term.
 */
#include "core/documents/DMFakturaInit.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"

#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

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
    // Set only after the lookup succeeded, so number and term fields change together; a missing
    // term leaves an earlier one complete.
    rec.ZahlBedID = termNr;
    return true;
}

// The targets of an address block: three name lines, street, postcode and town; a null target is
// not read.
struct Anschrift {
    // The pointers refer to strings of a record the caller owns, so a block must not outlive that
    // record.
    QString* name1;
    QString* name2;
    QString* name3;
    QString* strasse;
    QString* plz;
    QString* ort;
};

// The braces fill Anschrift by position, so this order has to match the order of its members.
Anschrift objektAnschrift(TFakturaInitRec& rec)
{
    return {&rec.OName1, &rec.OName2, &rec.OName3, &rec.OStrasse, &rec.OPlz, &rec.OOrt};
}

// The block from the fields prefix + "Name1", "Name2", "Name3", "Strasse", "Plz" and "Ort".
void readAnschrift(const Table& table, const QString& prefix, const Anschrift& to)
{
    // The suffix is appended to the prefix as it stands: "O_" reads "O_Name1", "O_Rg" reads
    // "O_RgName1".
    const std::pair<const char*, QString*> parts[] = {{"Name1", to.name1}, {"Name2", to.name2},
        {"Name3", to.name3}, {"Strasse", to.strasse}, {"Plz", to.plz}, {"Ort", to.ort}};
    for (const auto& [suffix, target] : parts)
        if (target)
            *target = Str(table, prefix + QLatin1String(suffix));
}

// The account of a customer or supplier: its bookkeeping account, its number when that is 0.
int accountOf(const Table& table, const char* accountField, int number)
{
    const double account = Float(table, accountField);
    const double rounded = std::round(account);
    // The test follows the rounding, so 0.4 counts as 0 and yields the number, while 1200.6 yields
    // 1201. Values beyond the int range also yield the number, because converting them would be
    // undefined.
    if (rounded == 0 || std::fabs(rounded) > std::numeric_limits<int>::max())
        return number;
    return int(rounded);
}

// Reads the row of the table whose field holds the number, through a table object of its own;
// nothing when no row does.
template <typename Read> void readNumberRow(const char* tableName, const char* field, int number, Read read)
{
    // The table lives only for this call, so the row handed to the callback must not be kept;
    // whatever is needed has to be copied out inside it.
    Table table(kTuloDB, QLatin1String(tableName));
    table.open();
    if (table.locate(QLatin1String(field), number))
        read(std::as_const(table));
}

// The header's address block of the fields prefix + "Name1" ... "Strasse": the object's ("R_O"),
// filled from the object or from the customer, or the customer's ("R_K").
void setAnschrift(Table& header, const QString& prefix, const QString& name1, const QString& name2,
    const QString& name3, const QString& plz, const QString& ort, const QString& strasse)
{
    // Postcode and town come before the street here, unlike in Anschrift. All six are QString, so
    // swapped arguments would compile unnoticed.
    const std::pair<const char*, const QString*> parts[] = {{"Name1", &name1}, {"Name2", &name2},
        {"Name3", &name3}, {"Plz", &plz}, {"Ort", &ort}, {"Strasse", &strasse}};
    for (const auto& [suffix, value] : parts)
        SetStr(header, prefix + QLatin1String(suffix), *value);
}

} // namespace

void ClearFakturaInitRec(TFakturaInitRec& rec)
{
    // Besides the texts this sets ZahlBedID back to 0, without which a customer filled next would
    // not contribute its payment term.
    rec = TFakturaInitRec{};
}

void SetFakturaInitZahlbed(int termNr, TFakturaInitRec& rec)
{
    if (fillZahlbed(termNr, rec))
        return;
    // Unlike the fill functions, an unknown term empties the fields here. Both sides pair by
    // position, with the two discounts before the day counts.
    std::tie(rec.ZahlBedID, rec.ZahlBed, rec.ZahlBedSkonto, rec.ZahlBedSkonto2, rec.ZahlBedTage,
        rec.ZahlBedTage2, rec.ZahlBedNettoTage)
        = std::tuple(0, QString(), 0.0, 0.0, 0, 0, 0);
}

void FillFakturaInitObjektData(int objektNr, TFakturaInitRec& rec)
{
    readNumberRow("Objekte.DB", "O_Nr", objektNr, [&](const Table& objekte) {
        rec.OMatch = Str(objekte, "O_Match");
        readAnschrift(objekte, QStringLiteral("O_"), objektAnschrift(rec));
        rec.OTelefon = Str(objekte, "O_Telefon");
        rec.OFax = Str(objekte, "O_Fax");
        rec.OMemo = Str(objekte, "O_Langbezeich");
        // A term number without a row leaves the record's present term in place.
        fillZahlbed(Int(objekte, "O_RgZahlbed1"), rec);
    });
}

void FillFakturaInitFromObjekt(int objektNr, TFakturaInitRec& rec)
{
    // The object goes first so that its payment term wins: with term 3 at the object and 5 at the
    // customer the record keeps 3, and 5 is used only when the object supplied none.
    FillFakturaInitObjektData(objektNr, rec);
    int kunde = 0;
    readNumberRow(
        "Objekte.DB", "O_Nr", objektNr, [&](const Table& objekte) { kunde = Int(objekte, "O_Kunde"); });
    // Written even when it is 0, so an object without a customer does not keep the number of an
    // earlier one; the customer's name and address fields are not touched then.
    rec.KundenNr = kunde;
    if (kunde != 0)
        FillFakturaInitFromKunde(kunde, rec);
}

void FillFakturaInitFromKunde(int kundenNr, TFakturaInitRec& rec)
{
    readNumberRow("Kunden.DB", "K_Nr", kundenNr, [&](const Table& kunden) {
        rec.KundenNr = kundenNr;
        rec.KMatch = Str(kunden, "K_Match");
        readAnschrift(kunden, QStringLiteral("K_"),
            {&rec.KName1, &rec.KName2, &rec.KName3, &rec.KStrasse, &rec.KPlz, &rec.KOrt});
        rec.KTelefon = Str(kunden, "K_Tel1");
        rec.KFax = Str(kunden, "K_Fax");
        // A customer 1042 whose account field holds 0 gets the account 1042.
        rec.FKontoNr = accountOf(kunden, "K_FibuKonto", kundenNr);
        if (rec.ZahlBedID == 0) {
            const int term = Int(kunden, "K_RechBed");
            if (term != 0)
                fillZahlbed(term, rec);
        }
    });
}

void FillFakturaInitObjektRgAdresse(int objektNr, TFakturaInitRec& rec)
{
    // Writes the same fields as the object's own address, so it has to run after
    // FillFakturaInitObjektData, which would otherwise overwrite it. Match, telephone, fax and
    // memo stay those of the object.
    readNumberRow("Objekte.DB", "O_Nr", objektNr,
        [&](const Table& objekte) { readAnschrift(objekte, QStringLiteral("O_Rg"), objektAnschrift(rec)); });
}

void FillFakturaInitFromLieferant(int lieferantNr, TFakturaInitRec& rec)
{
    readNumberRow("Liefrnt.db", "K_Nr", lieferantNr, [&](const Table& lieferanten) {
        // The supplier's number takes the customer's place, but its name and town go into the
        // object block, so ApplyFakturaInitObjekt is what brings them into the header.
        rec.KundenNr = lieferantNr;
        rec.OMatch = Str(lieferanten, "K_Match");
        // The supplier's street stays out of the block.
        Anschrift anschrift = objektAnschrift(rec);
        // A null target is skipped by readAnschrift, so OStrasse keeps what the record held
        // before.
        anschrift.strasse = nullptr;
        readAnschrift(lieferanten, QStringLiteral("K_"), anschrift);
        rec.FKontoNr = accountOf(lieferanten, "K_Fibukonto", lieferantNr);
        const int term = Int(lieferanten, "K_Rechbed");
        // No test of ZahlBedID as for the customer: an existing term of the supplier replaces the
        // one already in the record.
        if (term != 0)
            fillZahlbed(term, rec);
    });
}

void ApplyFakturaInitObjekt(Table& header, const TFakturaInitRec& rec)
{
    EnsureEditState(&header);
    SetStr(header, "R_OMatch", rec.OMatch);
    setAnschrift(
        header, QStringLiteral("R_O"), rec.OName1, rec.OName2, rec.OName3, rec.OPlz, rec.OOrt, rec.OStrasse);
    SetStr(header, "R_Memo", rec.OMemo);
}

void ApplyFakturaInitKunde(Table& header, const TFakturaInitRec& rec)
{
    EnsureEditState(&header);
    SetInt(header, "R_KundenNr", rec.KundenNr);
    SetStr(header, "R_KMatch", rec.KMatch);
    setAnschrift(
        header, QStringLiteral("R_K"), rec.KName1, rec.KName2, rec.KName3, rec.KPlz, rec.KOrt, rec.KStrasse);
}

void ApplyFakturaInitKundeAsAnschrift(Table& header, const TFakturaInitRec& rec)
{
    EnsureEditState(&header);
    // Fills the same header fields as ApplyFakturaInitObjekt, so of the two the later call decides
    // the address; R_OMatch and R_Memo are left alone.
    setAnschrift(
        header, QStringLiteral("R_O"), rec.KName1, rec.KName2, rec.KName3, rec.KPlz, rec.KOrt, rec.KStrasse);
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
    // The account is optional because ApplyZahlbedToHeader passes a fresh record whose FKontoNr is
    // 0; writing it would wipe the header's account.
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
    // The outputs are assigned only below this test; fillZahlbed relies on that when it passes the
    // record's own fields.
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
