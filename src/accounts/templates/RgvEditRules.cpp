/*
 * Fills and guards the header and line rows of invoice templates without any widget. The two
 * install functions hang handlers on tables: the header's supply a key for a new row and retry a
 * colliding one, the line's supply defaults, recalculate and refuse an invalid S_Rechmode. The
 * fill functions turn an article, a service or a whole other document into template lines, and
 * their field writes run through those same handlers. RgvLineRuleState ties both sides together:
 * its flags tell the handlers when a write comes from defaults or a copy and must not be
 * calculated or checked. DataModule1 has to exist before line rules are installed or articles and
 * documents are taken over.
 */
#include "accounts/templates/RgvEditRules.h"

#include "accounts/docframe/DocumentLineFill.h"
#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/MwstLookup.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DMFakturaLineCopy.h"
#include "core/documents/DataTool.h"
#include "core/documents/DataToolKosten.h"
#include "core/documents/DsTools.h"
#include "core/documents/Nummern.h"
#include "core/documents/PosNr.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/DataModuleRulesDocLines.h"
#include "core/rules/DocHeaderTotals.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "printforms/registry/PrintFormRegistry.h"

#include <QScopeGuard>

using RowValue::Clear;
using RowValue::Int;
using RowValue::SetFloat;
using RowValue::SetInt;
using RowValue::SetStr;
using RowValue::Str;

namespace
{

// The counter starts at 0, so the error handler grants a retry at counts 0 to 4 and declines at 5.
constexpr int kRgvMaxPostRetries = 5;

// Number, interval, print form and planned dates are not listed, so a template keeps its own
// values for them when it takes over a document's header.
const char* const kRgvHeaderTakeOverFields[] = {"R_ObjektNr", "R_OMatch", "R_OName1", "R_OName2", "R_OName3",
    "R_OStrasse", "R_OPlz", "R_OOrt", "R_KundenNr", "R_KMatch", "R_Kname1", "R_Kname2", "R_Kname3",
    "R_KStrasse", "R_KPlz", "R_KOrt", "R_ZahlBedID", "R_ZahlBed", "R_ZahlBedSkonto", "R_ZahlBedSkonto2",
    "R_ZahlBedTage", "R_ZahlBedTage2", "R_ZahlBedNettoTage", "R_KFID", "R_AutoLS", "R_Creator", "R_Betreuer",
    "R_Ausgesetzt", "R_KopfText", "R_FussText", "R_VorspannText", "R_NachspannText", "R_Memo",
    "R_SammelRgText", "R_AnrID0", "R_AnrID1", "R_AnrID2", "R_AdrZweck0", "R_AdrZweck1"};

// A freshly appended row is already in insert state and must stay there, so edit() is called just
// for a row that is in neither state.
void RgvEnsureEditing(Table& t)
{
    if (t.state() != dsEdit && t.state() != dsInsert)
        t.edit();
}

// An id of 0 counts as not found without touching the table; otherwise the cursor stands on the
// row when this returns true.
bool RgvLocateById(Table& t, const char* keyField, int id)
{
    return id != 0 && OpenFirstStoredRow(t, {QString::fromLatin1(keyField)}, {id});
}

// While the new-line defaults are written, the change handlers would calculate from a half-filled
// row, so the calculation waits until filling is over.
void RgvLineCalc(const RgvLineRuleState& state, Table& lines, Table& header)
{
    if (!state.filling)
        CalcDocLine(lines, header);
}

} // namespace

