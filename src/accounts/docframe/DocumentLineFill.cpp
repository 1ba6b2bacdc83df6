/*
 * Fills document lines from master data or from the lines of another document. The three
 * single-line fills open one source row by id and return false before touching the target when
 * there is none; otherwise they put the line into edit state, write its fields and post it. The
 * bulk takeover walks the lines of a source document and posts one copy for each line it accepts,
 * inside a single transaction. Fields that only some line tables have are looked up by name before
 * they are written, so one routine serves several document kinds.
 */
#include "accounts/docframe/DocumentLineFill.h"

#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DMFakturaLineCopy.h"
#include "core/documents/DataToolKosten.h"
#include "core/documents/DsTools.h"
#include "core/documents/PosNr.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

namespace
{

using RowValue::Int;
using RowValue::SetInt;
using RowValue::SetStr;
using RowValue::Str;

// A table of the working database positioned on the row with that id; false when absent.
bool OpenLineFillSource(Table& t, const char* keyField, int id)
{
    // An id of 0 means no source and returns before the table is queried.
    return id != 0 && OpenFirstStoredRow(t, {QString::fromLatin1(keyField)}, {id});
}

// The billing fields (source, revenue account) exist on invoice-like lines only; quotation and
// order lines have none of them.
bool HasLineField(const Table& t, const char* name)
{
    return t.findField(QString::fromLatin1(name)) != nullptr;
}

} // namespace

// A line already being edited or inserted is kept as it is, so a caller that has just appended a
// row gets that row filled. Otherwise the current row is edited, and only an empty table gets a
// new one.
void DocLineEditState(Table& lines)
{
    if (lines.state() == dsEdit || lines.state() == dsInsert)
        return;
    if (lines.isEmpty())
        lines.append();
    else
        lines.edit();
}

void SetArticleLineSource(Table& l, const Table& a, int artikelId)
{
    SetInt(l, "S_Origin", 3);
    SetInt(l, "S_PosTyp", PosTypArtikel);
    SetInt(l, "S_MatID", artikelId);
    SetStr(l, "S_SrcNr", Str(a, "A_ArtNo"));
}

void SetArticleLineTexts(TDataModule1& dm, Table& l, const Table& a)
{
    SetStr(l, "S_Kurztext", Str(a, "A_Bezeich1"));
    const QString text = Str(a, "A_Beschreibung");
    // An article without a description gets its short name as the long text too, so S_Text is
    // blank only if both are.
    SetStr(l, "S_Text", text.isEmpty() ? Str(a, "A_Bezeich1") : text);
    QString unit;
    dm.GetVeKurz(Int(a, "A_VerpackEinheit"), unit);
    SetStr(l, "S_MengBez", unit);
}

void SetServiceLineSource(Table& l, const Table& t, int taetigId)
{
    SetInt(l, "S_Origin", 8);
    SetInt(l, "S_PosTyp", PosTypTaetig);
    SetInt(l, "S_MatID", taetigId);
    SetStr(l, "S_SrcNr", QString::number(Int(t, "T_Nr")));
    SetStr(l, "S_Kurztext", Str(t, "T_Match"));
    SetStr(l, "S_MengBez", Str(t, "T_BasisEinheit"));
    SetStr(l, "S_Text", Str(t, "T_TextTour"));
}

bool FillDocLineFromArticle(TDataModule1& dm, Table& l, int artikelId)
{
    Table a(kTuloDB, QStringLiteral("Artikel.DB"));
    if (!OpenLineFillSource(a, "A_ID", artikelId))
        return false;
    DocLineEditState(l);
    SetArticleLineSource(l, a, artikelId);
    if (HasLineField(l, "S_Quelle")) {
        SetInt(l, "S_RefID", 0);
        SetInt(l, "S_Quelle", 0);
        SetStr(l, "S_QuellNr", QStringLiteral("manuell"));
    }
    // By now the line carries its S_PosTyp and S_MatID, and it is handed to the account lookup in
    // that state.
    if (HasLineField(l, "S_ErloesKonto"))
        SetInt(l, "S_ErloesKonto", GetLineErloesKonto(dm, l, dm.GetArtikelKostart(artikelId)));
    SetArticleLineTexts(dm, l, a);
    RowValue::SetMoney(l, "S_EPreis", RowValue::Float(a, "A_Preis1"));
    // Only a null tax code becomes 1; a stored 0 is kept as 0.
    SetInt(l, "S_MwstKz", RowValue::IsNull(a, "A_Mwst") ? 1 : Int(a, "A_Mwst"));
    l.post();
    return true;
}

