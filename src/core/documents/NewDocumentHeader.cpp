/*
 * Fills the fields of a header that the caller has already put into an editable state; neither
 * function posts. The number is drawn first, and its counter has advanced even if the header is
 * later discarded.
 */
#include "core/documents/NewDocumentHeader.h"

#include "core/data/RowValues.h"
#include "core/documents/Nummern.h"
#include "platform/db/table/Table.h"

#include <QDate>

int InitNumberedDocumentHeader(Table& h, int numberKind, int printForm)
{
    // The date is read once, so number, year, month and both dates agree even when midnight passes
    // during the call.
    const QDate today = QDate::currentDate();
    const int number = NextFreeDocNumber(numberKind, today.year(), today.month());
    // With false as the last argument the company's mask applies to every kind, never the draft
    // form.
    RowValue::SetStr(
        h, "R_Nr", FormatDocNumberOrDraft(numberKind, number, today.year(), today.month(), false));
    RowValue::SetInt(h, "R_Creator", 1);
    RowValue::SetInt(h, "R_Jahr", today.year());
    RowValue::SetInt(h, "R_Monat", today.month());
    RowValue::SetDate(h, "R_DatumErstell", today);
    RowValue::SetDate(h, "R_DatumDruck", today);
    RowValue::SetInt(h, "R_Drucke", 0);
    RowValue::SetInt(h, "R_PrintFormNo", printForm);
    for (const char* f : {"R_KundenNr", "R_Anzpos", "R_KFID"})
        RowValue::SetInt(h, f, 0);
    for (const char* f : {"R_Netto", "R_Netto0", "R_Netto1", "R_Netto2", "R_Brutto", "R_Mwst", "R_Mwst0",
             "R_Mwst1", "R_Mwst2"})
        RowValue::SetFloat(h, f, 0);
    RowValue::Set(h, "R_Selected", false);
    // Texts become null, whereas the counts and amounts above become 0 and can be added to at
    // once.
    for (const char* f :
        {"R_KopfText", "R_FussText", "R_KMatch", "R_Kname1", "R_Kname2", "R_Kname3", "R_KPlz", "R_KOrt",
            "R_KStrasse", "R_OMatch", "R_OName1", "R_OName2", "R_OName3", "R_OPlz", "R_OOrt", "R_OStrasse"})
        RowValue::Clear(h, f);
    return number;
}

// InitNumberedDocumentHeader leaves these fields alone, so a header that has them needs this call
// as well.
void ClearObjectAndPaymentTerms(Table& h)
{
    for (const char* f :
        {"R_ObjektNr", "R_ZahlBedID", "R_ZahlBedTage", "R_ZahlBedTage2", "R_ZahlBedNettoTage"})
        RowValue::SetInt(h, f, 0);
    for (const char* f : {"R_ZahlBedSkonto", "R_ZahlBedSkonto2"})
        RowValue::SetFloat(h, f, 0);
    RowValue::Clear(h, "R_ZahlBed");
}