// Writes fields without posting and leaves R_ID alone, because the onNewRecord handler has already
// assigned it. The caller must have the row in insert or edit state.
void InitRgvHeader(Table& h)
{
    for (const char* f : {"R_Jahr", "R_Monat", "R_ObjektNr", "R_KundenNr", "R_FibuKonto2", "R_Buchung",
             "R_Drucke", "R_Intervall", "R_FormNr", "R_Anzpos", "R_ZahlBedID", "R_ZahlBedTage",
             "R_ZahlBedTage2", "R_ZahlBedNettoTage", "R_KFID", "R_Creator"})
        SetInt(h, f, 0);
    for (const char* f : {"R_Netto", "R_Netto0", "R_Netto1", "R_Netto2", "R_Brutto", "R_Mwst", "R_Mwst0",
             "R_Mwst1", "R_Mwst2"})
        RowValue::SetMoney(h, f, 0);
    SetFloat(h, "R_ZahlBedSkonto", 0);
    SetFloat(h, "R_ZahlBedSkonto2", 0);
    for (const char* f :
        {"R_Nr", "R_OMatch", "R_OName1", "R_OName2", "R_OName3", "R_OStrasse", "R_OPlz", "R_OOrt", "R_KMatch",
            "R_Kname1", "R_Kname2", "R_Kname3", "R_KStrasse", "R_KPlz", "R_KOrt", "R_PlanDatum",
            "R_DatumDruck", "R_DatumErstell", "R_ZahlBed", "R_Betreuer", "R_ZeitraumTxt", "R_Buchtext",
            "R_KopfText", "R_FussText", "R_VorspannText", "R_NachspannText", "R_Memo", "R_SammelRgText"})
        Clear(h, f);
    SetInt(h, "R_RgState", 2);
    SetInt(h, "R_PrintFormNo", DefaultDocumentPrintForm(NrKindRechnung));
    for (const char* f : {"R_Selected", "R_AutoLS", "R_LeerrechnungErlaubt", "R_Ausgesetzt"})
        RowValue::Set(h, f, false);
    // The name must belong to the interval number stored beside it, so it is looked up for 0, the
    // value R_Intervall was given above.
    QString comment;
    if (DataModule1)
        DataModule1->GetIvDefComment(0, comment);
    SetStr(h, "R_IVname", comment);
}

void InstallRgvHeaderRules(Table& header)
{
    // Shared ownership keeps the counter alive after this function returns, since the beforePost
    // and onPostError handlers both hold it.
    auto retries = std::make_shared<int>(0);
    auto fresh = [](Table& t) {
        SetNextFreeID(t, QStringLiteral("R_ID"));
        for (const char* f : {"R_AutoLS", "R_Ausgesetzt", "R_LeerrechnungErlaubt"})
            RowValue::Set(t, f, false);
    };
    ChainHandler(header.onNewRecord, fresh);
    ChainHandler(header.beforePost, [retries](Table&) { *retries = 0; });
    // Another session may take the new id meanwhile; an existing template keeps its id.
    ChainHandler(
        header.onPostError, [retries, fresh](Table& t, const EDatabaseError& e, TDataAction& action) {
            // Anything but a key collision on a new row leaves the action as it came, so other
            // errors take their usual way. The same holds once the retries are used up.
            if (t.state() != dsInsert || e.code() != DbErrorCode::KeyViolation
                || *retries >= kRgvMaxPostRetries)
                return;
            ++*retries;
            fresh(t);
            action = daRetry;
        });
}