// Unlike the article fill, the tax code comes from the caller and not from the source row.
bool FillDocLineFromService(TDataModule1& dm, Table& l, int taetigId, int mwstKz)
{
    Table t(kTuloDB, QStringLiteral("Taetig.DB"));
    if (!OpenLineFillSource(t, "T_ID", taetigId))
        return false;
    DocLineEditState(l);
    SetServiceLineSource(l, t, taetigId);
    if (HasLineField(l, "S_ErloesKonto"))
        SetInt(l, "S_ErloesKonto", GetLineErloesKonto(dm, l, Int(t, "T_KostArt")));
    RowValue::SetMoney(l, "S_EPreis", RowValue::Float(t, "T_BasisPreis"));
    SetInt(l, "S_MwstKz", mwstKz);
    l.post();
    return true;
}

bool FillDocLineFromBoughtIn(TDataModule1& dm, Table& l, int fremdLeistId, bool lockCalc)
{
    Table f(kTuloDB, QStringLiteral("Fremdlst.DB"));
    if (!OpenLineFillSource(f, "S_ID", fremdLeistId))
        return false;
    // Lives until the function returns, so it still holds during the post.
    const LineCalcLockScope calcLock(dm, lockCalc);
    DocLineEditState(l);
    const QList<Field*>& fields = f.fields();
    // Copies by matching field name, starting at the second field. Null source values are skipped,
    // so an edited line keeps what it had there.
    for (int i = 1; i < fields.size(); ++i) {
        const Field* from = fields[i];
        Field* to = l.findField(from->fieldName());
        if (!from->isNull() && to && to->fieldNo() > 0)
            to->setValue(from->value());
    }
    if (HasLineField(l, "S_ErloesKonto"))
        SetInt(l, "S_ErloesKonto", GetLineErloesKonto(dm, l, Int(f, "S_KostArt")));
    // Set after the copy loop, so these values win over same-named fields brought across from the
    // source row.
    SetInt(l, "S_PosTyp", PosTypFremdleistung);
    SetInt(l, "S_Origin", 13);
    SetInt(l, "S_Quelle", 5);
    SetStr(l, "S_QuellNr", Str(f, "R_Nr"));
    SetStr(l, "S_SrcNr", Str(f, "S_LiefArtNr"));
    SetInt(l, "S_RefID", fremdLeistId);
    l.post();
    return true;
}

int TakeOverDocLines(TDataModule1& dm, Table& l, int docId, int docKind, int sourceId, const QString& nr,
    const std::function<int(int docKind)>& quelleOf, bool resetDelivered)
{
    l.checkBrowseMode();
    const int shown = LastMainPosNr(l);
    // The open quantities are read, and the source lines' delivered quantities raised by the
    // posts, in one transaction: two documents taking the same source at once cannot both take
    // what is open. The copies follow the lines stored by then.
    Transaction tx(l.database());
    const int offset = StoredLastMainPosNr(l, docId);
    Table source(DocKindDatabase(docKind), DocKindSatzTable(docKind));
    source.setIndexName(QStringLiteral("S_IRef"));
    source.open();
    source.setRange({sourceId}, {sourceId});
    const bool partial = docKind == DocKindAuftrag || docKind == DocKindLieferschein;
    // Without a callback this stays -1, and S_Quelle is then not written here.
    const int quelle = quelleOf ? quelleOf(docKind) : -1;
    int taken = 0;
    const LineCalcLockScope calcLock(dm);
    for (source.first(); !source.eof(); source.next()) {
        const int posArt = Int(source, "S_PosArt");
        if (posArt == PosArtAlternativ || posArt == PosArtBedarf)
            continue;
        // For partly delivered kinds only the rest counts: 10 ordered with 4 delivered leaves 6,
        // while other kinds give the full 10.
        const double open = RowValue::Float(source, "S_Menge")
            - (partial ? RowValue::Float(source, "S_MengeGeliefert") : 0.0);
        // Only normal lines are dropped when nothing is open. Other kinds of line, apart from the
        // two skipped above, are taken even with a quantity of 0.
        if (!(open > 0) && posArt == PosArtNormal)
            continue;
        // A refused copy ends the loop, but lines posted before it are still committed and counted
        // in the result.
        if (!TakeOverDocLine(source, l, offset, docId))
            break;
        SetStr(l, "S_QuellNr", nr);
        SetInt(l, "S_RefID", Int(source, "S_ID"));
        if (quelle >= 0)
            SetInt(l, "S_Quelle", quelle);
        if (resetDelivered)
            RowValue::SetFloat(l, "S_MengeGeliefert", 0);
        // Written after the copy, so the new line holds the open quantity, 6 in the case above,
        // and not the source's full 10.
        RowValue::SetFloat(l, "S_Menge", open);
        for (const char* f : {"S_OldQuelle", "S_OldMatID", "S_OldRefID", "S_OldPosTyp"})
            SetInt(l, f, 0);
        RowValue::SetFloat(l, "S_OldMenge", 0);
        l.post();
        ++taken;
    }
    tx.commit();
    // Lines another workstation stored meanwhile are shown, and summed, with the copies.
    if (taken > 0 && offset != shown)
        l.refresh();
    return taken;
}
