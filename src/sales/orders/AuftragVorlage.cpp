/*
 * Takes another document over into an order in three steps: header, lines, totals.
 * TakeOverAuftragVorlage runs them; the header step yields the template's R_ID, which then selects
 * the template's lines, and the totals follow only if at least one line arrived. The document kind
 * decides which database and tables are read. The transaction here spans the line step alone, so a
 * header already posted stays even when no line follows.
 */
#include "sales/orders/AuftragVorlage.h"

#include "core/data/Datamod1.h"
#include "core/data/MasterDataLookups.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DMFakturaLineCopy.h"
#include "core/documents/DsTools.h"
#include "core/documents/PosNr.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/db/values/PassOnRefusal.h"

namespace
{

// Serves header and line tables alike: it tells whether edit() is still needed and whether there
// is an open record to post or cancel.
bool AuftVorlageEditing(const Table& t)
{
    return t.state() == dsEdit || t.state() == dsInsert;
}

} // namespace

// R_Nr and R_ID are deliberately absent, since the order keeps its own identity. Names are
// resolved with findField, so one that either table lacks is skipped.
const QStringList& AuftragVorlageHeaderFields()
{
    static const QStringList fields = {QStringLiteral("R_KundenNr"), QStringLiteral("R_KMatch"),
        QStringLiteral("R_Kname1"), QStringLiteral("R_Kname2"), QStringLiteral("R_Kname3"),
        QStringLiteral("R_KPlz"), QStringLiteral("R_KOrt"), QStringLiteral("R_KStrasse"),
        QStringLiteral("R_ObjektNr"), QStringLiteral("R_OMatch"), QStringLiteral("R_OName1"),
        QStringLiteral("R_OName2"), QStringLiteral("R_OName3"), QStringLiteral("R_OPlz"),
        QStringLiteral("R_OOrt"), QStringLiteral("R_OStrasse"), QStringLiteral("R_ZahlBedID"),
        QStringLiteral("R_ZahlBed"), QStringLiteral("R_ZahlBedSkonto"), QStringLiteral("R_ZahlBedSkonto2"),
        QStringLiteral("R_ZahlBedTage"), QStringLiteral("R_ZahlBedTage2"),
        QStringLiteral("R_ZahlBedNettoTage"), QStringLiteral("R_KFID"), QStringLiteral("R_KopfText"),
        QStringLiteral("R_FussText"), QStringLiteral("R_VorspannText"), QStringLiteral("R_NachspannText"),
        QStringLiteral("R_Betreuer"), QStringLiteral("R_Beschreibung"), QStringLiteral("R_Memo"),
        QStringLiteral("R_AnrID0"), QStringLiteral("R_AnrID1"), QStringLiteral("R_AnrID2"),
        QStringLiteral("R_AdrZweck0"), QStringLiteral("R_AdrZweck1"), QStringLiteral("R_AdrZweck2")};
    return fields;
}

int CopyAuftragVorlageHeader(Table& order, int docKind, const QString& nr)
{
    Table source(DocKindDatabase(docKind), DocKindKopfTable(docKind));
    source.open();
    if (nr.isEmpty() || !source.locate(QStringLiteral("R_Nr"), nr))
        return 0;
    const int sourceId = RowValue::Int(source, "R_ID");
    // Decided before the copy, because R_ObjektNr is itself among the copied fields.
    const bool withParties = RowValue::Int(order, "R_ObjektNr") == 0;
    // With an object already set, only a recurring-invoice template has anything to write; for
    // other kinds the order is neither edited nor posted.
    if (!withParties && docKind != DocKindRgVorlage)
        return sourceId;
    if (!AuftVorlageEditing(order))
        order.edit();
    if (withParties) {
        for (const QString& name : AuftragVorlageHeaderFields()) {
            const Field* from = source.findField(name);
            Field* to = order.findField(name);
            // An empty template field does not clear what the order already holds.
            if (from && to && to->fieldNo() >= 0 && !from->isNull())
                to->setValue(from->value());
        }
    }
    // Must follow the copy, so that these texts replace the R_KopfText and R_FussText just taken
    // over.
    if (docKind == DocKindRgVorlage) {
        QString kopf;
        QString fuss;
        GetKopfFussText(RowValue::Int(source, "R_KFID"), kopf, fuss);
        RowValue::SetStr(order, "R_KopfText", kopf);
        RowValue::SetStr(order, "R_FussText", fuss);
    }
    order.post();
    return sourceId;
}

int CopyAuftragVorlageLines(TDataModule1& dm, Table& lines, int orderId, int docKind, int sourceId)
{
    lines.checkBrowseMode();
    // One transaction: the copies follow the lines stored by then, also another workstation's.
    Transaction tx(lines.database());
    // Read once, before the loop: all copies get the same offset, not one that grows with the
    // lines just posted.
    const int offset = StoredLastMainPosNr(lines, orderId);
    Table source(DocKindDatabase(docKind), DocKindSatzTable(docKind));
    source.setIndexName(QStringLiteral("S_IRef"));
    source.open();
    // Equal bounds on the S_IRef index leave just the lines belonging to sourceId.
    source.setRange({sourceId}, {sourceId});
    // The copied fields' change rules must not recalculate the half-copied line.
    const LineCalcLockScope calcLock(dm);
    int taken = 0;
    for (source.first(); !source.eof(); source.next()) {
        if (!TakeOverDocLine(source, lines, offset, orderId))
            break;
        // What was delivered on the template belongs to it alone.
        RowValue::SetFloat(lines, "S_MengeGeliefert", 0);
        // The two kinds keep the interval in differently named fields. The comparison is exact, so
        // archived documents, whose kind is 16 higher, keep whatever TakeOverDocLine left in the
        // line.
        if (docKind == DocKindAngebot)
            RowValue::SetInt(lines, "S_AusfInterv", RowValue::Int(source, "S_Intervall"));
        else if (docKind == DocKindAuftrag)
            RowValue::SetInt(lines, "S_AusfInterv", RowValue::Int(source, "S_AusfInterv"));
        // The refused line is cancelled before PassOnRefusal, so the table is not left in edit
        // state whether the loop ends by break or by an exception. An exception leaving here also
        // skips the commit.
        try {
            lines.post();
        } catch (const std::exception&) {
            if (AuftVorlageEditing(lines))
                lines.cancel();
            PassOnRefusal();
            break;
        }
        ++taken;
    }
    // Reached after a break too: if the third of five lines is refused, the first two are stored
    // and 2 is returned.
    tx.commit();
    if (taken > 0)
        lines.refresh();
    return taken;
}

int TakeOverAuftragVorlage(TDataModule1& dm, Table& order, Table& lines, int docKind, const QString& nr)
{
    const int sourceId = CopyAuftragVorlageHeader(order, docKind, nr);
    if (sourceId == 0)
        return -1;
    const int taken = CopyAuftragVorlageLines(dm, lines, RowValue::Int(order, "R_ID"), docKind, sourceId);
    // A result of 0 means the template was found but gave no lines, unlike -1, and the totals stay
    // untouched. The state check posts the order only if the calculation left it open.
    if (taken > 0) {
        CalcDocTotalsKeepLines(lines, order);
        if (AuftVorlageEditing(order))
            order.post();
    }
    return taken;
}