// The handlers keep a plain pointer to the state and the address of the header, so the caller must
// hold the returned pointer and the header for as long as the line table can fire them.
std::shared_ptr<RgvLineRuleState> InstallRgvLineRules(Table& lines, Table& header)
{
    auto state = std::make_shared<RgvLineRuleState>();
    Table* h = &header;
    RgvLineRuleState* s = state.get();
    ChainHandler(lines.beforeInsert, [](Table& t) { CommonBeforeInsert(t); });
    ChainHandler(lines.onNewRecord, [s](Table& t) {
        s->filling = true;
        // The guard clears the flag even when a default cannot be written; a flag left set would
        // switch off calculation and mode checks for later edits.
        auto done = qScopeGuard([s] { s->filling = false; });
        SetNewLineIdAndPosNr(t);
        SetInt(t, "S_PosTyp", PosTypManuell);
        for (const char* f : {"S_Quelle", "S_MatID", "S_RefID", "S_Origin", "S_PosArt", "S_ProvisID",
                 "S_ErloesKonto", "S_Rechmode"})
            SetInt(t, f, 0);
        SetFloat(t, "S_Menge", 1.0);
        for (const char* f : {"S_EPreis", "S_MwstBetrag", "S_Netto", "S_Brutto"})
            RowValue::SetMoney(t, f, 0);
        for (const char* f : {"S_MengBez", "S_MwstKz", "S_SrcNr", "S_Kurztext", "S_Text"})
            Clear(t, f);
        SetFloat(t, "S_Mwst", GetDefaultMwstSatz());
        SetStr(t, "S_QuellNr", QStringLiteral("manuell"));
    });
    Field* posNr = lines.fieldByName(QStringLiteral("S_PosNr"));
    posNr->onGetText = [](Field& f, QString& text, bool display) { CommonS_PosNrGetText(f, text, display); };
    ChainHandler(posNr->onChange, [](Field& f) { CommonS_PosNrChange(f); });
    for (const char* name : {"S_Menge", "S_EPreis", "S_MwstKz"})
        ChainHandler(lines.fieldByName(QString::fromLatin1(name))->onChange,
            [s, h](Field& f) { RgvLineCalc(*s, *f.dataSet(), *h); });
    // A changed position kind first clears what an unpriced line may not carry and then renews the
    // header totals, so the totals are built from the cleared line.
    ChainHandler(lines.fieldByName(QStringLiteral("S_PosArt"))->onChange, [s, h](Field& f) {
        if (s->filling)
            return;
        ClearUnpricedLine(*f.dataSet(), f.asInteger());
        CalcDocTotalsKeepLines(*f.dataSet(), *h);
    });
    // The check runs before the value is accepted. A line number that is not numeric converts to
    // 0, which refuses mode 2. EAbort stops the change after the message has been shown.
    ChainHandler(lines.fieldByName(QStringLiteral("S_Rechmode"))->onValidate, [s, h](Field& f) {
        if (s->filling || s->copying)
            return;
        Table& t = *f.dataSet();
        if (RgvRechmodeAllowed(f.asInteger(), Int(t, "S_PosTyp", PosTypManuell), Int(*h, "R_ObjektNr"),
                Str(t, "S_SrcNr").trimmed().toInt()))
            return;
        ShowErrorBox(RgvRechmodeRefusedText());
        throw EAbort();
    });
    AttachLineTotals(*DataModule1, &lines, h);
    return state;
}

// Modes 0 and 1 pass without a lookup. Mode 2 on a manual line fails at once, and so does a
// service number of 0; for a numbered service line the lookup at the object decides.
bool RgvRechmodeAllowed(int rechmode, int posTyp, int objektNr, int taetigNr)
{
    if (rechmode < RgvRechmodeTaetigkeit)
        return true;
    return posTyp == PosTypTaetig && taetigNr != 0 && GetObjTaetigID(objektNr, taetigNr) != 0;
}

QString RgvRechmodeRefusedText()
{
    return QStringLiteral("Ungültiger Berechnungsmodus!\rBerechnung nach Tätigkeitshäufigkeit ist nur "
                          "möglich\rfür beim Objekt definierte Tätigkeiten!");
}

// A missing article returns before the line enters edit state. Source fields are set first because
// the revenue account fallback reads the line.
bool FillRgvLineFromArticle(Table& l, int artikelId)
{
    TDataModule1& dm = *DataModule1;
    Table a(QStringLiteral("TuloDB"), QStringLiteral("Artikel.DB"));
    if (!RgvLocateById(a, "A_ID", artikelId)) {
        ShowErrorBox(QStringLiteral("Datenbank-Eintrag nicht gefunden!"));
        return false;
    }
    RgvEnsureEditing(l);
    SetArticleLineSource(l, a, artikelId);
    const int kostart = dm.GetArtikelKostart(artikelId);
    // An account found for the article wins; 0 means it has none, and the account is then derived
    // from the line.
    SetInt(l, "S_ErloesKonto", kostart != 0 ? kostart : GetLineErloesKonto(dm, l, 0));
    SetArticleLineTexts(dm, l, a);
    RowValue::SetMoney(l, "S_EPreis", RowValue::Float(a, "A_Preis1"));
    // A null key becomes DefaultMwstKz, while a stored 0 is kept as a real key. The price is
    // already in place, so the calculation triggered by this write sees both values.
    SetInt(l, "S_MwstKz", RowValue::IsNull(a, "A_Mwst") ? DefaultMwstKz : Int(a, "A_Mwst"));
    return true;
}

