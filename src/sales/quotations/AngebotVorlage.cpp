/*
 * Fills new quotation headers and takes other documents over into a quotation, without any
 * widgets. A take-over has two steps: CopyVorlageHeader finds the source document and yields its
 * R_ID, which CopyVorlageLines then needs to select the lines. Both get the document kind with the
 * archive flag still in it, because it selects the database and table.
 */
#include "sales/quotations/AngebotVorlage.h"

#include "core/data/MasterDataLookups.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DMFakturaLineCopy.h"
#include "core/documents/DsTools.h"
#include "core/documents/NewDocumentHeader.h"
#include "core/documents/Nummern.h"
#include "core/documents/PosNr.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/db/values/PassOnRefusal.h"

#include <QDate>

namespace
{

using RowValue::Int;
using RowValue::SetInt;

// The header fields a template gives a quotation without an object: customer block, object and
// document address, payment terms, head/foot texts, clerk, description, memo, extra addresses.
const char* const kAngVorlageFields[] = {"R_KundenNr", "R_KMatch", "R_Kname1", "R_Kname2", "R_Kname3",
    "R_KPlz", "R_KOrt", "R_KStrasse", "R_ObjektNr", "R_OMatch", "R_OName1", "R_OName2", "R_OName3", "R_OPlz",
    "R_OOrt", "R_OStrasse", "R_ZahlBedID", "R_ZahlBed", "R_ZahlBedSkonto", "R_ZahlBedSkonto2",
    "R_ZahlBedTage", "R_ZahlBedTage2", "R_ZahlBedNettoTage", "R_KFID", "R_KopfText", "R_FussText",
    "R_VorspannText", "R_NachspannText", "R_Betreuer", "R_Beschreibung", "R_Memo", "R_AnrID0", "R_AnrID1",
    "R_AnrID2", "R_AdrZweck0", "R_AdrZweck1", "R_AdrZweck2"};

void EnsureAngHeaderEdit(Table& h)
{
    if (h.state() != dsEdit && h.state() != dsInsert)
        h.edit();
}

} // namespace

int InitAngebotHeader(Table& h, int printForm)
{
    const int number = InitNumberedDocumentHeader(h, NrKindAngebot, printForm);
    // Runs after the common initialisation, so nothing that step put into the object and payment
    // fields survives.
    ClearObjectAndPaymentTerms(h);
    return number;
}

bool ReturnAngebotNumber(int number)
{
    return ReturnNumberIfLast(CounterAngebot, number);
}

bool CopyVorlageHeader(int docKind, const QString& nr, Table& header, int& sourceId)
{
    Table source(DocKindDatabase(docKind), DocKindKopfTable(docKind));
    source.open();
    if (nr.isEmpty() || !source.locate(QStringLiteral("R_Nr"), nr))
        return false;
    // Set before the early return, so the caller can copy lines even when no header field changes;
    // when the document is not found it stays untouched.
    sourceId = Int(source, "R_ID");
    // The mask drops the archive flag: an archived recurring template has kind 23, and 23 & 15 is
    // 7.
    const bool changed = Int(header, "R_ObjektNr") == 0 || (docKind & 15) == DocKindRgVorlage;
    if (!changed)
        return true;
    EnsureAngHeaderEdit(header);
    if (Int(header, "R_ObjektNr") == 0) {
        for (const char* name : kAngVorlageFields) {
            const QString field = QString::fromLatin1(name);
            const Field* from = source.findField(field);
            Field* to = header.findField(field);
            // A null or absent source field leaves the quotation's own value in place.
            if (from && to && !from->isNull())
                to->setValue(from->value());
        }
    }
    // Comes after the field loop, so the definition's texts replace any head and foot text just
    // copied.
    if ((docKind & 15) == DocKindRgVorlage) {
        QString kopf;
        QString fuss;
        GetKopfFussText(Int(source, "R_KFID"), kopf, fuss);
        RowValue::SetStr(header, "R_KopfText", kopf);
        RowValue::SetStr(header, "R_FussText", fuss);
    }
    header.post();
    return true;
}

int CopyVorlageLines(int docKind, int sourceId, Table& lines, Table& header)
{
    // Settles a line still being edited first, so that the offset read below takes it into
    // account.
    lines.checkBrowseMode();
    const int angId = Int(header, "R_ID");
    // One transaction: the copies follow the lines stored by then, also another workstation's.
    Transaction tx(lines.database());
    const int offset = StoredLastMainPosNr(lines, angId);
    Table source(DocKindDatabase(docKind), DocKindSatzTable(docKind));
    source.setIndexName(QStringLiteral("S_IRef"));
    source.open();
    // The range works on the index chosen above; equal bounds leave just this document's lines.
    source.setRange({sourceId}, {sourceId});
    int taken = 0;
    for (source.first(); !source.eof(); source.next()) {
        if (!TakeOverDocLine(source, lines, offset, angId))
            break;
        try {
            lines.post();
        } catch (const EDatabaseError&) {
            // The refused copy is dropped first, so the table does not stay in insert state
            // whatever PassOnRefusal does.
            lines.cancel();
            PassOnRefusal();
            break;
        }
        ++taken;
    }
    // Lines posted before a break are kept: if the fourth is refused, three are stored and 3 is
    // returned.
    tx.commit();
    if (taken > 0) {
        lines.refresh();
        CalcDocTotalsKeepLines(lines, header);
        header.checkBrowseMode();
    }
    return taken;
}
