// Look-ups of the data module: one field of the record found by a key, a fixed answer when none is.
// Keys are searched by value, exactly. The "LU" tables are cursors no window shows; a search in a
// window's table moves that window's row, as its callers expect.
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

namespace
{

// Shared path of the integer look-ups: locate puts the table on the matching record, then the
// result field is read from that row. A missing record gives 0, which is also the default handed
// to FieldAsIntDef, so a caller cannot tell "no such record" from a stored 0. It opens nothing
// itself; a table that may be closed is opened by the caller first, as in GetFremdLeistKostart.
int IntByKey(Table* table, const QString& keyField, const QVariant& key, const QString& resultField)
{
    if (!table->locate(keyField, key))
        return 0;
    return FieldAsIntDef(table, resultField, 0);
}

QString StrByKey(Table* table, const QString& keyField, const QVariant& key, const QString& resultField,
    const QString& notFound = {})
{
    if (!table->locate(keyField, key))
        return notFound;
    return FieldAsStrDef(table, resultField, QString());
}

// Closes a table opened for the call on every way out.
class CloseAfter
{
public:
    // The flag has to be worked out before the table is opened, because afterwards an open table
    // no longer shows who opened it.
    explicit CloseAfter(Table* table, bool close)
        : table_(table)
        , close_(close)
    {
    }
    ~CloseAfter()
    {
        if (!close_)
            return;
        // A destructor is noexcept by default, so an exception from close() leaving it would end
        // the program; it is swallowed and the result already read still reaches the caller.
        try {
            table_->close();
        } catch (...) {
        }
    }
    // A copy would close the same table a second time.
    CloseAfter(const CloseAfter&) = delete;
    CloseAfter& operator=(const CloseAfter&) = delete;

private:
    Table* table_;
    bool close_;
};

} // namespace

int TDataModule1::GetTaetigNrById(int taetigId)
{
    return IntByKey(TabLUTaetig, QStringLiteral("T_ID"), taetigId, QStringLiteral("T_Nr"));
}

int TDataModule1::GetObjektIdByNr(int objektNr)
{
    return IntByKey(TabLUObjekt, QStringLiteral("O_Nr"), objektNr, QStringLiteral("O_ID"));
}

int TDataModule1::GetObjektNrById(int objektId)
{
    return IntByKey(TabLUObjekt, QStringLiteral("O_ID"), objektId, QStringLiteral("O_Nr"));
}

void TDataModule1::GetObjektMatch(int objektNr, QString& text)
{
    text = StrByKey(TabLUObjekt, QStringLiteral("O_Nr"), objektNr, QStringLiteral("O_Match"));
}

int TDataModule1::GetObjektKundeById(int objektId)
{
    return IntByKey(TabLUObjekt, QStringLiteral("O_ID"), objektId, QStringLiteral("O_Kunde"));
}

int TDataModule1::GetObjektKunde(int objektNr)
{
    return IntByKey(TabLUObjekt, QStringLiteral("O_Nr"), objektNr, QStringLiteral("O_Kunde"));
}

// Reads the same field as GetObjektKunde, but from TabObjekt through lookup(), which returns the
// value without changing the current row. A null result, from a missing object or an empty field,
// becomes 0.
int TDataModule1::LookupObjektKunde(int objektNr)
{
    const QVariant kunde = TabObjekt->lookup(QStringLiteral("O_Nr"), {objektNr}, QStringLiteral("O_Kunde"));
    return kunde.isNull() ? 0 : kunde.toInt();
}

int TDataModule1::GetKundenIdByNr(int kundenNr)
{
    return IntByKey(TabLUKunden, QStringLiteral("K_Nr"), kundenNr, QStringLiteral("K_ID"));
}

void TDataModule1::GetKundenKostenstellen(int kundenNr, int& kostenstelle1, int& kostenstelle2, int& zahlart)
{
    // Cleared before the search, so an unknown customer number yields three zeros and not the
    // caller's old values.
    kostenstelle1 = kostenstelle2 = zahlart = 0;
    if (!TabLUKunden->locate(QStringLiteral("K_Nr"), kundenNr))
        return;
    kostenstelle1 = FieldAsIntDef(TabLUKunden, QStringLiteral("K_KostenStelle1"), 0);
    kostenstelle2 = FieldAsIntDef(TabLUKunden, QStringLiteral("K_Kostenstelle2"), 0);
    zahlart = FieldAsIntDef(TabLUKunden, QStringLiteral("K_Zahlart"), 0);
}

// An unknown customer number gives false, the same answer as a customer without the flag.
bool TDataModule1::GetKundenMahnsperre(int kundenNr)
{
    if (!TabLUKunden->locate(QStringLiteral("K_Nr"), kundenNr))
        return false;
    return FieldAsBoolDef(TabLUKunden, QStringLiteral("K_Mahnsperre"), false);
}

