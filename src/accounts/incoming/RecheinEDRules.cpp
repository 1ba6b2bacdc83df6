/*
 * Holds the rules for filling an incoming invoice: the defaults of a new header, the supplier's
 * data, what a line may combine, and the take-over of a purchase order. A line's article must be
 * stored under the line's object, and a cost type that counts as overhead excludes an object. The
 * line setters run their checks first, then edit, write and post, and return true only when the
 * line was changed; refusals by these rules are told in a message box. TakeOverBestellung writes
 * line fields directly instead of calling the setters.
 */
#include "accounts/incoming/RecheinEDRules.h"

#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFakturaInit.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/documents/DataToolKosten.h"
#include "core/documents/Nummern.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "printforms/registry/DefaultPrintForms.h"

#include <QCoreApplication>
#include <QDate>

namespace
{

// Same value as kERFormType in RechEinPrint.h, which the editor uses for its variant picker; the
// two must stay equal.
constexpr int kERPrintFormType = 57000;

const QString kNotOfObject = QStringLiteral("Der eingegebene Artikel ist diesem Objekt nicht zugeordnet!");

// Leaves a line in insert state alone, so a line the caller has just appended is posted as that
// new line.
void EditERLine(Table& lines)
{
    if (lines.state() != dsEdit && lines.state() != dsInsert)
        lines.edit();
}

} // namespace

// A configured default wins; a result of 0 or less falls back to DefaultVariantOf for the form
// type.
int ERDefaultPrintForm()
{
    const int variant = DefaultPrintForm(kERPrintFormType);
    return variant > 0 ? variant : DefaultVariantOf(kERPrintFormType);
}

// Only sets fields: the header must already be in edit or insert state, and posting is left to the
// caller. Number, R_Jahr, R_Monat and the three dates all derive from the one date passed in, so
// they agree even when the window is opened around midnight.
void InitERHeader(Table& h, const QDate& today)
{
    using namespace RowValue;
    const int year = today.year();
    const int month = today.month();
    SetStr(h, "R_Nr",
        FormatDocNumberOrDraft(NrKindEingangsRechnung, NextFreeDocNumber(NrKindEingangsRechnung, year, month),
            year, month, false));
    Clear(h, "E_LiefRgNr");
    for (const char* f : {"R_DatumDruck", "R_DatumErstell", "R_DatumEingang"})
        SetDate(h, f, today);
    SetInt(h, "R_Jahr", year);
    SetInt(h, "R_Monat", month);
    SetInt(h, "R_PrintFormNo", ERDefaultPrintForm());
    for (const char* f : {"R_Anzpos", "R_KundenNr", "R_FKontoNr", "R_ZahlBedID", "R_ZahlBedTage",
             "R_ZahlBedTage2", "R_ZahlBedNettoTage"})
        SetInt(h, f, 0);
    for (const char* f : {"R_Netto", "R_Netto0", "R_Netto1", "R_Netto2", "R_Brutto", "R_Mwst", "R_Mwst0",
             "R_Mwst1", "R_Mwst2", "R_ZahlBedSkonto", "R_ZahlBedSkonto2"})
        SetFloat(h, f, 0);
    Set(h, "R_Selected", false);
    for (const char* f : {"R_ZahlBed", "R_KMatch"})
        Clear(h, f);
}

// Leaves the header in edit state without posting, so the caller has to post.
void ApplyLieferantToER(Table& header, int lieferantNr)
{
    TFakturaInitRec rec;
    // Cleared first, so that nothing undefined reaches the header from fields the supplier does
    // not fill.
    ClearFakturaInitRec(rec);
    FillFakturaInitFromLieferant(lieferantNr, rec);
    EnsureEditState(&header);
    RowValue::SetInt(header, "R_KundenNr", lieferantNr);
    // The supplier's search key comes in the record's object slot.
    RowValue::SetStr(header, "R_KMatch", rec.OMatch);
    ApplyFakturaInitZahlbed(header, rec, true);
}

// Number and object must both match. If "A100" is stored only under object 12, the call with 12
// gives its A_ID and the call with object 0 gives 0. Callers take 0 as not found.
int ERArticleOfObject(int objektId, const QString& artNo)
{
    if (artNo.isEmpty())
        return 0;
    Table art(kTuloDB, QStringLiteral("Artikel.DB"));
    if (!OpenFirstStoredRow(art, {QStringLiteral("A_ArtNo"), QStringLiteral("A_ObjID")}, {artNo, objektId}))
        return 0;
    return RowValue::Int(art, "A_ID");
}