bool FillRgvLineFromService(Table& l, const Table& header, int taetigId)
{
    Table t(QStringLiteral("TuloDB"), QStringLiteral("Taetig.DB"));
    if (!RgvLocateById(t, "T_ID", taetigId)) {
        ShowErrorBox(QStringLiteral("Datenbank-Eintrag nicht gefunden!"));
        return false;
    }
    // The mode is checked against the line as it is, before it becomes a service line.
    if (!RgvRechmodeAllowed(Int(l, "S_Rechmode"), Int(l, "S_PosTyp", PosTypManuell),
            Int(header, "R_ObjektNr"), Int(t, "T_Nr"))) {
        ShowErrorBox(RgvRechmodeRefusedText());
        return false;
    }
    // Both refusals have returned by now, so a rejected service leaves the line and its edit state
    // untouched.
    RgvEnsureEditing(l);
    SetServiceLineSource(l, t, taetigId);
    return true;
}

// Finds the source by its number, completes the header if it has no object, then copies the lines
// in one transaction and recalculates once. A template that already has an object keeps its header
// fields.
int TakeOverIntoRgv(Table& h, Table& l, RgvLineRuleState& rules, int docKind, const QString& nr)
{
    TDataModule1& dm = *DataModule1;
    const QString database = DocKindDatabase(docKind);
    Table sourceHeader(database, DocKindKopfTable(docKind));
    if (nr.isEmpty() || !OpenFirstStoredRow(sourceHeader, {QStringLiteral("R_Nr")}, {nr}))
        return -1;
    const int sourceId = Int(sourceHeader, "R_ID");
    l.checkBrowseMode();
    if (Int(h, "R_ObjektNr") == 0) {
        RgvEnsureEditing(h);
        for (const char* name : kRgvHeaderTakeOverFields) {
            const QString fieldName = QString::fromLatin1(name);
            const Field* from = sourceHeader.findField(fieldName);
            Field* to = h.findField(fieldName);
            // Fields absent on either side and empty source values are skipped, so they do not
            // wipe out what the template already holds.
            if (!from || !to || from->isNull() || from->asString().isEmpty())
                continue;
            to->setValue(from->value());
        }
        // Posted before the transaction below begins, so the header data is stored apart from the
        // line copies, and R_ID is read from a stored row.
        h.post();
    }
    const int templateId = Int(h, "R_ID");
    // One transaction: the copies follow the lines stored by then, also another workstation's.
    Transaction tx(l.database());
    // If the last stored main position is 4, CopyDocLine receives 4 as its offset, which keeps the
    // new lines behind the present ones.
    const int offset = StoredLastMainPosNr(l, templateId);
    Table source(database, DocKindSatzTable(docKind));
    source.setIndexName(QStringLiteral("S_IRef"));
    source.open();
    source.setRange({sourceId}, {sourceId});
    int taken = 0;
    {
        // Totals once at the end, not after every copied line.
        const LineCalcLockScope calcLock(dm);
        for (source.first(); !source.eof(); source.next()) {
            rules.copying = true;
            auto copied = qScopeGuard([&rules] { rules.copying = false; });
            // A refused copy ends the loop; the lines posted before it are still committed and
            // counted.
            if (!CopyDocLine(source, l, offset, templateId))
                break;
            SetInt(l, "S_Rechmode", RgvRechmodeOhne);
            l.post();
            ++taken;
        }
    }
    tx.commit();
    if (taken == 0) {
        ShowErrorBox(QStringLiteral("Es wurden keine gültigen Datensätze gefunden!"));
        return 0;
    }
    // The cursor must see the committed lines before the totals are summed; checkBrowseMode then
    // settles the header edit that carries them.
    l.refresh();
    CalcDocTotalsKeepLines(l, h);
    h.checkBrowseMode();
    return taken;
}