void TDataModule1::GetKundenMatch(int kundenNr, QString& text)
{
    text = StrByKey(TabLUKunden, QStringLiteral("K_Nr"), kundenNr, QStringLiteral("K_Match"));
}

void TDataModule1::GetKundenBriefAnrede(int kundenNr, QString& text)
{
    text = StrByKey(TabLUKunden, QStringLiteral("K_Nr"), kundenNr, QStringLiteral("K_BriefAnrede"));
}

int TDataModule1::GetPersonalIdByNr(int personalNr)
{
    return IntByKey(TabPersonal, QStringLiteral("P_Nr"), personalNr, QStringLiteral("P_ID"));
}

void TDataModule1::GetZeitartText(int zeitartType, QString& text)
{
    // Emptied first, so the caller does not keep an old text if opening the table or the search
    // throws.
    text.clear();
    ScopedTableOpen open(TabZeitart);
    text = StrByKey(TabZeitart, QStringLiteral("ZA_Type"), zeitartType, QStringLiteral("ZA_Langtext"),
        QStringLiteral("???"));
}

// The list is part of the key and there is no fallback: with objId 7, an article number found only
// in the general list 0 gives 0.
int TDataModule1::GetArtikelIdByArtNo(int objId, const QString& artNo)
{
    // The values must follow the order of the field names, number before list, which is the
    // reverse of the parameter order.
    if (!TabArtLU->locate(QStringLiteral("A_ArtNo;A_ObjID"), {artNo, objId}))
        return 0;
    return FieldAsIntDef(TabArtLU, QStringLiteral("A_ID"), 0);
}

void TDataModule1::GetArtikelArtNo(int artikelId, QString& text)
{
    text = StrByKey(TabArtLU, QStringLiteral("A_ID"), artikelId, QStringLiteral("A_ArtNo"));
}

int TDataModule1::GetArtikelObjId(int artikelId)
{
    return IntByKey(TabArtLU, QStringLiteral("A_ID"), artikelId, QStringLiteral("A_ObjID"));
}

int TDataModule1::GetArtikelKostart(int artikelId)
{
    return IntByKey(TabArtLU, QStringLiteral("A_ID"), artikelId, QStringLiteral("A_Kostart"));
}

int TDataModule1::GetFremdLeistKostart(int fremdLeistId)
{
    const bool wasOpen = TabFremdLeist->isActive();
    // When opening fails, OpenTableLogged has already reported it, and the answer is the same 0 as
    // for an unknown id.
    if (!wasOpen && !OpenTableLogged(TabFremdLeist))
        return 0;
    // Closes only what this call opened, so a table already in use stays open. The guard is
    // destroyed after the return value has been computed, so the field is read before the table
    // closes.
    CloseAfter close(TabFremdLeist, !wasOpen);
    return IntByKey(TabFremdLeist, QStringLiteral("S_ID"), fremdLeistId, QStringLiteral("S_KostArt"));
}

int TDataModule1::GetTaetigKostart(int taetigId)
{
    return IntByKey(TabTaetig, QStringLiteral("T_ID"), taetigId, QStringLiteral("T_KostArt"));
}

// An id without a record, such as 0 when no record has it, yields the fixed text.
void TDataModule1::GetZahlIntervText(int zahlIntervId, QString& text)
{
    text = StrByKey(TabZahlinterv, QStringLiteral("ZI_ID"), zahlIntervId, QStringLiteral("ZI_Text"),
        QStringLiteral("Manuelle Rechnung"));
}

void TDataModule1::GetIvDefComment(int defNo, QString& text)
{
    text.clear();
    ScopedTableOpen open(TabDefYearH);
    text = StrByKey(TabDefYearH, QStringLiteral("I_DefNo"), defNo, QStringLiteral("I_Comment"));
}

// The supplier table uses the same K_ field names as the customer table, so only the table
// argument keeps the two kinds of look-up apart.
void TDataModule1::GetLieferantMatchById(int lieferantId, QString& text)
{
    text = StrByKey(TabLieferant, QStringLiteral("K_ID"), lieferantId, QStringLiteral("K_Match"));
}

void TDataModule1::GetLieferantMatch(int lieferantNr, QString& text)
{
    text = StrByKey(TabLieferant, QStringLiteral("K_Nr"), lieferantNr, QStringLiteral("K_Match"));
}

int TDataModule1::GetLieferantIdByNr(int lieferantNr)
{
    return IntByKey(TabLieferant, QStringLiteral("K_Nr"), lieferantNr, QStringLiteral("K_ID"));
}