// Takes the object's number, whereas the line stores its id. Number 0 stands for no object. An
// unchanged object returns false without a message.
bool SetERLineObject(Table& lines, int objektNr)
{
    const int kostart = RowValue::Int(lines, "S_KostArt");
    if (RowValue::Int(lines, "S_ObjID") == 0 && kostart != 0 && IsPersonalKostart(kostart)) {
        ShowErrorBox(QStringLiteral("Sie haben die Position als Gemeinkosten deklariert und\rkönnen ihr "
                                    "daher kein Objekt zuordnen!"));
        return false;
    }
    const int objektId = objektNr != 0 && DataModule1 ? DataModule1->GetObjektIdByNr(objektNr) : 0;
    if (objektId == RowValue::Int(lines, "S_ObjID"))
        return false;
    const QString artNo = RowValue::Str(lines, "S_ArtNo");
    int artikelId = 0;
    if (!artNo.isEmpty()) {
        // The same article number has a different A_ID under another object, so it is looked up
        // again under the new one and S_MatID is written along with S_ObjID. Without an article
        // S_MatID becomes 0.
        artikelId = ERArticleOfObject(objektId, artNo);
        if (artikelId == 0) {
            ShowErrorBox(kNotOfObject);
            return false;
        }
    }
    EditERLine(lines);
    RowValue::SetInt(lines, "S_ObjID", objektId);
    RowValue::SetInt(lines, "S_MatID", artikelId);
    lines.post();
    return true;
}

bool SetERLineKostart(Table& lines, int kostart)
{
    // Has to stay the first check: pickKostart passes 0 just to get this message, and the next
    // check would drop 0 silently.
    if (!RowValue::Str(lines, "S_ArtNo").isEmpty()) {
        ShowErrorBox(QStringLiteral("Die Kostenart kann nur für Fremdleistungen eingegeben werden!"));
        return false;
    }
    // 0 does not clear the cost type here; ClearERLineKostart does that after asking.
    if (kostart == RowValue::Int(lines, "S_KostArt") || kostart == 0)
        return false;
    if (RowValue::Int(lines, "S_ObjID") != 0 && IsPersonalKostart(kostart)) {
        ShowErrorBox(QStringLiteral("Sie haben der Position bereits ein Objekt zugeordnet und\rkönnen es "
                                    "daher nicht mehr als Gemeinkosten deklarieren!"));
        return false;
    }
    EditERLine(lines);
    RowValue::SetInt(lines, "S_KostArt", kostart);
    lines.post();
    return true;
}

bool SetERLineArticle(Table& lines, const QString& artNo)
{
    if (artNo.isEmpty() || artNo == RowValue::Str(lines, "S_ArtNo"))
        return false;
    // A line without an object looks for the article under object 0.
    const int artikelId = ERArticleOfObject(RowValue::Int(lines, "S_ObjID"), artNo);
    if (artikelId == 0) {
        ShowErrorBox(kNotOfObject);
        return false;
    }
    EditERLine(lines);
    RowValue::SetStr(lines, "S_ArtNo", artNo);
    RowValue::SetInt(lines, "S_MatID", artikelId);
    lines.post();
    return true;
}

// Expects a current line, which the menu handler checks beforehand. S_FremdID is reset together
// with the assignment, as in ClearERLineKostart.
bool ClearERLineObject(Table& lines)
{
    if (!AskYesNo(QStringLiteral("Möchten Sie die Objektzuordnung wirklich aufheben?")))
        return false;
    EditERLine(lines);
    RowValue::SetInt(lines, "S_ObjID", 0);
    RowValue::SetInt(lines, "S_FremdID", 0);
    lines.post();
    return true;
}

bool ClearERLineKostart(Table& lines)
{
    if (!AskYesNo(QStringLiteral("Möchten Sie die Zuordnung der Kostenart wirklich aufheben?")))
        return false;
    EditERLine(lines);
    RowValue::SetInt(lines, "S_KostArt", 0);
    RowValue::SetInt(lines, "S_FremdID", 0);
    lines.post();
    return true;
}

namespace
{

// The fields every taken-over line gets from its order line.
void FillFromOrderLine(Table& l, const Table& order, int bestKopfId, double open)
{
    RowValue::SetStr(l, "S_LiefArtNr", RowValue::Str(order, "S_LArtNr"));
    RowValue::SetStr(l, "S_MengBez", RowValue::Str(order, "S_MengBez"));
    RowValue::SetStr(l, "S_Text", RowValue::Str(order, "S_Text"));
    RowValue::SetStr(l, "S_Kurztext", RowValue::Str(order, "S_Kurztext"));
    RowValue::SetInt(l, "S_Origin", 14);
    RowValue::SetInt(l, "S_BestKopfID", bestKopfId);
    // Together with S_BestKopfID this ties the invoice line to the order line it came from.
    RowValue::SetInt(l, "S_BestSatzID", RowValue::Int(order, "S_ID"));
    RowValue::SetFloat(l, "S_Menge", open);
    // The net amount covers only the open quantity: 10 ordered, 4 delivered and a unit price of
    // 2.50 give 6 * 2.50 = 15.00.
    RowValue::SetMoney(l, "S_Netto", open * RowValue::Float(order, "S_EPreis"));
}

void CancelTakeOverLine(Table& l)
{
    if (l.state() == dsInsert || l.state() == dsEdit)
        l.cancel();
}

} // namespace