// The text stays empty when this supplier has no entry for the article number.
void TDataModule1::GetLiefArtNo(int lieferantId, const QString& artNo, QString& text)
{
    text.clear();
    ScopedTableOpen open(TabLiefArt);
    if (TabLiefArt->locate(QStringLiteral("A_LieferantID;A_ArtNo"), {lieferantId, artNo}))
        text = FieldAsStrDef(TabLiefArt, QStringLiteral("A_LiefArtNo"), QString());
}

void TDataModule1::GetLieferscheinNr(int lieferscheinId, QString& text)
{
    text.clear();
    ScopedTableOpen open(TabLSKopf);
    text = StrByKey(TabLSKopf, QStringLiteral("R_ID"), lieferscheinId, QStringLiteral("R_Nr"));
}

// Differs from GetLieferscheinNr in that R_Buchung must be 0; a note with another value there
// gives an empty text, just like a missing one.
void TDataModule1::GetOpenLieferscheinNr(int lieferscheinId, QString& text)
{
    text.clear();
    ScopedTableOpen open(TabLSKopf);
    if (TabLSKopf->locate(QStringLiteral("R_ID"), lieferscheinId)
        && FieldAsIntDef(TabLSKopf, QStringLiteral("R_Buchung"), 0) == 0)
        text = FieldAsStrDef(TabLSKopf, QStringLiteral("R_Nr"), QString());
}

// Returns the id and number of the first row, in the table's current order, that matches object
// and type and has R_Buchung 0; without a match it returns 0 and an empty text. The scan is
// linear, so its cost grows with the number of rows.
int TDataModule1::FindOpenLieferschein(int objektNr, int lsTyp, QString& text)
{
    text.clear();
    ScopedTableOpen open(TabLSKopf);
    // Read row by row without moving; the cursor goes to the delivery note found.
    const int objekt = TabLSKopf->fieldByName(QStringLiteral("R_ObjektNr"))->index();
    const int buchung = TabLSKopf->fieldByName(QStringLiteral("R_Buchung"))->index();
    const int typ = TabLSKopf->fieldByName(QStringLiteral("R_LsTyp"))->index();
    // Null counts as 0: a row with an empty R_Buchung passes as open, and an empty R_LsTyp matches
    // lsTyp 0.
    auto intAt = [](const QVariant& v) { return v.isNull() ? 0 : v.toInt(); };
    for (int row = 0; row < TabLSKopf->rowCount(); ++row) {
        if (intAt(TabLSKopf->valueAt(row, objekt)) == objektNr && intAt(TabLSKopf->valueAt(row, buchung)) == 0
            && intAt(TabLSKopf->valueAt(row, typ)) == lsTyp) {
            // The FieldAs helpers read the current row, so the cursor must be moved here before
            // number and id are fetched.
            TabLSKopf->moveToRow(row);
            text = FieldAsStrDef(TabLSKopf, QStringLiteral("R_Nr"), QString());
            return FieldAsIntDef(TabLSKopf, QStringLiteral("R_ID"), 0);
        }
    }
    return 0;
}

// On true, TabKostart stands on the record, and the caller can read its other fields from there.
bool TDataModule1::LocateKostart(int kostartNr)
{
    return TabKostart->locate(QStringLiteral("A_Nr"), kostartNr);
}

void TDataModule1::GetVeKurz(int veId, QString& text)
{
    text = StrByKey(TabVE, QStringLiteral("VE_ID"), veId, QStringLiteral("VE_Kurz"));
}

void TDataModule1::GetVeLang(int veId, QString& text)
{
    text = StrByKey(TabVE, QStringLiteral("VE_ID"), veId, QStringLiteral("VE_Lang"));
}

bool TDataModule1::GetZahlbedDaten(
    int zahlbedId, QString& text, double& skonto1, int& tage1, double& skonto2, int& tage2, int& nettoTage)
{
    // Returns before any out parameter is written, unlike GetKundenKostenstellen, so callers must
    // check the result or preset their variables.
    if (!TabZahlbed->locate(QStringLiteral("Z_ID"), zahlbedId))
        return false;
    text = FieldAsStrDef(TabZahlbed, QStringLiteral("Z_Text"), QString());
    skonto1 = FieldAsFloatDef(TabZahlbed, QStringLiteral("Z_Skonto"), 0);
    tage1 = FieldAsIntDef(TabZahlbed, QStringLiteral("Z_Tage"), 0);
    skonto2 = FieldAsFloatDef(TabZahlbed, QStringLiteral("Z_Skonto2"), 0);
    tage2 = FieldAsIntDef(TabZahlbed, QStringLiteral("Z_Tage2"), 0);
    nettoTage = FieldAsIntDef(TabZahlbed, QStringLiteral("Z_NettoTage"), 0);
    return true;
}