// Returns the number of lines added, 0 when nothing was open, or -1 when the order does not exist.
// Each line is posted as it is made, so lines added before an early end remain.
int TakeOverBestellung(Table& header, Table& lines, int bestKopfId)
{
    Table order(kTuloDB, QStringLiteral("Bestkopf.DB"));
    if (bestKopfId == 0 || !OpenFirstStoredRow(order, {QStringLiteral("R_ID")}, {bestKopfId})) {
        ShowErrorBox(QStringLiteral("Datenbank-Eintrag nicht gefunden!"));
        return -1;
    }
    // The order's account fills only an empty field; one already in the invoice is kept.
    if (RowValue::Int(header, "R_FibuKonto2") == 0) {
        EnsureEditState(&header);
        RowValue::SetInt(header, "R_FibuKonto2", RowValue::Int(order, "R_FibuKonto2"));
        header.post();
    }
    // Ends a pending line edit before new lines are appended.
    lines.checkBrowseMode();
    Table orderLines(kTuloDB, QStringLiteral("BestSatz.DB"));
    orderLines.setIndexFieldNames(QStringLiteral("S_Ref"));
    orderLines.open();
    orderLines.setRange({bestKopfId}, {bestKopfId});
    Table objectRows(kTuloDB, QStringLiteral("BestObj.DB"));
    objectRows.setIndexFieldNames(QStringLiteral("BO_Ref"));
    objectRows.open();
    int taken = 0;
    for (orderLines.first(); !orderLines.eof(); orderLines.next()) {
        const int orderLineId = RowValue::Int(orderLines, "S_ID");
        // One table object serves all order lines: the range is moved to the rows whose BO_Ref is
        // the current S_ID.
        objectRows.setRange({orderLineId}, {orderLineId});
        // Without object rows the order line becomes a single invoice line with a cost type and no
        // object.
        if (objectRows.isEmpty()) {
            const double open
                = RowValue::Float(orderLines, "S_Menge") - RowValue::Float(orderLines, "S_LieferMenge");
            if (open == 0)
                continue;
            lines.append();
            RowValue::SetInt(lines, "S_KostArt", RowValue::Int(orderLines, "S_KostenKonto"));
            FillFromOrderLine(lines, orderLines, bestKopfId, open);
            RowValue::SetFloat(lines, "S_Mwst", RowValue::Float(orderLines, "S_Mwst"));
            lines.post();
            ++taken;
            continue;
        }
        // Each object row with an open quantity becomes its own line. With 5 and 3 ordered for two
        // objects and 5 and 1 delivered, the first is skipped and the second gives a line of 2.
        for (objectRows.first(); !objectRows.eof(); objectRows.next()) {
            const double open
                = RowValue::Float(objectRows, "BO_BestMenge") - RowValue::Float(objectRows, "BO_Liefermenge");
            if (open == 0)
                continue;
            lines.append();
            try {
                // The object goes in before the article, because the article is checked against
                // it.
                RowValue::SetInt(lines, "S_ObjID", RowValue::Int(objectRows, "BO_ObjID"));
                RowValue::SetStr(lines, "S_ArtNo", RowValue::Str(orderLines, "S_ArtNr"));
            } catch (const EAbort&) {
                // The article is not the object's: the take-over ends here (the rule told it).
                CancelTakeOverLine(lines);
                return taken;
            }
            // Read after object and article are set: only a line still without an article id takes
            // cost type and VAT rate from the order.
            if (RowValue::Int(lines, "S_MatID") == 0) {
                RowValue::SetInt(lines, "S_KostArt", RowValue::Int(orderLines, "S_KostenKonto"));
                RowValue::SetFloat(lines, "S_Mwst", RowValue::Float(orderLines, "S_Mwst"));
            }
            FillFromOrderLine(lines, orderLines, bestKopfId, open);
            lines.post();
            ++taken;
            // Lets the window repaint during a long take-over but holds back user input, so no
            // other command can start in the middle of the loop.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    return taken;
}
